/*
 * Song list child window: a read-only folder field, a Browse button and a sortable list over
 * SongListModel. Changing the folder clears the model and queues runScans, which repeats scanOnce
 * until no newer folder change arrived; during a scan, throttled yields hand batches of rows to
 * the list and update the status bar. After a scan, a zero-interval timer works out sort keys in
 * chunks while the program is idle. Validate # Tags runs over the checked rows and writes into the
 * response window; the window's width and last folder are kept in the settings.
 */
#include "ui/frm_file_list.h"

#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "common/number_text.h"
#include "library/frm_response.h"
#include "library/song_file_tools.h"
#include "library/validate_song_tags.h"
#include "settings/ini_text.h"
#include "shell/error_message.h"
#include "shell/frm_main.h"
#include "shell/placement.h"
#include "shell/throttled_yield.h"
#include "shell/twips.h"
#include "ui/frm_txt_viewer.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

// Section names in the settings file.
constexpr const char* kPositionSection = "Position";
constexpr const char* kFoldersSection = "Folders";
// Wide enough to show the six one-inch columns, the check boxes and a
// scroll bar.
constexpr float kDefaultWidthTwips = 9300;
// Sort keys worked out per idle turn of the event loop after a scan.
constexpr int kSortKeysPerTurn = 2000;
// Rows go into the list every third slice: each insertion lays out all the
// list's rows again, so fewer, larger batches cost less.
constexpr int kScanSlicesPerFlush = 3;
// The report takes each slice's text at once: inserting text costs as much
// per line whatever the batch, and smaller batches keep each pause short.
constexpr int kReportSlicesPerFlush = 1;

}  // namespace

frmFileList::frmFileList(frmMain& frame) : MdiChild(frame) {
  setObjectName(QStringLiteral("frmFileList"));
  setWindowTitle(QStringLiteral("Song File List"));
  createControls();
  createMenus();
  // An interval of 0 fires on every idle turn of the event loop; runScans starts it once a scan
  // ends.
  m_sortKeyWork = new QTimer(this);
  m_sortKeyWork->setInterval(0);
  connect(m_sortKeyWork, &QTimer::timeout, this, &frmFileList::precomputeSortKeys);
}

void frmFileList::createControls() {
  auto* client = new QWidget(this);
  m_txtSongFolder = new QLineEdit(client);
  m_txtSongFolder->setObjectName(QStringLiteral("txtSongFolder"));
  // Set by Browse and by the load only: typing would rescan on every key.
  m_txtSongFolder->setReadOnly(true);
  m_btnBrowse = new QPushButton(QStringLiteral("&Browse ..."), client);
  m_btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  m_btnBrowse->setToolTip(QStringLiteral("Browse to select your song folder."));
  connect(m_btnBrowse, &QPushButton::clicked, this, &frmFileList::browse);

  m_model = new SongListModel(this);
  m_fileList1 = new QTreeView(client);
  m_fileList1->setObjectName(QStringLiteral("FileList1"));
  m_fileList1->setModel(m_model);
  m_fileList1->setRootIsDecorated(false);
  m_fileList1->setUniformRowHeights(true);
  m_fileList1->setItemsExpandable(false);
  m_fileList1->setSelectionMode(QAbstractItemView::SingleSelection);
  m_fileList1->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_fileList1->setAllColumnsShowFocus(true);
  m_fileList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QHeaderView* header = m_fileList1->header();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(m_model->sortColumn(), Qt::AscendingOrder);
  header->setStretchLastSection(false);
  for (int column = 0; column < SongRow::kColumns; ++column) header->resizeSection(column, toPixels(1440));
  // The indicator is reread from the model after each click, so it shows whichever column the
  // model actually sorts by, always ascending.
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    m_model->setSortColumn(column);
    m_fileList1->header()->setSortIndicator(m_model->sortColumn(), Qt::AscendingOrder);
  });
  // Watched for right-clicks and double-clicks; see eventFilter.
  m_fileList1->viewport()->installEventFilter(this);

  // Initial layout in twips; resizeEvent later stretches the list and field and moves the button
  // relative to the window's width.
  setGeometryTwips(*m_txtSongFolder, 0, 0, 3495, 285);
  setGeometryTwips(*m_btnBrowse, 3530, 0, 975, 285);
  setGeometryTwips(*m_fileList1, 0, 300, 7335, 4095);
  setTabOrder(m_txtSongFolder, m_btnBrowse);
  setTabOrder(m_btnBrowse, m_fileList1);
  setWidget(client);
}

