/*
 * Builds the program's main MDI frame: its menus, toolbar strip and status bar, four child windows
 * made on first use, and its stored placement. The placement is read in twips from the Position
 * section, fitted to the screen, and corrected once the window manager has added its frame. It is
 * written back on exit only while the window is in its normal state. Exit first goes through the
 * text viewer's question about unsaved edits, and m_exiting keeps the closing steps to one run.
 * The menu bar shows the active child's menus, else the frame's File and Help.
 */
#include "shell/frm_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <utility>

#include "bpm/frm_bpm_calc.h"
#include "common/number_text.h"
#include "export/export_song_list.h"
#include "library/frm_response.h"
#include "shell/error_message.h"
#include "shell/mdi_child.h"
#include "shell/placement.h"
#include "shell/twips.h"
#include "ui/frm_file_list.h"
#include "ui/frm_txt_viewer.h"

// Resources of a static library must be registered by hand, from the global
// namespace.
static void registerIcons() { Q_INIT_RESOURCE(icons); }

namespace melvo {
namespace {

// Settings section that holds the frame's outer placement, in twips.
constexpr const char* kPositionSection = "Position";
// Pixel size of a first placement, shrunk to the primary screen's available area when that is
// smaller.
constexpr QSize kDefaultSize(960, 720);

struct ToolbarButton {
  const char* key;
  const char* toolTip;
  const char* image;
};

// Each key is both the button's object name and its data, and onToolbarClick compares the data.
constexpr ToolbarButton kToolbarButtons[] = {
    {"ShowSongFileList", "Show / Hide Song File List", ":/icons/song_list.png"},
    {"ShowBPMCalc", "Show BPM Calculator", ":/icons/bpm_calc.png"},
    {"ExportSongList", "Export Song List", ":/icons/export.png"},
};

}  // namespace

frmMain::frmMain(PlatformServices services, SettingsStore settings, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)), m_settings(std::move(settings)) {
  registerIcons();
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Melvo Studio"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/melvo.png")));
  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(m_mdiArea);
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &frmMain::onSubWindowActivated);
  createMenus();
  createToolbar();
  createStatusBar();
  m_settings.setReporter([this](SettingsStore::Failure kind, const std::exception& error) {
    reportSettingsFailure(kind, error);
  });
  if (m_settings.unavailable()) {
    showErrorLater(this, tr("Melvo Studio cannot keep its settings; it works without them."), *m_settings.unavailable());
  }
  // load uses the toolbar and the MDI area, so it has to run after both exist.
  load();
}

frmMain::~frmMain() {
  // The children close while the frame is destroyed; their activation
  // changes must not reach the half-destroyed frame.
  disconnect(m_mdiArea, nullptr, this, nullptr);
}

void frmMain::createMenus() {
  m_mnuFile = new QMenu(QStringLiteral("&File"), this);
  m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
  m_mnuExit = m_mnuFile->addAction(QStringLiteral("E&xit"), this, &frmMain::ExitProgram);
  m_mnuExit->setObjectName(QStringLiteral("mnuExit"));
  m_mnuHelp = new QAction(QStringLiteral("&Help"), this);
  m_mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  connect(m_mnuHelp, &QAction::triggered, this, &frmMain::ShowHelp);
  // The frame's own menus fill the menu bar until a child with menus becomes active.
  showFrameMenus();
}

void frmMain::createToolbar() {
  m_picture1 = new QToolBar(this);
  m_picture1->setObjectName(QStringLiteral("Picture1"));
  m_picture1->setMovable(false);
  m_picture1->setFloatable(false);
  // Hidden from the context menu, so the strip cannot be switched off.
  m_picture1->toggleViewAction()->setVisible(false);
  m_picture1->setMinimumHeight(toPixels(615));
  addToolBar(Qt::TopToolBarArea, m_picture1);

  // The toolbar sits inside the strip and is given the frame's width in load and in
  // applyResizeRules.
  m_theToolbar = new QToolBar(m_picture1);
  m_theToolbar->setObjectName(QStringLiteral("theToolbar"));
  m_theToolbar->setIconSize(QSize(32, 32));
  // It spans the strip; its width must never hold the frame wider.
  m_theToolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  for (const ToolbarButton& entry : kToolbarButtons) {
    QAction* button = m_theToolbar->addAction(QIcon(QString::fromLatin1(entry.image)), QString::fromLatin1(entry.toolTip));
    button->setObjectName(QString::fromLatin1(entry.key));
    button->setData(QString::fromLatin1(entry.key));
    button->setToolTip(QString::fromLatin1(entry.toolTip));
  }
  // One handler serves every button and tells them apart by their data.
  connect(m_theToolbar, &QToolBar::actionTriggered, this, &frmMain::onToolbarClick);
  m_picture1->addWidget(m_theToolbar);
}

