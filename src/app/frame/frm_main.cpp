/*
 * Builds the main MDI frame. Child windows are created on demand through childWindow, each wired
 * to the frame's signals, and the menu bar follows the active child's menus. FramePlacement keeps
 * the frame's geometry. The song list export runs on a worker, and both the export and the library
 * check wait for the list's scan to finish. On exit, unsaved viewer edits are confirmed first;
 * beginExit then saves the placement and stops long work before the frame closes. m_exiting guards
 * against a second exit and against late actions.
 */
#include "app/frame/frm_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>

#include "app/bpm_window/frm_bpm_calc.h"
#include "app/check_window/frm_library_check.h"
#include "app/command_line/help_page.h"
#include "app/frame/frame_placement.h"
#include "app/frame/scan_status_bar.h"
#include "app/frame/window_menu.h"
#include "app/report/frm_response.h"
#include "app/song_list/export_song_list.h"
#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/viewer/frm_txt_viewer.h"
#include "app/window_system/error_message.h"
#include "app/window_system/export_folder.h"
#include "app/window_system/placement.h"
#include "app/window_system/twips.h"

// Resources of a static library must be registered by hand, from the global
// namespace.
static void registerIcons() { Q_INIT_RESOURCE(icons); }

namespace melvo {
namespace {

// How long short status messages stay shown, in milliseconds.
constexpr int kMessageMs = 10'000;
// The export is awaited for about one frame before a progress message is shown.
constexpr std::chrono::milliseconds kOneFrame{16};

}  // namespace

frmMain::frmMain(PlatformServices services, SettingsStore settings, const ReadAheadOptions& readAhead, QWidget* parent)
    : QMainWindow(parent),
      m_services(std::move(services)),
      m_settings(std::move(settings)),
      m_readAhead(readAhead),
      m_placement(std::make_unique<FramePlacement>(*this, m_settings)),
      m_export([this](ExportOutcome& outcome) { exportEnded(outcome); }) {
  registerIcons();
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Melvo Studio"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/melvo.png")));
  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(m_mdiArea);
  // Watches the client area itself, which can change size while the frame's size stays the same.
  m_mdiArea->viewport()->installEventFilter(this);
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &frmMain::onSubWindowActivated);
  createMenus();
  createToolbar();
  m_scanStatus = new ScanStatusBar(*statusBar(), *this);
  // From here on, settings failures reach reportSettingsFailure. A store that was already
  // unavailable is reported once, after the frame is shown.
  m_settings.setReporter(
      [this](SettingsStore::Failure kind, const std::exception& error) { reportSettingsFailure(kind, error); });
  if (m_settings.unavailable()) {
    showErrorLater(this, tr("Melvo Studio cannot keep its settings; it works without them."),
                   *m_settings.unavailable());
  }
  // Runs after the menus, toolbar and status bar exist, since loading the song list wires it to
  // the status bar.
  load();
}

frmMain::~frmMain() {
  // The children close while the frame is destroyed; their activation
  // changes must not reach the half-destroyed frame.
  disconnect(m_mdiArea, nullptr, this, nullptr);
}

void frmMain::createMenus() {
  m_mnuFile = new QMenu(tr("&File"), this);
  m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
  m_mnuExit = m_mnuFile->addAction(tr("E&xit"), this, &frmMain::ExitProgram);
  m_mnuExit->setObjectName(QStringLiteral("mnuExit"));
  m_mnuHelp = new QAction(tr("&Help"), this);
  m_mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  connect(m_mnuHelp, &QAction::triggered, this, &frmMain::ShowHelp);
  m_mnuWindow = new WindowMenu(*m_mdiArea, *this);
  // Shows the frame's own menus until a child with menus becomes active.
  showFrameMenus();
}

void frmMain::load() {
  // Placement is restored first, so the toolbar below is sized to the restored width.
  m_placement->restore();
  m_theToolbar->resize(width(), m_theToolbar->height());
  if (m_placement->songListMaximized()) {
    // Creating the list through fileList() also connects its signals.
    fileList()->showMaximized();
  } else {
    fileList()->show();
  }
  // These calls create the viewer, report and BPM window and hide them at once.
  txtViewer()->hide();
  response()->hide();
  bpmCalc()->hide();
}

bool frmMain::event(QEvent* event) {
  // The base class handles the event first, so the placement sees the updated geometry.
  const bool handled = QMainWindow::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowStateChange:
      m_placement->frameChanged(event->type());
      break;
    default:
      break;
  }
  return handled;
}

