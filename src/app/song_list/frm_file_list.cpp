/*
 * The song list window: a read-only song-folder field, a Browse button and a tree view over
 * SongListModel, with its menus, keys, a folder dropped onto it, and controls placed in twips. A
 * folder is chosen by Browse, by a drop, by the empty-list button or from the remembered setting
 * at load. Each of these goes through setSongFolder to SongListWork, which scans the folder and
 * fills the model. Once a scan finishes, a zero-interval timer works out sort keys in slices.
 * Checked rows are validated by ValidationWork into a report from m_openReport, SongRefresh feeds
 * single refreshed songs back through the scan work, and each progress or check change becomes a
 * statusChanged carrying a fresh SongListStatus.
 */
#include "app/song_list/frm_file_list.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "app/song_list/cut_text_tips.h"
#include "app/song_list/empty_library_hint.h"
#include "app/song_list/song_list_columns.h"
#include "app/song_list/song_list_model.h"
#include "app/song_list/song_list_work.h"
#include "app/song_list/song_refresh.h"
#include "app/song_list/validation_work.h"
#include "app/window_system/caption_room.h"
#include "app/window_system/error_message.h"
#include "app/window_system/keyboard_menu.h"
#include "app/window_system/local_urls.h"
#include "app/window_system/platform_services.h"
#include "app/window_system/twips.h"
#include "core/files/file_system.h"
#include "core/files/path_text.h"
#include "core/library/validation_report.h"
#include "core/settings/ini_text.h"
#include "core/settings/settings_store.h"
#include "core/text/number_text.h"