void frmMain::createStatusBar() {
  m_statusText = new QLabel(this);
  m_statusText->setObjectName(QStringLiteral("scanStatus"));
  m_skippedLink = new QLabel(this);
  m_skippedLink->setObjectName(QStringLiteral("skippedLink"));
  m_skippedLink->setTextFormat(Qt::RichText);
  m_skippedLink->setVisible(false);
  // The link's target is not looked at: any click opens the list of skipped items.
  connect(m_skippedLink, &QLabel::linkActivated, this, &frmMain::showSkippedItems);
  statusBar()->addWidget(m_statusText, 1);
  statusBar()->addPermanentWidget(m_skippedLink);
}

void frmMain::load() {
  restorePlacement();
  m_theToolbar->resize(width(), m_theToolbar->height());
  // Asking for each child creates it, so all four exist after load, and only the file list is left
  // visible.
  fileList()->show();
  txtViewer()->hide();
  response()->hide();
  bpmCalc()->hide();
}

void frmMain::restorePlacement() {
  float placement[4] = {};
  bool complete = true;
  // Keys are read as Left, Top, Height, Width and stored in that order, so the rectangle below
  // takes index 3 as its width and index 2 as its height.
  for (int i = 0; const char* key : {"Left", "Top", "Height", "Width"}) {
    const std::optional<float> value = parseSingle(readSetting(kPositionSection, key));
    // One missing or unreadable value discards the whole stored placement in favour of the
    // default.
    complete = complete && value.has_value();
    placement[i++] = value.value_or(0);
  }
  const QRect stored(toPixels(placement[0]), toPixels(placement[1]), toPixels(placement[3]), toPixels(placement[2]));
  // A placement that fitToScreen gives nothing for falls back to the default in the same way.
  std::optional<QRect> outer = complete ? fitToScreen(stored) : std::nullopt;
  if (!outer) outer = defaultPlacement();
  // Until the window manager has framed the window its frame adds nothing;
  // the frame's own size is taken off once it is known.
  m_pendingOuter = *outer;
  move(outer->topLeft());
  resize(outer->size());
}

QRect frmMain::defaultPlacement() const {
  const QScreen* primary = QGuiApplication::primaryScreen();
  // Without a primary screen, a screen of the default size at the origin is assumed.
  const QRect available = primary ? primary->availableGeometry() : QRect(QPoint(0, 0), kDefaultSize);
  const QSize size = kDefaultSize.boundedTo(available.size());
  // Example: for an available area of 1920x1040 at (0,0) the size stays 960x720, and the top-left
  // is the center (959,519) minus (480,360), which is (479,159).
  return QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

// The stored placement is the outer one, frame included; a window manager
// adds its frame some time after the window is shown. Once it has, the
// inner size is made smaller by the frame, so that the outer size is the
// one stored and does not grow from start to start.
void frmMain::fitFrameOnceDecorated() {
  // An empty m_pendingOuter means the correction is already done or was given up.
  if (m_pendingOuter.isNull() || !isVisible()) return;
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  // Equal rectangles mean no frame has been added yet, so the pending placement is kept for a
  // later event.
  if (frame == inner) return;
  const QRect wanted = std::exchange(m_pendingOuter, QRect());
  // Example: a stored outer size of 960x720 with a frame adding 10x40 gives an inner size of
  // 950x680.
  resize(wanted.size() - (frame.size() - inner.size()));
  move(wanted.topLeft());
}

bool frmMain::event(QEvent* event) {
  // The base class handles the event first, so the geometry read afterwards already reflects the
  // move or resize.
  const bool handled = QMainWindow::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
      fitFrameOnceDecorated();
      break;
    case QEvent::WindowStateChange:
      // The user has taken over the window's size.
      if (!isNormalState()) m_pendingOuter = QRect();
      break;
    default:
      break;
  }
  return handled;
}