frmFileList* frmMain::fileList() {
  // Checked before childWindow fills the slot, so the list is connected only when it is newly
  // made.
  const bool created = !m_fileList;
  // The list's response report wraps the report window, which is created here if it does not exist
  // yet.
  frmFileList* list = childWindow(m_fileList, [this] { return std::make_unique<ResponseReport>(*response()); });
  if (created) {
    // The load ran before the connections; its scan is only queued then.
    connectSongList(*list);
  }
  return list;
}

frmTxtViewer* frmMain::txtViewer() {
  const bool created = !m_txtViewer;
  frmTxtViewer* viewer = childWindow(m_txtViewer);
  if (created) {
    // A song the viewer saved shows its new values in the list at once.
    connect(viewer, &frmTxtViewer::songSaved, this, [this](const std::string& path) {
      if (m_fileList) m_fileList->refreshSong(path);
    });
  }
  return viewer;
}
frmResponse* frmMain::response() { return childWindow(m_response); }

frmLibraryCheck* frmMain::libraryCheck() {
  const bool created = !m_libraryCheck;
  frmLibraryCheck* check = childWindow(m_libraryCheck);
  if (created) {
    connect(check, &frmLibraryCheck::openSongRequested, this,
            [this](const QString& fileName, const std::string& path) { txtViewer()->openSong(fileName, path); });
    connect(check, &frmLibraryCheck::songFixed, this, [this](const std::string& path) {
      if (m_fileList) m_fileList->refreshSong(path);
    });
    // "Check again" runs through the same wait for the scan as the menu command.
    connect(check, &frmLibraryCheck::checkAgainRequested, this, &frmMain::checkLibrary);
  }
  return check;
}
frmBPMCalc* frmMain::bpmCalc() { return childWindow(m_bpmCalc); }
frmFileList* frmMain::existingFileList() const { return m_fileList; }

template <typename Child, typename... Arguments>
Child* frmMain::childWindow(QPointer<Child>& slot, Arguments&&... arguments) {
  // QPointer turns null once a child is destroyed, so a closed child is created again on its next
  // use.
  if (!slot) {
    slot = new Child(static_cast<ChildHost&>(*this), std::forward<Arguments>(arguments)...);
    m_mdiArea->addSubWindow(slot);
    // A closed child takes its menus with it; the menu bar then follows
    // whichever child is active, or shows the frame's own.
    connect(slot, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, [this] { onSubWindowActivated(m_mdiArea->activeSubWindow()); }); });
    connect(slot, &MdiChild::exitRequested, this, &frmMain::ExitProgram);
    // load runs only after the child is added and connected, so its first signals reach the frame.
    slot->load();
  }
  return slot;
}

void frmMain::connectSongList(frmFileList& list) {
  connect(&list, &frmFileList::statusChanged, m_scanStatus, &ScanStatusBar::showStatus);
  connect(m_scanStatus, &ScanStatusBar::stopRequested, &list, &frmFileList::stopWork);
  connect(&list, &frmFileList::workStopped, this, [this] {
    if (!m_export.isRunning()) return;
    m_export.cancel();
    statusBar()->showMessage(tr("The export to %1 was stopped; nothing was written.").arg(m_exportPath), kMessageMs);
  });
  connect(&list, &frmFileList::helpRequested, this, &frmMain::ShowHelp);
  connect(&list, &frmFileList::validationEnded, this,
          [this](const QString& summary) { statusBar()->showMessage(summary); });
  connect(&list, &frmFileList::checkLibraryRequested, this, &frmMain::checkLibrary);
  connect(&list, &frmFileList::openSongRequested, this,
          [this](const QString& fileName, const std::string& path) { txtViewer()->openSong(fileName, path); });
  // A filter typed before the list existed is applied to the new list, and any error in it is
  // shown.
  if (!m_txtFilter->text().isEmpty()) showFilterError(list.setFilter(m_txtFilter->text()));
  // The status bar shows the new list's state at once, without waiting for a signal.
  m_scanStatus->showStatus(list.status());
}

bool frmMain::isNormalState() const { return melvo::isNormalState(*this); }

float frmMain::clientWidthTwips() const { return toTwips(m_mdiArea->viewport()->width()); }
float frmMain::clientHeightTwips() const { return toTwips(m_mdiArea->viewport()->height()); }
float frmMain::outerHeightTwips() const { return outerTwips(*this).height; }
QRect frmMain::screenArea() const { return availableAreaFor(frameGeometry()); }
float frmMain::songListWidthTwips() const { return m_fileList ? m_fileList->widthTwips() : 0; }
void frmMain::activate(QMdiSubWindow& child) { m_mdiArea->setActiveSubWindow(&child); }
QMdiSubWindow* frmMain::activeChild() const { return m_mdiArea->activeSubWindow(); }

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  applyResizeRules();
}

