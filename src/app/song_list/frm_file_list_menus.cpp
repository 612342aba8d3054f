// The song list's menus, its context menu and its keys.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/song_list/song_list_work.h"
#include "app/window_system/local_urls.h"
#include "app/window_system/platform_services.h"

namespace melvo {

// Builds the File and Tools menus, the Edit menu through createContextMenu, and the Help action;
// Check Library, Scan Again, Scan Fully and Stop are also added to the window itself, so their
// shortcuts work without a menu being open.
void frmFileList::createMenus() {
  m_mnuFile = new QMenu(tr("&File"), this);
  m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
  // Exit only sends MdiChild's exitRequested signal; the window does not close the program itself.
  m_mnuFile->addAction(tr("E&xit"), this, &MdiChild::exitRequested)->setObjectName(QStringLiteral("mnuExit"));

  createContextMenu();

  m_mnuTools = new QMenu(tr("&Tools"), this);
  m_mnuTools->setObjectName(QStringLiteral("mnuTools"));
  m_mnuTools->addAction(tr("Validate &# Tags"), this, &frmFileList::validateTags)
      ->setObjectName(QStringLiteral("mnuValidateTags"));
  QAction* checkLibrary = m_mnuTools->addAction(tr("Check &Library"), this, &frmFileList::checkLibraryRequested);
  checkLibrary->setObjectName(QStringLiteral("mnuCheckLibrary"));
  checkLibrary->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  addAction(checkLibrary);  // so Ctrl+K works while the song list is shown

  // Help is a single action rather than a menu, and only forwards to the helpRequested signal.
  m_mnuHelp = new QAction(tr("&Help"), this);
  m_mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  connect(m_mnuHelp, &QAction::triggered, this, &frmFileList::helpRequested);

  // F5 looks for what changed in the folder; Shift+F5 reads it all again.
  auto* rescan = new QAction(tr("Scan Again"), this);
  rescan->setObjectName(QStringLiteral("mnuRescan"));
  rescan->setShortcut(Qt::Key_F5);
  // WidgetWithChildrenShortcut makes F5 fire only while the focus is in this window or one of its
  // children, so it does not take the key from other windows.
  rescan->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(rescan, &QAction::triggered, this, [this] {
    // The idle sort-key timer is stopped before the scan is asked to refresh; Scan Fully below
    // does the same in the same order.
    m_sortKeyWork->stop();
    m_work->refresh();
  });
  addAction(rescan);
  auto* scanFully = new QAction(tr("Scan Fully"), this);
  scanFully->setObjectName(QStringLiteral("mnuScanFully"));
  scanFully->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
  scanFully->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(scanFully, &QAction::triggered, this, [this] {
    m_sortKeyWork->stop();
    m_work->scanFully();
  });
  addAction(scanFully);

  // Esc stops the scan or the validation that runs.
  auto* stop = new QAction(tr("Stop"), this);
  stop->setObjectName(QStringLiteral("mnuStop"));
  // Esc also gets WidgetWithChildrenShortcut, so it stops this list's work only while the focus is
  // inside the song list.
  stop->setShortcut(Qt::Key_Escape);
  stop->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(stop, &QAction::triggered, this, &frmFileList::stopWork);
  addAction(stop);
}

// The right button's menu: the row under the pointer, then all rows.
void frmFileList::createContextMenu() {
  m_mnuEdit = new QMenu(tr("Edit"), this);
  m_mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  m_mnuOpenSong = m_mnuEdit->addAction(tr("Open"), this, &frmFileList::openSelectedSong);
  m_mnuOpenSong->setObjectName(QStringLiteral("mnuOpenSong"));
  m_mnuOpenFolder = m_mnuEdit->addAction(tr("Open Containing Folder"), this, [this] {
    // Does nothing when no row is selected or when the host offers no URL opener; otherwise it
    // opens the row's Path value, the folder and not the file.
    const std::optional<int> row = selectedRow();
    const auto& openUrl = host().services().openUrl;
    if (row && openUrl) openUrl(urlFromCore(m_model->rowAt(*row).value(SongListModel::Path)));
  });
  m_mnuOpenFolder->setObjectName(QStringLiteral("mnuOpenFolder"));
  m_mnuCopyPath = m_mnuEdit->addAction(tr("Copy Path"), this, [this] {
    if (const std::optional<int> row = selectedRow()) {
      // Copies the whole path, the folder joined with the file name, as the mime data pathMimeData
      // builds.
      QGuiApplication::clipboard()->setMimeData(pathMimeData(m_model->songFilePath(*row)));
    }
  });
  m_mnuCopyPath->setObjectName(QStringLiteral("mnuCopyPath"));
  m_mnuEdit->addSeparator();
  // The model checks or unchecks only the rows the filter shows.
  m_mnuEdit->addAction(tr("Select All"), this, [this] { m_model->setAllChecked(true); })
      ->setObjectName(QStringLiteral("mnuSelectAll"));
  m_mnuEdit->addAction(tr("Deselect All"), this, [this] { m_model->setAllChecked(false); })
      ->setObjectName(QStringLiteral("mnuDeselectAll"));
}

}  // namespace melvo