void frmFileList::createMenus() {
  m_mnuFile = new QMenu(QStringLiteral("&File"), this);
  m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
  m_mnuFile->addAction(QStringLiteral("E&xit"), &frame(), &frmMain::ExitProgram)->setObjectName(QStringLiteral("mnuExit"));

  m_mnuEdit = new QMenu(QStringLiteral("Edit"), this);
  m_mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  m_mnuEdit->addAction(QStringLiteral("Select All"), this, [this] { m_model->setAllChecked(true); })
      ->setObjectName(QStringLiteral("mnuSelectAll"));
  m_mnuEdit->addAction(QStringLiteral("Deselect All"), this, [this] { m_model->setAllChecked(false); })
      ->setObjectName(QStringLiteral("mnuDeselectAll"));

  m_mnuTools = new QMenu(QStringLiteral("&Tools"), this);
  m_mnuTools->setObjectName(QStringLiteral("mnuTools"));
  m_mnuTools->addAction(QStringLiteral("Validate &# Tags"), this, &frmFileList::validateTags)
      ->setObjectName(QStringLiteral("mnuValidateTags"));

  m_mnuHelp = new QAction(QStringLiteral("&Help"), this);
  m_mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  connect(m_mnuHelp, &QAction::triggered, &frame(), &frmMain::ShowHelp);
}

// The Edit menu is left out of the bar; it opens only on a right-click in the list.
QList<QAction*> frmFileList::childMenus() const {
  return {m_mnuFile->menuAction(), m_mnuTools->menuAction(), m_mnuHelp};
}

void frmFileList::load() {
  setClientSizeTwips(4500, 4335);
  // The client size comes first; the outer width then becomes the saved FileWidth if it is
  // positive, capped at the screen's width (20000 on a 19200-twip screen gives 19200), and 9300
  // otherwise.
  const std::optional<float> width = parseSingle(frame().readSetting(kPositionSection, "FileWidth"));
  // Never wider than the screen, so that its right edge can be reached.
  const float screenWidth = toTwips(availableAreaFor(frame().frameGeometry()).width());
  setWidthTwips(width && *width > 0 ? std::min(*width, screenWidth) : kDefaultWidthTwips);
  // Setting the remembered folder starts its scan.
  setSongFolder(frame().readSetting(kFoldersSection, "LastSongFolder"));
}

void frmFileList::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  const float width = widthTwips();
  const float height = heightTwips();
  QRect list = m_fileList1->geometry();
  // The list's height follows the window only while the frame is over 2100 twips tall. At width
  // 9300 the list becomes 9195 wide, the field 8185, and the button moves to 8205.
  if (outerTwips(frame()).height > 2100) list.setHeight(std::max(0, toPixels(height - 700)));
  list.setWidth(std::max(0, toPixels(width - 105)));
  m_fileList1->setGeometry(list);
  m_txtSongFolder->resize(std::max(0, toPixels(width - 1115)), m_txtSongFolder->height());
  m_btnBrowse->move(toPixels(width - 1095), m_btnBrowse->y());
  // Saved on every resize, but only while the frame is in its normal state.
  if (frame().isNormalState()) frame().writeSetting(kPositionSection, "FileWidth", formatSingle(width));
}

void frmFileList::setSongFolder(const std::string& folder) {
  m_folder = folder;
  m_txtSongFolder->setText(fromCore(folder));
  onFolderChanged();
}

void frmFileList::browse() {
  // Without a folder service, or when the dialog is cancelled, nothing changes.
  if (!frame().services().selectFolder) return;
  const QString chosen = frame().services().selectFolder(this, QStringLiteral("Select Song Folder:"));
  if (chosen.isEmpty()) return;
  std::string folder = QFile::encodeName(chosen).toStdString();
  // Folders always end in a slash: "/music" becomes "/music/".
  if (!folder.ends_with('/')) folder += '/';
  setSongFolder(folder);
  // The folder is still scanned when it cannot be stored; only the settings write is skipped.
  if (!isStorableIniText(folder)) {
    showError(this, tr("The song folder is listed, but it cannot be remembered for the next start."),
              tr("Its name holds a line break, which the settings file cannot keep: %1").arg(fromCore(folder)));
    return;
  }
  frame().writeSetting(kFoldersSection, "LastSongFolder", folder);
}

void frmFileList::onFolderChanged() {
  m_sortKeyWork->stop();
  m_model->clear();
  m_skipped.clear();
  // The new generation makes any running scan stale, so its results are dropped.
  ++m_scanGeneration;
  // A scan that is running sees the new generation at its next yield, stops,
  // and its loop starts the scan of the new folder.
  if (m_scanRunning || m_scanQueued) return;
  // While a run is queued, further changes only bump the generation, and the single queued run
  // scans the latest folder from the event loop rather than inside the caller.
  m_scanQueued = true;
  reportScanStatus(true);
  QMetaObject::invokeMethod(this, &frmFileList::runScans, Qt::QueuedConnection);
}