namespace melvo {
namespace {

// Setting sections: Position holds FileWidth, Folders holds LastSongFolder.
constexpr const char* kPositionSection = "Position";
constexpr const char* kFoldersSection = "Folders";
// Wide enough for the six one-inch columns, the check boxes and a scroll bar.
constexpr float kDefaultWidthTwips = 9300;
// Sort keys worked out per idle turn of the event loop after a scan.
constexpr int kSortKeysPerTurn = 2000;
}  // namespace

frmFileList::frmFileList(ChildHost& host, ReportOpener openReport)
    : MdiChild(host), m_openReport(std::move(openReport)) {
  setObjectName(QStringLiteral("frmFileList"));
  setWindowTitle(tr("Song File List"));
  // Order matters: createControls makes m_model before SongListWork is given it, and the timer
  // exists before connectWork wires the finished signal that starts it.
  createControls();
  createMenus();
  m_sortKeyWork = new QTimer(this);
  // With a zero interval the timer fires whenever the event loop has no other events pending, so
  // the key work gives way to input.
  m_sortKeyWork->setInterval(0);
  connect(m_sortKeyWork, &QTimer::timeout, this, &frmFileList::precomputeSortKeys);
  m_work = new SongListWork(*m_model, host.readAhead(), this);
  m_validation = new ValidationWork(host.readAhead(), this);
  m_refresh = std::make_unique<SongRefresh>([this](const std::string& path, const SeenSong& song) {
    // A refreshed song updates its row through the scan work, with its values, encoding and
    // modification time in nanoseconds.
    m_work->updateSong(path, song.values, song.encoding, song.stamp.modifiedNs);
  });
  connectWork();
}

frmFileList::~frmFileList() = default;

void frmFileList::connectWork() {
  connect(m_work, &SongListWork::progress, this, &frmFileList::reportStatus);
  connect(m_validation, &ValidationWork::progress, this, &frmFileList::reportStatus);
  connect(m_model, &SongListModel::dataChanged, this,
          [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            // Only check changes alter the counts, so other data changes send no status.
            if (roles.contains(Qt::CheckStateRole)) reportStatus();
          });
  // Laid out now, the list repaints with the events that follow instead of
  // lengthening the next slice of the scan.
  connect(m_work, &SongListWork::rowsListed, this, [this] { m_fileList1->doItemsLayout(); });
  connect(m_work, &SongListWork::finished, this, [this] {
    // Sort keys are only worked out after a scan finishes; setSongFolder stops the timer before
    // the next scan starts.
    m_sortKeyWork->start();
    emit scanFinished();
  });
  connect(m_work, &SongListWork::scanFailed, this, [this](const QString& folder, const QString& cause) {
    showError(this, tr("Cannot scan the song folder %1.").arg(folder), cause);
  });
  connect(m_work, &SongListWork::indexFailed, this, [this](const QString& cause) {
    showError(this, tr("The song index cannot be used, so the songs are read from their files."), cause);
  });
  keepPlaceWhenReplaced();
  connect(m_validation, &ValidationWork::ended, this, &frmFileList::validationEnded);
  connect(m_validation, &ValidationWork::validationFailed, this, [this](const QStringList& failures) {
    // All failures go into one message, one song per line, and the count picks the plural.
    showError(this, tr("%n checked song(s) could not be validated.", nullptr, static_cast<int>(failures.size())),
              failures.join(QStringLiteral("\n")));
  });
}

// A refresh replaces the list's rows at once: the current row and the row
// at the top stay where they are, by their paths.
void frmFileList::keepPlaceWhenReplaced() {
  connect(m_model, &SongListModel::modelAboutToBeReset, this, [this] {
    const QModelIndex current = m_fileList1->currentIndex();
    const QModelIndex top = m_fileList1->indexAt(QPoint(0, 0));
    // Paths are kept, not rows, because after a reset the rows may sit elsewhere or be gone; an
    // empty path means there was no row.
    m_currentPath = current.isValid() ? m_model->songFilePath(current.row()) : std::string();
    m_topPath = top.isValid() ? m_model->songFilePath(top.row()) : std::string();
  });
  connect(m_model, &SongListModel::modelReset, this, [this] {
    const auto indexOf = [this](const std::string& path) {
      // A song that is no longer listed gives an invalid index, and that place is simply not
      // restored.
      const std::optional<int> place = path.empty() ? std::nullopt : m_model->placeOf(path);
      return place ? m_model->index(*place, SongListModel::FileName) : QModelIndex();
    };
    // The top row is restored before the current row is set.
    if (const QModelIndex top = indexOf(m_topPath); top.isValid()) {
      m_fileList1->scrollTo(top, QAbstractItemView::PositionAtTop);
    }
    if (const QModelIndex current = indexOf(m_currentPath); current.isValid()) {
      m_fileList1->selectionModel()->setCurrentIndex(current,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
  });
}

void frmFileList::createControls() {
  auto* client = new QWidget(this);
  m_txtSongFolder = new QLineEdit(client);
  m_txtSongFolder->setObjectName(QStringLiteral("txtSongFolder"));
  // Set by Browse and by the load only: typing would rescan on every key.
  m_txtSongFolder->setReadOnly(true);
  m_btnBrowse = new QPushButton(tr("&Browse ..."), client);
  m_btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  m_btnBrowse->setToolTip(tr("Browse to select your song folder."));
  m_txtSongFolder->setAccessibleName(tr("Song folder"));
  m_btnBrowse->setAccessibleName(tr("Browse for the song folder"));
  connect(m_btnBrowse, &QPushButton::clicked, this, &frmFileList::browse);

  m_model = new SongListModel(this);
  m_fileList1 = new QTreeView(client);
  m_fileList1->setObjectName(QStringLiteral("FileList1"));
  m_fileList1->setModel(m_model);
  m_fileList1->setRootIsDecorated(false);
  // Uniform row heights let the view lay out a long list without measuring every row.
  m_fileList1->setUniformRowHeights(true);
  m_fileList1->setItemsExpandable(false);
  m_fileList1->setSelectionMode(QAbstractItemView::SingleSelection);
  m_fileList1->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_fileList1->setAllColumnsShowFocus(true);
  // No editing: Enter and double-click open the song instead, through the event filter.
  m_fileList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_fileList1->setAccessibleName(tr("Songs"));
  m_fileList1->setItemDelegate(new CutTextTips(m_fileList1));
  QHeaderView* header = m_fileList1->header();
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  m_columns = new SongListColumns(*header, *m_model, host().settings(), this);
  // Keys arrive at the view itself, while mouse presses and double-clicks arrive at its viewport,
  // so both are filtered.
  m_fileList1->installEventFilter(this);
  m_fileList1->viewport()->installEventFilter(this);
  m_emptyHint = new EmptyLibraryHint(*m_fileList1);
  connect(m_emptyHint, &EmptyLibraryHint::browseRequested, this, &frmFileList::browse);
  // A folder dropped from a file manager is listed as if Browse chose it.
  setAcceptDrops(true);

  setGeometryTwips(*m_txtSongFolder, 0, 0, 3495, 285);
  setGeometryTwips(*m_btnBrowse, 3530, 0, 975, 285);
  // This extra width, for a caption longer than the button, is added to the button and taken from
  // the field here and again in resizeEvent.
  m_browseExtraTwips = captionOverflowTwips(*m_btnBrowse);
  setGeometryTwips(*m_fileList1, 0, 300, 7335, 4095);
  setTabOrder(m_txtSongFolder, m_btnBrowse);
  setTabOrder(m_btnBrowse, m_fileList1);
  setWidget(client);
}

QList<QAction*> frmFileList::childMenus() const {
  return {m_mnuFile->menuAction(), m_mnuTools->menuAction(), m_mnuHelp};
}

void frmFileList::load() {
  setClientSizeTwips(4500, 4335);
  const std::optional<float> width = parseSingle(host().settings().read(kPositionSection, "FileWidth"));
  // Never wider than the screen, so that its right edge can be reached.
  const float screenWidth = toTwips(host().screenArea().width());
  // A stored width is used only when it parses and is above zero, and it is capped at the screen
  // width: a stored 20000 on a 15000-twip screen gives 15000; a missing or bad value gives 9300.
  setWidthTwips(width && *width > 0 ? std::min(*width, screenWidth) : kDefaultWidthTwips);
  // The columns are restored before setSongFolder starts the scan.
  m_columns->restore();
  // The folder field is read-only; the keys belong to the list.
  m_fileList1->setFocus();
  // The remembered folder is scanned at once, as if Browse had chosen it, but it is not written
  // back.
  setSongFolder(host().settings().read(kFoldersSection, "LastSongFolder"));
}

void frmFileList::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  const float width = widthTwips();
  const float height = heightTwips();
  QRect list = m_fileList1->geometry();
  // The list's height follows the window, at 700 twips less, only while the host is taller than
  // 2100 twips; otherwise it keeps its height.
  if (host().outerHeightTwips() > 2100) list.setHeight(std::max(0, toPixels(height - 700)));
  // Its last row and scroll bar stay inside the window, whatever its title
  // bar takes.
  list.setHeight(std::clamp(list.height(), 0, std::max(0, contentsRect().height() - list.y())));
  list.setWidth(std::max(0, toPixels(width - 105)));
  m_fileList1->setGeometry(list);
  // With width 9300 and no extra, the field is 8185 twips wide, and Browse starts at 8205 and ends
  // at 9180.
  m_txtSongFolder->resize(std::max(0, toPixels(width - 1115 - m_browseExtraTwips)), m_txtSongFolder->height());
  setGeometryTwips(*m_btnBrowse, width - 1095 - m_browseExtraTwips, 0, 975 + m_browseExtraTwips, 285);
  // The width is saved only while the host is in its normal state, so a maximised size is not
  // stored.
  if (host().isNormalState()) host().settings().write(kPositionSection, "FileWidth", formatSingle(width));
}

void frmFileList::setSongFolder(const std::string& folder) {
  m_folder = folder;
  m_txtSongFolder->setText(fromCore(folder));
  // Any key slicing left over from the last scan stops here; the next finished signal starts it
  // again.
  m_sortKeyWork->stop();
  m_work->scan(folder);
}

bool frmFileList::isScanning() const { return m_work->isScanning(); }

bool frmFileList::isValidating() const { return m_validation->isValidating(); }

void frmFileList::stopWork() {
  m_work->stop();
  m_validation->stop();
  emit workStopped();
}

void frmFileList::cancelWork() {
  m_work->cancel();
  m_validation->cancel();
  m_refresh->cancel();
}

const std::vector<SkippedItem>& frmFileList::skippedItems() const { return m_work->skippedItems(); }

SongListStatus frmFileList::status() const {
  // A fresh snapshot on each call; the skipped items come from the scan work.
  SongListStatus status{m_model->rowCount(),   m_model->songCount(), m_model->checkedCount(),
                        m_model->isFiltered(), isScanning(),         m_work->skippedItems()};
  status.checking = m_work->isCheckingForChanges();
  status.scanStopped = m_work->scanStopped();
  status.validated = m_validation->songsValidated();
  status.toValidate = m_validation->songsToValidate();
  return status;
}

void frmFileList::reportStatus() {
  // The hint shows only when no scan is running and the model's song count is zero.
  m_emptyHint->setVisible(!isScanning() && m_model->songCount() == 0);
  emit statusChanged(status());
}

std::optional<QString> frmFileList::setFilter(const QString& text) {
  const std::optional<std::string> error = m_model->setFilter(text);
  // The status is reported whether or not the filter was accepted; an error comes back as text for
  // the caller to show.
  reportStatus();
  if (!error) return std::nullopt;
  return QString::fromStdString(*error);
}

void frmFileList::refreshSong(const std::string& path) { m_refresh->refresh(path); }

void frmFileList::browse() {
  const auto& selectFolder = host().services().selectFolder;
  // With no folder dialog among the services, Browse does nothing.
  if (!selectFolder) return;
  // The dialog starts in the current song folder where there is one.
  const QString start =
      !m_folder.empty() && fileSystem().FolderExists(m_folder) ? pathFromCore(m_folder) : QDir::homePath();
  const QString chosen = selectFolder(this, tr("Select Song Folder:"), start);
  // The chosen path reaches the core in the local file-name encoding.
  if (!chosen.isEmpty()) chooseFolder(QFile::encodeName(chosen).toStdString());
}

void frmFileList::chooseFolder(std::string folder) {
  // A trailing slash is added, so "/music" and "/music/" name the same folder to the scan and in
  // the settings.
  if (!folder.ends_with('/')) folder += '/';
  setSongFolder(folder);
  // The folder is scanned before this check, so a folder whose name the settings cannot keep is
  // still listed, only not remembered.
  if (!isStorableIniText(folder)) {
    showError(this, tr("The song folder is listed, but it cannot be remembered for the next start."),
              tr("Its name holds a line break, which the settings file cannot keep: %1").arg(fromCore(folder)));
    return;
  }
  host().settings().write(kFoldersSection, "LastSongFolder", folder);
}

void frmFileList::precomputeSortKeys() {
  // Stops while a scan runs, or once the model returns true for its keys; otherwise up to 2000
  // more keys are worked out on the next idle turn.
  if (isScanning() || m_model->precomputeSortKeys(kSortKeysPerTurn)) m_sortKeyWork->stop();
}

void frmFileList::closeEvent(QCloseEvent* event) {
  // Only the scan is cancelled here, before the base closes the window.
  m_work->cancel();
  MdiChild::closeEvent(event);
}

bool frmFileList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_fileList1 && event->type() == QEvent::KeyPress) {
    // Keys the list handles are consumed; all others go on to the view.
    if (handleListKey(*static_cast<QKeyEvent*>(event))) return true;
  } else if (watched == m_fileList1->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        popUpContextMenu(*mouse);
        return true;
      }
      // A click on a check box, which the view takes for the box alone,
      // makes its row the current one too.
      const QModelIndex under = m_fileList1->indexAt(mouse->position().toPoint());
      if (under.isValid()) m_fileList1->setCurrentIndex(under);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      // The selected row opens, wherever in the list the double-click is.
      openSelectedSong();
      return true;
    }
  }
  return MdiChild::eventFilter(watched, event);
}

