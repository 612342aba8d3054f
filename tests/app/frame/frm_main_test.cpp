/*
 * Tests the main frame in process through the WindowTest fixture: start() builds a frame from the
 * settings file at iniPath, list() gives its song list, and settle() or waitForWork() let pending
 * work finish before the asserts. Settings are written with WriteIniValue before a start and read
 * back with setting() after ExitProgram. Placement is compared in twips against outerTwips, with a
 * tolerance of one pixel. The fixture's recorded URLs, picker and save-dialog start folders, and
 * savedFileName stand in for the desktop's browser and file dialogs.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>

#include "app/frame/given_paths.h"
#include "app/report/frm_response.h"
#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/viewer/frm_txt_viewer.h"
#include "app/window_system/twips.h"
#include "core/files/file_system.h"
#include "core/settings/ini_file.h"
#include "core/text/number_text.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

using test::WindowTest;

// Twips read back from pixels may differ by less than one pixel.
constexpr float kOnePixel = kTwipsPerPixel;

// Captions come in menu-bar order and include the & mnemonic marks.
QStringList menuBarCaptions(frmMain& frame) {
  QStringList captions;
  for (QAction* action : frame.menuBar()->actions()) captions << action->text();
  return captions;
}

// Finds the action by object name, and processEvents lets its queued reactions run before the
// caller asserts.
void clickToolbar(frmMain& frame, const char* key) {
  frame.findChild<QAction*>(QString::fromLatin1(key))->trigger();
  QApplication::processEvents();
}

class FrameTest : public WindowTest {};

TEST_F(FrameTest, FirstStartWithoutSettingsOpensAComfortableCentredFrame) {
  frmMain& frame = start();
  EXPECT_EQ(frame.windowTitle(), "Melvo Studio");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // 80% of the available area, e.g. 1600 x 1000 gives 1280 x 800.
  const QSize expected = (QSizeF(screen.size()) * 0.8).toSize();
  EXPECT_EQ(frame.frameGeometry().size(), expected);
  EXPECT_LE(std::abs(frame.frameGeometry().center().x() - screen.center().x()), 1);
  // The song list shows its six one-inch columns.
  EXPECT_GE(list().widthTwips(), 6 * 1440);
  EXPECT_TRUE(list().isVisible());
  EXPECT_FALSE(frame.txtViewer()->isVisible());
  EXPECT_FALSE(frame.response()->isVisible());
  EXPECT_TRUE(std::filesystem::exists(iniPath));
}

TEST_F(FrameTest, StoredPlacementIsRestoredAndNonNumbersAreIgnored) {
  WriteIniValue(iniPath, "Position", "Left", "1200");
  WriteIniValue(iniPath, "Position", "Top", "900");
  WriteIniValue(iniPath, "Position", "Height", "7200");
  WriteIniValue(iniPath, "Position", "Width", "9600");
  WriteIniValue(iniPath, "Position", "FileWidth", "4800");
  frmMain& frame = start();
  const TwipsRect outer = outerTwips(frame);
  EXPECT_NEAR(outer.left, 1200, kOnePixel);
  EXPECT_NEAR(outer.top, 900, kOnePixel);
  EXPECT_NEAR(outer.height, 7200, kOnePixel);
  EXPECT_NEAR(outer.width, 9600, kOnePixel);
  EXPECT_NEAR(list().widthTwips(), 4800, kOnePixel);
  // Exiting saves the settings, so the values written next replace the saved ones before the
  // second start.
  frame.ExitProgram();

  // A non-number Width and an empty FileWidth fall back to the defaults: 80% of the screen's width
  // and a list at least six inches wide.
  WriteIniValue(iniPath, "Position", "Width", "wide");
  WriteIniValue(iniPath, "Position", "FileWidth", "");
  frmMain& second = start();
  EXPECT_EQ(second.frameGeometry().width(),
            qRound(QGuiApplication::primaryScreen()->availableGeometry().width() * 0.8));
  EXPECT_GE(list().widthTwips(), 6 * 1440);
}

TEST_F(FrameTest, PlacementIsSavedOnlyInTheNormalState) {
  frmMain& frame = start();
  frame.setGeometry(100, 80, 700, 500);
  const TwipsRect outer = outerTwips(frame);
  frame.ExitProgram();
  EXPECT_FALSE(frame.isVisible());
  // formatSingle gives the exact text the frame is expected to have saved.
  EXPECT_EQ(setting("Position", "Left"), formatSingle(outer.left));
  EXPECT_EQ(setting("Position", "Top"), formatSingle(outer.top));
  EXPECT_EQ(setting("Position", "Width"), formatSingle(outer.width));
  EXPECT_EQ(setting("Position", "Height"), formatSingle(outer.height));

  frmMain& second = start();
  EXPECT_NEAR(outerTwips(second).width, outer.width, kOnePixel) << "the next start restores the placement";
  // After maximising, closing must leave the saved values of the normal placement unchanged.
  second.showMaximized();
  QApplication::processEvents();
  second.close();  // closing the frame is an Exit too
  EXPECT_FALSE(second.isVisible());
  EXPECT_EQ(setting("Position", "Width"), formatSingle(outer.width));
  EXPECT_EQ(setting("Position", "Left"), formatSingle(outer.left));
}

TEST_F(FrameTest, ASettingsFileThatCannotBeUsedCostsOneMessageForReadingAndOneForWriting) {
  // A folder at the settings path makes both reading and writing it fail.
  std::filesystem::create_directory(iniPath);
  frmMain& frame = start();
  // Three resizes give the frame repeated chances to write, yet only one message for writing is
  // expected.
  for (int width : {500, 520, 540}) list().resize(width, 400);
  settle();
  EXPECT_EQ(messageBoxCount("errorMessage"), 2);
  EXPECT_TRUE(frame.isVisible());
}

TEST_F(FrameTest, ResizeRulesFitTheSongListAndTheReport) {
  frmMain& frame = start();
  frmResponse& report = *frame.response();
  // Starting 10 pixels below the top edge, the report is moved to the bottom by the next resize.
  report.setGeometry(0, 10, toPixels(6000), toPixels(2000));
  frame.resize(toPixels(9600), toPixels(7200));
  QApplication::processEvents();
  const TwipsRect outer = outerTwips(frame);
  const auto clientHeight = [&frame] { return toTwips(frame.mdiArea()->viewport()->height()); };
  // The list ends above the status bar, where the frame's menus and bars
  // take more than 1360 twips.
  EXPECT_NEAR(list().heightTwips(), std::min(outer.height - 1360, clientHeight()), kOnePixel);
  // The report's width is the frame's outer width less 200 twips.
  EXPECT_NEAR(report.widthTwips(), outer.width - 0 - 200, kOnePixel);
  // The report's bottom sits 750 twips above the outer bottom.
  EXPECT_NEAR(report.topTwips(), outer.height - report.heightTwips() - 750, kOnePixel);
  EXPECT_GE(frame.findChild<QToolBar*>("theToolbar")->width(), frame.width() - 16) << "the toolbar spans the frame";

  // A narrow report keeps its width; one at the top edge is not moved again.
  report.setGeometry(0, 0, toPixels(4000), toPixels(2000));
  // Removing the layout's minimum lets the frame become lower than the report.
  frame.layout()->setSizeConstraint(QLayout::SetNoConstraint);  // let the frame be very low
  frame.setMinimumSize(0, 0);
  // resize sets the client size, so subtracting the frame's decoration makes the outer height
  // about 1995 twips.
  frame.resize(toPixels(9000), toPixels(1995) - (frame.frameGeometry().height() - frame.height()));
  QApplication::processEvents();
  EXPECT_NEAR(report.widthTwips(), 4000, kOnePixel);
  EXPECT_NEAR(report.topTwips(), 0, kOnePixel);
  EXPECT_LE(list().heightTwips(), clientHeight()) << "a frame 2000 high or lower still holds the whole list";
}

TEST_F(FrameTest, SettingsWrittenWithUnixLineEndsAreReadAndSavedWithCrLf) {
  dir.write("songs/a.txt", "#ARTIST:A\r\n\r\n");
  // Only LF line ends, which must still be read.
  dir.write("melvos.ini", "[Folders]\nLastSongFolder=" + dir.at("songs/") + "\n");
  start();
  EXPECT_EQ(list().model().rowCount(), 1);
  frame->ExitProgram();
  settle();
  const std::string saved = fileSystem().ReadWholeFile(iniPath);
  EXPECT_NE(saved.find("[Folders]\r\nLastSongFolder=" + dir.at("songs/") + "\r\n"), std::string::npos) << saved;
}

TEST_F(FrameTest, ToolbarHidesAndShowsTheSongListAndReloadsAClosedOne) {
  dir.write("songs/a.txt", "#ARTIST:A\r\n\r\n");
  WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
  frmMain& frame = start();
  ASSERT_EQ(list().model().rowCount(), 1);
  // Check marks show whether the list was rescanned: a rescan would clear them.
  list().model().setAllChecked(true);
  clickToolbar(frame, "ShowSongFileList");
  EXPECT_FALSE(list().isVisible());
  clickToolbar(frame, "ShowSongFileList");
  EXPECT_TRUE(list().isVisible());
  EXPECT_TRUE(list().model().rowAt(0).checked) << "showing again must not rescan";

  // A closed list is gone, so the toolbar has to build a new one, and its rows start unchecked.
  list().close();
  settle();
  EXPECT_EQ(frame.existingFileList(), nullptr);
  clickToolbar(frame, "ShowSongFileList");
  waitForWork();
  ASSERT_NE(frame.existingFileList(), nullptr);
  EXPECT_EQ(list().model().rowCount(), 1);
  EXPECT_FALSE(list().model().rowAt(0).checked);
}

TEST_F(FrameTest, ActiveChildMenusReplaceTheFrameMenus) {
  frmMain& frame = start();
  frame.mdiArea()->setActiveSubWindow(&list());
  // With the song list active, its four menus fill the menu bar.
  EXPECT_EQ(menuBarCaptions(frame), QStringList({"&File", "&Tools", "&Window", "&Help"}));
  frame.txtViewer()->show();
  frame.mdiArea()->setActiveSubWindow(frame.txtViewer());
  EXPECT_EQ(menuBarCaptions(frame), QStringList({"&File", "&Window"}));
  frame.txtViewer()->close();
  list().close();
  settle();
  frame.mdiArea()->setActiveSubWindow(nullptr);
  // With no active child, the frame shows its own menus.
  EXPECT_EQ(menuBarCaptions(frame), QStringList({"&File", "&Window", "&Help"}));
}

TEST_F(FrameTest, HelpOpensThePageBesideTheProgramOrSaysWhereItIs) {
  frmMain& frame = start();
  frame.findChild<QAction*>("mnuHelp")->trigger();
  // The help page is expected beside the executable.
  const QString page = QApplication::applicationDirPath() + "/help/melvoshelp.html";
  ASSERT_EQ(openedUrls.size(), 1);
  EXPECT_EQ(openedUrls[0], QUrl::fromLocalFile(page));

  // Opening the URL now fails, so the status bar names the page instead.
  urlsOpen = false;
  frame.findChild<QAction*>("mnuHelp")->trigger();
  EXPECT_EQ(frame.statusBar()->currentMessage(), "No browser is set up to show the help page " + page);
}

TEST_F(FrameTest, AFolderOrSongGivenAtTheStartIsListedOrOpened) {
  writeSong("given/a.txt", "#TITLE:A\r\n#ARTIST:B");
  frmMain& frame = start();
  // A folder, a song in it and a path that does not exist.
  openGivenPaths(frame, {dir.at("given"), dir.at("given/a.txt"), dir.at("nothing")});
  waitForWork();
  // The folder is shown and stored with a trailing slash.
  EXPECT_EQ(list().findChild<QLineEdit*>("txtSongFolder")->text(), QString::fromStdString(dir.at("given/")));
  EXPECT_EQ(setting("Folders", "LastSongFolder"), dir.at("given/"));
  EXPECT_EQ(frame.txtViewer()->windowTitle(), "TxtView : a.txt");
}

TEST_F(FrameTest, FolderAndExportDialogsStartWhereTheUserWorks) {
  start();
  list().browse();
  EXPECT_EQ(pickerStart, QDir::homePath()) << "no song folder yet";

  writeSong("songs/a.txt", "#ARTIST:A");
  WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
  frmMain& second = start();
  waitForWork();
  clickToolbar(second, "ExportSongList");
  // The default export name lies in the song folder.
  EXPECT_EQ(saveDialogStart, QString::fromStdString(dir.at("songs/MySongList.html")));

  // A set savedFileName answers the next save dialog with this path.
  savedFileName = QString::fromStdString(dir.makeFolder("out") + "/list.html");
  clickToolbar(second, "ExportSongList");
  // The export finishes asynchronously, so the test waits before reading the stored folder.
  waitUntil([&second] { return !second.isExporting(); });
  EXPECT_EQ(setting("Folders", "LastExportFolder"), dir.at("out/"));
  savedFileName.clear();
  clickToolbar(second, "ExportSongList");
  // The next export dialog starts in the last export folder.
  EXPECT_EQ(saveDialogStart, QString::fromStdString(dir.at("out/MySongList.html")));
}

}  // namespace
}  // namespace melvo