void frmFileList::runScans() {
  m_scanQueued = false;
  if (m_closing || frame().isExiting()) return;
  const QPointer<frmFileList> self(this);
  m_scanRunning = true;
  unsigned generation = 0;
  // For example, if the folder changes during generation 3, the generation becomes 4, 3 differs
  // from 4, and the loop scans once more.
  do {
    generation = m_scanGeneration;
    scanOnce(m_folder, generation, self);
    if (!self) return;  // the window is gone: touch nothing of it
  } while (generation != m_scanGeneration && !m_closing && !frame().isExiting());
  m_scanRunning = false;
  reportScanStatus(false);
  m_sortKeyWork->start();
  // scanFinished is emitted only when the window is not closing and the program is not exiting.
  if (!m_closing && !frame().isExiting()) emit scanFinished();
}

void frmFileList::precomputeSortKeys() {
  // Up to 2000 keys per turn; the timer stops once a scan has begun or the model's call returns
  // true.
  if (isScanning() || m_model->precomputeSortKeys(kSortKeysPerTurn)) m_sortKeyWork->stop();
}

void frmFileList::scanOnce(const std::string& folder, unsigned generation, const QPointer<frmFileList>& self) {
  // A scan is stale once the window is gone or closing, the program is exiting, or the folder
  // changed; a stale scan touches nothing.
  const auto current = [&] { return self && !m_closing && !frame().isExiting() && generation == m_scanGeneration; };
  ThrottledYield slice(kScanSlicesPerFlush, [&] {
    if (!current()) return;
    m_model->flushPending();
    // Laid out now, the list repaints with the events that follow instead of
    // lengthening the next slice of the scan.
    m_fileList1->doItemsLayout();
    reportScanStatus(true);
  });
  try {
    // Returning false stops BuildFileList; the second check is needed because the slice processes
    // events that can close the window or change the folder.
    const ScanResult result = BuildFileList(folder, m_model->rowStore(), [&] {
      if (!current()) return false;
      slice();
      return current();
    });
    // Stale results are dropped here, because onFolderChanged has already cleared the model for
    // the newer scan.
    if (!current()) return;
    m_model->flushPending();
    m_skipped = result.skipped;
  } catch (const std::exception& e) {
    if (!current()) return;
    // Rows found before the failure are still shown, then the error.
    m_model->flushPending();
    showError(this, tr("Cannot scan the song folder %1.").arg(fromCore(folder)), e);
  }
}

void frmFileList::reportScanStatus(bool running) { frame().showScanStatus(m_model->songCount(), running, m_skipped); }

void frmFileList::closeEvent(QCloseEvent* event) {
  // Set first, so a scan or validation that yields during the close sees it and stops.
  m_closing = true;
  MdiChild::closeEvent(event);
}

bool frmFileList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_fileList1->viewport()) {
    // A right-click pops up the Edit menu at the cursor and is consumed; a double-click opens the
    // selected row.
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        m_mnuEdit->popup(mouse->globalPosition().toPoint());
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      // The selected row opens, wherever in the list the double-click is.
      openSelectedSong();
      return true;
    }
  }
  return MdiChild::eventFilter(watched, event);
}

void frmFileList::openSelectedSong() {
  const QModelIndexList selected = m_fileList1->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  const int row = selected.first().row();
  // Single selection, so the first selected row is the only one; it opens in the text viewer,
  // which is created on first use, with its FileName text and full path.
  frame().txtViewer()->openSong(m_model->rowAt(row).text(SongListModel::FileName), m_model->songFilePath(row));
}

void frmFileList::validateTags() {
  // Guards against re-entry: each slice processes events, so the menu item can be chosen again
  // mid-run.
  if (m_validating) return;
  frmResponse* window = frame().response();
  ResponseReport report(*window);
  // The report is cleared even when nothing is checked, but the response window is shown only when
  // there are songs.
  report.clear();
  std::vector<std::string> songs;
  for (int row = 0; row < m_model->rowCount(); ++row) {
    if (m_model->rowAt(row).checked) songs.push_back(m_model->songFilePath(row));
  }
  if (songs.empty()) return;
  window->show();
  frame().mdiArea()->setActiveSubWindow(window);

  const QPointer<frmFileList> self(this);
  m_validating = true;
  QStringList failures;
  ThrottledYield slice(kReportSlicesPerFlush, [&report] { report.flush(); });
  for (const std::string& song : songs) {
    try {
      // A song that throws is recorded and the run goes on; all failures are listed in one message
      // at the end.
      ValidateSongTags(song, report);
    } catch (const std::exception& e) {
      failures << fromCore(e.what());
    }
    slice();
    // The window or program went away during the slice's events, so it stops at once.
    if (!self || frame().isExiting()) return;
  }
  report.flush();
  m_validating = false;
  if (!failures.isEmpty()) {
    showError(this, tr("%n checked song(s) could not be validated.", nullptr, static_cast<int>(failures.size())),
              failures.join(QStringLiteral("\n")));
  }
}

}  // namespace melvo