// Enter opens the selected row, as a double-click does; Space checks or
// unchecks the current row, whichever column is current; the Menu key and
// Shift+F10 open the current row's menu.
bool frmFileList::handleListKey(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    openSelectedSong();
    return true;
  }
  if (isMenuKey(key)) {
    popUpRowMenu(m_fileList1->currentIndex(), keyboardMenuPlace(*m_fileList1));
    return true;
  }
  const QModelIndex current = m_fileList1->currentIndex();
  // Space with a modifier, or with no current row, goes on to the view.
  if (key.key() != Qt::Key_Space || key.modifiers() != Qt::NoModifier || !current.isValid()) return false;
  // The check box lives in the FileName column, whichever column is current.
  const QModelIndex check = m_model->index(current.row(), SongListModel::FileName);
  const bool checked = m_model->data(check, Qt::CheckStateRole).toInt() == Qt::Checked;
  // Checked becomes Unchecked, and any other state becomes Checked.
  m_model->setData(check, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  return true;
}

// The row under the pointer becomes the selected one, for the items that act
// on it; over no row they are off.
void frmFileList::popUpContextMenu(const QMouseEvent& mouse) {
  popUpRowMenu(m_fileList1->indexAt(mouse.position().toPoint()), mouse.globalPosition().toPoint());
}