void frmMain::applyResizeRules() {
  m_theToolbar->resize(width(), m_theToolbar->height());
  const TwipsRect outer = outerTwips(*this);
  // Works in twips: an outer height of 6000 gives the list 4640. Frames of 2000 or less leave the
  // list alone.
  if (outer.height > 2000 && m_fileList) m_fileList->setHeightTwips(outer.height - 1360);
  frmResponse* report = response();
  // A report 5000 twips or wider stretches to the frame's width less its left edge and 200. A
  // report below the top is kept 750 above the bottom.
  if (report->widthTwips() >= 5000) report->setWidthTwips(outer.width - report->leftTwips() - 200);
  if (report->topTwips() >= 1) report->setTopTwips(outer.height - report->heightTwips() - 750);
  keepChildrenInside();
}

void frmMain::keepChildrenInside() {
  for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
    // Only visible MDI children are pulled back inside.
    if (auto* child = qobject_cast<MdiChild*>(window); child && child->isVisible()) child->keepInside();
  }
}

// The client area can shrink without the frame (a toolbar that wraps).
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // Passes the event on; the filter only watches and never consumes.
  if (watched == m_mdiArea->viewport() && event->type() == QEvent::Resize) keepChildrenInside();
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::onToolbarClick(QAction* button) {
  // Toolbar buttons are told apart by the text stored in their data.
  const QString key = button->data().toString();
  if (key == QLatin1String("ShowSongFileList")) {
    frmFileList* list = fileList();
    if (list->isVisible()) {
      list->hide();
    } else {
      list->show();
    }
  } else if (key == QLatin1String("ShowBPMCalc")) {
    bpmCalc()->showInFront();
  } else if (key == QLatin1String("ExportSongList")) {
    exportSongList();
  }
}

// A list that was closed scans its folder again when it comes back, and
// the status bar shows that scan's progress while the action waits for it.
void frmMain::afterTheScan(QPointer<frmFileList>& waiting, std::function<void(frmFileList&)> action) {
  // fileList() may recreate a closed list, and that list starts a new scan.
  frmFileList* list = fileList();
  if (!list->isScanning()) {
    action(*list);
    return;
  }
  // A second request for the same list while it scans is dropped, and the first action stays in
  // place.
  if (waiting == list) return;
  waiting = list;
  // A single-shot connection, so each wait runs at most once. waiting refers to a member of the
  // frame, so it lives as long as the connection.
  connect(
      list, &frmFileList::scanFinished, this,
      [this, list, &waiting, action = std::move(action)] {
        // Cleared before the action runs, so the action itself may ask again.
        waiting = nullptr;
        // Once exit has begun, a finished scan starts no export and no check.
        if (!m_exiting) action(*list);
      },
      Qt::SingleShotConnection);
}

// The export writes the list of a finished scan.
void frmMain::exportSongList() {
  afterTheScan(m_exportWaitsFor, [this](frmFileList& list) { exportListedSongs(list); });
}

// The library check checks the songs the list shows once it is scanned.
void frmMain::checkLibrary() {
  afterTheScan(m_checkWaitsFor, [this](frmFileList& list) { libraryCheck()->check(list.shownSongs()); });
}

// The export is written on a worker; one that takes longer than a frame
// says so in the status bar until it ends, and Esc in the list stops it.
void frmMain::exportListedSongs(frmFileList& list) {
  std::optional<SongListExport> request =
      ExportSongListToHtml(this, m_services, list.shownList(), exportStartFolder(m_settings));
  // No request means nothing is exported and nothing is reported.
  if (!request) return;
  m_exportPath = request->path;
  m_exportSongs = static_cast<int>(request->rows.size());
  try {
    // The request moves into a shared pointer so the task can be copied. The worker stops writing
    // once the sink reports it was cancelled.
    m_export.start([request = std::make_shared<const SongListExport>(std::move(*request))](auto& sink) {
      ExportOutcome outcome;
      try {
        outcome.written = writeSongListExport(*request, [&sink] { return sink.cancelled(); });
      } catch (const std::exception& e) {
        // Errors thrown on the worker come back as the outcome's failure text instead of crossing
        // threads.
        outcome.failure = errorCause(e);
      }
      return outcome;
    });
  } catch (const std::system_error& e) {
    showError(this, tr("Cannot export the song list to %1.").arg(m_exportPath), e);
    return;
  }
  // An export that ends within the frame shows no progress message.
  if (!m_export.finishWithin(kOneFrame)) {
    statusBar()->showMessage(tr("Exporting %1 songs to %2... (Esc stops)").arg(m_exportSongs).arg(m_exportPath));
  }
}