frmFileList* frmMain::fileList() { return childWindow(m_fileList); }
frmTxtViewer* frmMain::txtViewer() { return childWindow(m_txtViewer); }
frmResponse* frmMain::response() { return childWindow(m_response); }
frmBPMCalc* frmMain::bpmCalc() { return childWindow(m_bpmCalc); }
frmFileList* frmMain::existingFileList() const { return m_fileList; }

template <typename Child>
Child* frmMain::childWindow(QPointer<Child>& slot) {
  // A QPointer empties when its child is deleted, so a closed child is made anew on the next
  // request, and load runs once for each new child.
  if (!slot) {
    slot = new Child(*this);
    m_mdiArea->addSubWindow(slot);
    // A closed child takes its menus with it; the menu bar then follows
    // whichever child is active, or shows the frame's own.
    connect(slot, &QObject::destroyed, this, [this] {
      // Deferred to the event loop, so the active sub-window is looked up after the destruction
      // has finished.
      QTimer::singleShot(0, this, [this] { onSubWindowActivated(m_mdiArea->activeSubWindow()); });
    });
    slot->load();
  }
  return slot;
}

bool frmMain::isNormalState() const { return !isMinimized() && !isMaximized() && !isFullScreen(); }

float frmMain::clientWidthTwips() const { return toTwips(m_mdiArea->viewport()->width()); }
float frmMain::clientHeightTwips() const { return toTwips(m_mdiArea->viewport()->height()); }

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  applyResizeRules();
}

void frmMain::applyResizeRules() {
  m_theToolbar->resize(width(), m_theToolbar->height());
  const TwipsRect outer = outerTwips(*this);
  // Values are in twips. The file list is resized only when it already exists, whereas response()
  // creates the report window when it is missing.
  if (outer.height > 2000 && m_fileList) m_fileList->setHeightTwips(outer.height - 1360);
  frmResponse* report = response();
  // Example: an outer width of 12000 and a report at left 300 whose width is 5000 or more give it
  // a width of 12000 - 300 - 200 = 11500.
  if (report->widthTwips() >= 5000) report->setWidthTwips(outer.width - report->leftTwips() - 200);
  // A report at top 0 keeps its place; any other report has its bottom set 750 twips above the
  // frame's outer height.
  if (report->topTwips() >= 1) report->setTopTwips(outer.height - report->heightTwips() - 750);
}