void frmFileList::popUpRowMenu(const QModelIndex& row, const QPoint& place) {
  if (row.isValid()) m_fileList1->setCurrentIndex(row);
  // Over no row, the current row stays as it is and the three row items are disabled, but the menu
  // still opens.
  for (QAction* action : {m_mnuOpenSong, m_mnuOpenFolder, m_mnuCopyPath}) action->setEnabled(row.isValid());
  m_mnuEdit->popup(place);
}

// The selected row, or the current one when none is selected (Tab into the
// list makes a row current without selecting it).
std::optional<int> frmFileList::selectedRow() const {
  const QModelIndexList selected = m_fileList1->selectionModel()->selectedRows();
  // Single selection, so the first selected row is the only one.
  if (!selected.isEmpty()) return selected.first().row();
  const QModelIndex current = m_fileList1->currentIndex();
  if (current.isValid()) return current.row();
  return std::nullopt;
}

void frmFileList::selectFirstShownRow() {
  if (m_model->rowCount() == 0) return;
  // The list takes focus, so the keys act on the row just selected.
  m_fileList1->setFocus(Qt::OtherFocusReason);
  // Row 0's FileName cell becomes current with its whole row selected, replacing any earlier
  // selection.
  m_fileList1->selectionModel()->setCurrentIndex(m_model->index(0, SongListModel::FileName),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::vector<std::string> frmFileList::shownSongs() const {
  std::vector<std::string> songs;
  songs.reserve(static_cast<std::size_t>(m_model->rowCount()));
  // Paths in the model's row order, that is, only the rows it shows.
  for (int row = 0; row < m_model->rowCount(); ++row) songs.push_back(m_model->songFilePath(row));
  return songs;
}

ShownSongList frmFileList::shownList() const {
  // The list's name is taken from the folder's path by fileNameOf.
  return {*m_model, m_columns->shownColumns(), fromCore(fileNameOf(m_folder))};
}

void frmFileList::openSelectedSong() {
  const std::optional<int> row = selectedRow();
  if (!row) return;
  // The FileName display text and the full path are sent; opening the song is left to whoever
  // listens.
  emit openSongRequested(m_model->rowAt(*row).text(SongListModel::FileName), m_model->songFilePath(*row));
}

// The one folder a drag carries, as the exact bytes of its path.
std::optional<std::string> frmFileList::droppedFolder(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  // Anything but exactly one URL that names an existing folder is refused, so the drag shows no
  // drop.
  if (urls.size() != 1) return std::nullopt;
  std::optional<std::string> folder = pathFromUrl(urls.first());
  if (!folder || !fileSystem().FolderExists(*folder)) return std::nullopt;
  return folder;
}

void frmFileList::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that is not accepted is refused, and the pointer shows it.
  if (droppedFolder(*event->mimeData())) event->acceptProposedAction();
}

void frmFileList::dropEvent(QDropEvent* event) {
  // Checked again at the drop, because the folder may be gone since the drag entered.
  std::optional<std::string> folder = droppedFolder(*event->mimeData());
  if (!folder) return;
  event->acceptProposedAction();
  chooseFolder(std::move(*folder));
}

void frmFileList::validateTags() {
  // A request made while a validation runs is ignored.
  if (m_validation->isValidating()) return;
  std::unique_ptr<ValidationReport> report = m_openReport();
  // The report is cleared before the checked rows are counted, so with no checked rows the old
  // report ends up empty but is not shown.
  report->clear();
  std::vector<std::string> songs;
  for (int row = 0; row < m_model->rowCount(); ++row) {
    if (m_model->rowAt(row).checked) songs.push_back(m_model->songFilePath(row));
  }
  if (songs.empty()) return;
  report->show();
  // The report passes to the validation work, which writes to it from then on.
  m_validation->validate(std::move(songs), std::move(report));
}

}  // namespace melvo