// The message stands for ten seconds, or until the counts change.
void frmMain::exportEnded(const ExportOutcome& outcome) {
  // Removes the progress message, whatever the outcome was.
  statusBar()->clearMessage();
  if (!outcome.failure.isEmpty()) {
    showError(this, tr("Cannot export the song list to %1.").arg(m_exportPath), outcome.failure);
    return;
  }
  // A cancelled export writes nothing, and the list's workStopped handler has already said so.
  if (!outcome.written) return;
  // The folder is remembered only after a successful write.
  rememberExportFolder(m_settings, m_exportPath);
  statusBar()->showMessage(m_exportSongs == 1 ? tr("Exported 1 song to %1").arg(m_exportPath)
                                              : tr("Exported %1 songs to %2").arg(m_exportSongs).arg(m_exportPath),
                           kMessageMs);
}

void frmMain::onSubWindowActivated(QMdiSubWindow* window) {
  const auto* child = qobject_cast<MdiChild*>(window);
  // A child without menus, or no active child, falls back to the frame's menus.
  const QList<QAction*> menus = child ? child->childMenus() : QList<QAction*>();
  if (menus.isEmpty()) {
    showFrameMenus();
    return;
  }
  showMenus(menus);
}

void frmMain::showFrameMenus() { showMenus({m_mnuFile->menuAction(), m_mnuHelp}); }

// The Window menu stands before Help, or last where there is no Help.
void frmMain::showMenus(const QList<QAction*>& menus) {
  // The bar is rebuilt from scratch, with the Window menu inserted just before the action named
  // mnuHelp.
  menuBar()->clear();
  for (QAction* menu : menus) {
    if (menu->objectName() == QLatin1String("mnuHelp")) menuBar()->addMenu(m_mnuWindow);
    menuBar()->addAction(menu);
  }
  // Child menus without Help get the Window menu at the end.
  if (!menuBar()->actions().contains(m_mnuWindow->menuAction())) menuBar()->addMenu(m_mnuWindow);
}

void frmMain::ShowHelp() {
  //: The file name of the help page in this language, beside the English melvoshelp.html
  const QString pageName = tr("melvoshelp.html");
  // helpPagePath returns a local 8-bit path; decodeName turns it into a QString.
  const QString page = QFile::decodeName(QByteArray::fromStdString(helpPagePath(pageName.toStdString())));
  // openUrl may be unset, and then it counts as no browser.
  if (m_services.openUrl && m_services.openUrl(QUrl::fromLocalFile(page))) {
    statusBar()->showMessage(tr("Opening the help page %1").arg(page), kMessageMs);
    return;
  }
  // Shown without a timeout, so the missing browser stays noticed until another message replaces
  // it.
  statusBar()->showMessage(tr("No browser is set up to show the help page %1").arg(page));
}

void frmMain::reportSettingsFailure(SettingsStore::Failure kind, const std::exception& error) {
  if (m_exiting) {
    // The program is closing, so a message box would vanish with it.
    std::fprintf(stderr, "Melvo Studio: cannot save the settings: %s\n", error.what());
    return;
  }
  showErrorLater(
      this,
      kind == SettingsStore::Failure::Read ? tr("Cannot read the settings file.") : tr("Cannot save the settings."),
      error);
}

void frmMain::ExitProgram() {
  if (m_exiting) return;
  if (m_txtViewer) {
    // The QPointer keeps the callback from reaching a frame that was destroyed before the answer
    // came.
    m_txtViewer->confirmUnsavedEdits([self = QPointer<frmMain>(this)] {
      if (self) self->finishExit();
    });
    return;
  }
  finishExit();
}

void frmMain::finishExit() {
  // Guards against a second call, e.g. when the confirmation callback runs after another exit path
  // has already begun.
  if (m_exiting) return;
  beginExit();
  // close() leads to closeEvent, which sees m_exiting and skips the unsaved-edits question and
  // beginExit.
  close();
}

// Long work ends with the program: nothing of it reaches a window any more.
void frmMain::beginExit() {
  m_exiting = true;
  // Placement is saved while the list still exists, so its maximized state is recorded too.
  m_placement->save(m_fileList);
  if (m_fileList) m_fileList->cancelWork();
  if (m_libraryCheck) m_libraryCheck->stop();
}

void frmMain::closeEvent(QCloseEvent* event) {
  // A close from the window manager with unsaved edits goes through ExitProgram's question instead
  // of closing.
  if (!m_exiting && m_txtViewer && m_txtViewer->hasUnsavedEdits()) {
    // The answer to the question closes the frame again, or not at all.
    event->ignore();
    ExitProgram();
    return;
  }
  // A close without any question pending still saves the placement and stops work.
  if (!m_exiting) beginExit();
  QMainWindow::closeEvent(event);
}

}  // namespace melvo