void frmMain::onToolbarClick(QAction* button) {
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

// The export writes the list of a finished scan. A list that was closed
// scans its folder again when it comes back, and the status bar shows that
// scan's progress while the export waits for it.
void frmMain::exportSongList() {
  frmFileList* list = fileList();
  if (!list->isScanning()) {
    ExportSongListToHtml(*this);
    return;
  }
  // A second click while the export waits adds no second connection, so the export runs only once.
  if (m_exportWaitsFor == list) return;
  m_exportWaitsFor = list;
  // The single-shot connection is dropped after the first scanFinished; a scan that ends while the
  // program exits starts no export.
  connect(
      list, &frmFileList::scanFinished, this,
      [this] {
        m_exportWaitsFor = nullptr;
        if (!m_exiting) ExportSongListToHtml(*this);
      },
      Qt::SingleShotConnection);
}

void frmMain::onSubWindowActivated(QMdiSubWindow* window) {
  // A sub-window that is not an MdiChild, no active sub-window at all, or a child without menus
  // all get the frame's menus.
  const auto* child = qobject_cast<MdiChild*>(window);
  const QList<QAction*> menus = child ? child->childMenus() : QList<QAction*>();
  if (menus.isEmpty()) {
    showFrameMenus();
    return;
  }
  menuBar()->clear();
  for (QAction* menu : menus) menuBar()->addAction(menu);
}

void frmMain::showFrameMenus() {
  menuBar()->clear();
  menuBar()->addMenu(m_mnuFile);
  menuBar()->addAction(m_mnuHelp);
}

void frmMain::ShowHelp() {
  const QString page = QCoreApplication::applicationDirPath() + QStringLiteral("/help/melvoshelp.html");
  // Without an openUrl service, asking for help does nothing.
  if (m_services.openUrl) m_services.openUrl(QUrl::fromLocalFile(page));
}

std::string frmMain::readSetting(const std::string& section, const std::string& key) {
  return m_settings.read(section, key);
}

void frmMain::writeSetting(const std::string& section, const std::string& key, const std::string& value) {
  m_settings.write(section, key, value);
}

void frmMain::reportSettingsFailure(SettingsStore::Failure kind, const std::exception& error) {
  if (m_exiting) {
    // The program is closing, so a message box would vanish with it.
    std::fprintf(stderr, "Melvo Studio: cannot save the settings: %s\n", error.what());
    return;
  }
  showErrorLater(this, kind == SettingsStore::Failure::Read ? tr("Cannot read the settings file.")
                                                            : tr("Cannot save the settings."), error);
}

void frmMain::savePlacement() {
  // A minimized, maximized or full-screen window leaves the last normal placement in the settings.
  if (!isNormalState()) return;
  const TwipsRect outer = outerTwips(*this);
  writeSetting(kPositionSection, "Left", formatSingle(outer.left));
  writeSetting(kPositionSection, "Top", formatSingle(outer.top));
  writeSetting(kPositionSection, "Height", formatSingle(outer.height));
  writeSetting(kPositionSection, "Width", formatSingle(outer.width));
}

void frmMain::ExitProgram() {
  if (m_exiting) return;
  if (m_txtViewer) {
    // The callback holds a QPointer, so an answer that arrives after the frame is gone does
    // nothing; a declined question never calls it, and nothing else happens.
    m_txtViewer->confirmUnsavedEdits([self = QPointer<frmMain>(this)] {
      if (self) self->finishExit();
    });
    return;
  }
  finishExit();
}

void frmMain::finishExit() {
  // m_exiting is set before close(), so closeEvent neither asks again nor saves the placement a
  // second time.
  if (m_exiting) return;
  m_exiting = true;
  savePlacement();
  close();
}

void frmMain::closeEvent(QCloseEvent* event) {
  // A close from the window manager while there are unsaved edits is turned into ExitProgram's
  // question.
  if (!m_exiting && m_txtViewer && m_txtViewer->hasUnsavedEdits()) {
    // The answer to the question closes the frame again, or not at all.
    event->ignore();
    ExitProgram();
    return;
  }
  // A close that did not come through finishExit still saves the placement, once.
  if (!m_exiting) {
    m_exiting = true;
    savePlacement();
  }
  QMainWindow::closeEvent(event);
}

void frmMain::showScanStatus(int songs, bool running, const std::vector<SkippedItem>& skipped) {
  // Example: 1 song gives "1 song"; 3 songs during a scan give "Scanning... 3 songs".
  const QString count = songs == 1 ? tr("1 song") : tr("%1 songs").arg(songs);
  m_statusText->setText(running ? tr("Scanning... %1").arg(count) : count);
  // The list is kept for the link, which may be clicked after this call has returned.
  m_skipped = skipped;
  m_skippedLink->setVisible(!skipped.empty());
  if (!skipped.empty()) {
    m_skippedLink->setText(tr("<a href=\"skipped\">%1 skipped</a>").arg(skipped.size()));
  }
}

void frmMain::showSkippedItems() {
  QString details;
  for (const SkippedItem& item : m_skipped) {
    details += fromCore(item.path) + QStringLiteral("\n    ") + fromCore(item.description) + QStringLiteral("\n");
  }
  auto* box = new QMessageBox(QMessageBox::Information, windowTitle(),
                              tr("%1 files or folders could not be read and were skipped.").arg(m_skipped.size()),
                              QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("skippedItems"));
  box->setDetailedText(details);
  // The box deletes itself when it is closed, and open() returns at once, so nothing here waits
  // for the answer.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

}  // namespace melvo
