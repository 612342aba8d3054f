/*
 * Drives the song list window end to end through the shared window fixture. Each test writes song
 * files into a temporary folder and points the list at a folder, by the stored LastSongFolder
 * setting, the Browse button or setSongFolder. It waits for the background work, then checks the
 * model's rows, the status bar labels, the settings file and the dialogs the list opens. The
 * SongListTest helpers read a whole column in row order, click header sections at their centre,
 * tick a row through the model and fire named actions. ScanInterruptionTest adds a big folder and
 * runs an action while that folder's scan is still going, so superseding, closing and exiting are
 * seen mid-scan.
 */
#include "app/song_list/frm_file_list.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>

#include "app/report/frm_response.h"
#include "app/song_list/song_list_model.h"
#include "app/viewer/frm_txt_viewer.h"
#include "app/window_system/twips.h"
#include "core/library/scan_read_ahead.h"
#include "core/settings/ini_file.h"
#include "core/text/number_text.h"
#include "support/unprivileged.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

// One pixel expressed in twips, the tolerance for layout checks that convert between pixels and
// twips and may round by a pixel.
constexpr float kOnePixel = kTwipsPerPixel;

class SongListTest : public test::WindowTest {
 protected:
  // The file list's tree view, found by its object name; the dereference assumes the child exists.
  QTreeView& view() { return *list().findChild<QTreeView*>("FileList1"); }

  // Collects the display text of column c for every row in model order, so a comparison checks
  // sorting and filtering as well as the values.
  QStringList column(int c) {
    QStringList texts;
    for (int row = 0; row < list().model().rowCount(); ++row) texts << list().model().rowAt(row).text(c);
    return texts;
  }

  void clickHeader(int c) {
    QHeaderView* header = view().header();
    // The point is the section's viewport start plus half its width, at half the header height, so
    // the click goes through the same path as a user's click on that header.
    const QPoint centre(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
  }

  // Ticks the row through setData with CheckStateRole on column 0, the way the view's check box
  // would.
  void check(int row) { list().model().setData(list().model().index(row, 0), Qt::Checked, Qt::CheckStateRole); }

  void trigger(const char* action) {
    list().findChild<QAction*>(action)->trigger();
    // Waits for any work the action started, so the next expectation sees its result.
    waitForWork();
  }

  // Text of the scan status label in the status bar, for example "3 songs".
  QString status() { return frame->statusBar()->findChild<QLabel*>("scanStatus")->text(); }

  void startIn(const std::string& folder) {
    // Storing the folder before start makes the list open and scan it at startup; an empty string
    // starts with no folder.
    WriteIniValue(iniPath, "Folders", "LastSongFolder", folder);
    start();
  }
};

TEST_F(SongListTest, ScanListsEverySongWithItsValuesAndTheStatusCountsThem) {
  writeSong("songs/b.txt", "#TITLE:Second\r\n#ARTIST:Bea\r\n#GENRE:Pop\r\n#EDITION:One");
  writeSong("songs/a.txt", "#ARTIST:Al\r\n#TITLE:First");
  // An upper-case extension in a subfolder: the scan goes into subfolders and accepts .TXT as well
  // as .txt.
  writeSong("songs/deeper/c.TXT", "#ARTIST:Cy");
  // A file that is not a song text gives no row.
  dir.write("songs/cover.jpg", "jpg");
  startIn(dir.at("songs/"));
  // The folder field keeps its trailing separator, while the Path column below has none.
  EXPECT_EQ(list().findChild<QLineEdit*>("txtSongFolder")->text(), QString::fromStdString(dir.at("songs/")));
  EXPECT_EQ(column(SongListModel::FileName), QStringList({"a.txt", "b.txt", "c.TXT"}));
  EXPECT_EQ(column(SongListModel::Path),
            QStringList({QString::fromStdString(dir.at("songs")), QString::fromStdString(dir.at("songs")),
                         QString::fromStdString(dir.at("songs/deeper"))}));
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"Al", "Bea", "Cy"}));
  EXPECT_EQ(list().model().rowAt(1).value(SongListModel::Edition), "One");
  EXPECT_EQ(list().model().songFilePath(2), dir.at("songs/deeper/c.TXT"));
  // The status counts the rows, and the skipped link stays hidden when nothing was skipped.
  EXPECT_EQ(status(), "3 songs");
  EXPECT_FALSE(frame->statusBar()->findChild<QLabel*>("skippedLink")->isVisible());
}

TEST_F(SongListTest, HeaderClickSortsAscendingNaturallyAndAgainChangesNothing) {
  writeSong("songs/1.txt", "#ARTIST:Vol 10\r\n#TITLE:b");
  writeSong("songs/2.txt", "#ARTIST:beta\r\n#TITLE:a");
  writeSong("songs/3.txt", "#ARTIST:Vol 2\r\n#TITLE:c");
  writeSong("songs/4.txt", "#ARTIST:Alpha\r\n#TITLE:d");
  writeSong("songs/5.txt", "#ARTIST:alpha\r\n#TITLE:e");
  startIn(dir.at("songs"));
  clickHeader(SongListModel::Artist);
  EXPECT_EQ(list().model().sortColumn(), SongListModel::Artist);
  // Alpha and alpha compare equal when case is ignored, so they keep scan order (4.txt before
  // 5.txt); Vol 2 comes before Vol 10 because digit runs compare as numbers.
  const QStringList byArtist = {"Alpha", "alpha", "beta", "Vol 2", "Vol 10"};
  EXPECT_EQ(column(SongListModel::Artist), byArtist) << "case-insensitive, numbers natural, ties in scan order";
  // A second click on the same header keeps ascending order instead of reversing it.
  clickHeader(SongListModel::Artist);
  EXPECT_EQ(column(SongListModel::Artist), byArtist);
  clickHeader(SongListModel::Title);
  EXPECT_EQ(column(SongListModel::Title), QStringList({"a", "b", "c", "d", "e"}));
  clickHeader(SongListModel::FileName);
  EXPECT_EQ(column(SongListModel::FileName), QStringList({"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}));
  // The remaining columns hold equal or empty values; sorting by them must still set the sort
  // column and keep all five rows.
  for (int c : {SongListModel::Path, SongListModel::Genre, SongListModel::Edition}) {
    clickHeader(c);
    EXPECT_EQ(list().model().sortColumn(), c);
    EXPECT_EQ(column(SongListModel::FileName).size(), 5);
  }
}

TEST_F(SongListTest, BrowseStoresTheFolderWithASeparatorAndCancelChangesNothing) {
  writeSong("songs/a.txt", "#ARTIST:A");
  writeSong("other/b.txt", "#ARTIST:B");
  startIn(dir.at("other/"));
  // The picker returns this path without a trailing separator; the shown and stored folder gain
  // one.
  pickedFolder = QString::fromStdString(dir.at("songs"));
  QTest::mouseClick(list().findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
  waitForWork();
  EXPECT_EQ(pickerPrompt, "Select Song Folder:");
  EXPECT_EQ(list().findChild<QLineEdit*>("txtSongFolder")->text(), QString::fromStdString(dir.at("songs/")));
  EXPECT_EQ(setting("Folders", "LastSongFolder"), dir.at("songs/"));
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"A"}));

  // An empty pick is how the picker reports Cancel.
  pickedFolder.clear();
  // Rows checked before the cancelled Browse show that no rescan happened, since a rescan gives
  // unchecked rows.
  list().model().setAllChecked(true);
  list().browse();
  waitForWork();
  EXPECT_EQ(pickerCalls, 2);
  EXPECT_EQ(setting("Folders", "LastSongFolder"), dir.at("songs/"));
  ASSERT_EQ(list().model().rowCount(), 1);
  EXPECT_TRUE(list().model().rowAt(0).checked) << "a cancelled Browse must not rescan";
}

TEST_F(SongListTest, AFolderWhoseNameHoldsALineBreakIsScannedButNotRemembered) {
  // A folder name holding a CR LF line break followed by lines shaped like settings entries.
  const std::string folder = dir.makeFolder("new\r\n[Position]\r\nLeft=-49995000");
  writeSong(folder.substr(dir.path().size() + 1) + "/a.txt", "#ARTIST:Inside");
  start();
  // Snapshot of the settings file after start, to show that the refused save leaves it byte for
  // byte the same.
  const std::string before = test::readFile(iniPath);
  pickedFolder = QString::fromStdString(folder);
  list().browse();
  waitForWork();
  // The folder is still scanned; only storing it fails, with an error box.
  EXPECT_EQ(list().model().rowCount(), 1);
  ASSERT_NE(messageBox("errorMessage"), nullptr);
  EXPECT_TRUE(messageBox("errorMessage")->text().contains("cannot be remembered"));
  EXPECT_EQ(test::readFile(iniPath), before);
}

TEST_F(SongListTest, SelectAllThenANewFolderGivesUncheckedRows) {
  writeSong("songs/a.txt", "#ARTIST:A");
  writeSong("songs/b.txt", "#ARTIST:B");
  writeSong("other/c.txt", "#ARTIST:C");
  startIn(dir.at("songs/"));
  trigger("mnuSelectAll");
  EXPECT_TRUE(list().model().rowAt(0).checked && list().model().rowAt(1).checked);
  trigger("mnuDeselectAll");
  EXPECT_FALSE(list().model().rowAt(0).checked || list().model().rowAt(1).checked);
  trigger("mnuSelectAll");
  // After Select All, switching folders builds fresh rows, and those start unchecked.
  list().setSongFolder(dir.at("other/"));
  waitForWork();
  ASSERT_EQ(list().model().rowCount(), 1);
  EXPECT_FALSE(list().model().rowAt(0).checked);
}

TEST_F(SongListTest, RightButtonPopsUpTheEditMenu) {
  writeSong("songs/a.txt", "#ARTIST:A");
  startIn(dir.at("songs/"));
  // A right click on a point inside the first row pops up the edit menu.
  QTest::mouseClick(view().viewport(), Qt::RightButton, {}, QPoint(20, 5));
  auto* menu = list().findChild<QMenu*>("mnuEdit");
  EXPECT_TRUE(menu->isVisible());
  menu->close();
}

TEST_F(SongListTest, ValidationReportsCheckedSongsInListOrder) {
  // a.txt has every media file it names; b.txt names an MP3 that is absent; c.txt and d.txt name
  // none.
  writeSong("songs/a.txt",
            "#ARTIST:Al\r\n#TITLE:One\r\n#MP3:a.mp3\r\n#COVER:a.jpg\r\n#BACKGROUND:bg.jpg\r\n#VIDEO:v.mp4");
  writeSong("songs/b.txt", "#ARTIST:Bea\r\n#TITLE:Two\r\n#MP3:b.mp3");
  writeSong("songs/c.txt", "#ARTIST:Cy\r\n#TITLE:Three");
  writeSong("songs/d.txt", "#ARTIST:Di\r\n#TITLE:Four");
  for (const char* media : {"songs/a.mp3", "songs/a.jpg", "songs/bg.jpg", "songs/v.mp4"}) dir.write(media, "x");
  startIn(dir.at("songs/"));

  // With nothing checked, validation writes no report and leaves the response window hidden.
  trigger("mnuValidateTags");
  EXPECT_EQ(frame->response()->reportText(), "");
  EXPECT_FALSE(frame->response()->isVisible()) << "no checked row: the report stays hidden";

  // Checked out of order (3, 0, 1) to show that the report follows list order a, b, d; each block
  // starts with a blank line and missing tags are framed by ===.
  check(3);
  check(0);
  check(1);
  trigger("mnuValidateTags");
  EXPECT_TRUE(frame->response()->isVisible());
  EXPECT_EQ(frame->response()->reportText().toStdString(),
            "\n#ARTIST: Al\n#TITLE: One\n#MP3: Exists\n#COVER: Exists\n#BACKGROUND: Exists\n#VIDEO: Exists\n"
            "\n#ARTIST: Bea\n#TITLE: Two\n=== #MP3: Missing ===\n=== #COVER: Missing ===\n"
            "=== #BACKGROUND: Missing ===\n=== #VIDEO: Missing ===\n"
            "\n#ARTIST: Di\n#TITLE: Four\n=== #MP3: Missing ===\n=== #COVER: Missing ===\n"
            "=== #BACKGROUND: Missing ===\n=== #VIDEO: Missing ===\n");

  // Every run starts from an empty report.
  trigger("mnuDeselectAll");
  // Only c is checked now, so a single #ARTIST in the report shows the earlier blocks were
  // cleared.
  check(2);
  trigger("mnuValidateTags");
  EXPECT_EQ(frame->response()->reportText().count("#ARTIST"), 1);
}

TEST_F(SongListTest, ValidationGoesOnAfterASongFailsAndNamesTheFailures) {
  writeSong("songs/a.txt", "#ARTIST:Al\r\n#TITLE:One");
  const std::string locked = writeSong("songs/b.txt", "#ARTIST:Bea\r\n#TITLE:Two");
  writeSong("songs/c.txt", "#ARTIST:Cy\r\n#TITLE:Three");
  startIn(dir.at("songs/"));
  trigger("mnuSelectAll");
  ::chmod(locked.c_str(), 0);
  {
    // Without root rights for this block, the file with mode 0 cannot be read during validation.
    test::Unprivileged nobody;
    trigger("mnuValidateTags");
  }
  const QString report = frame->response()->reportText();
  // The unreadable b.txt is left out while a and c are both reported, and the error box names it
  // in its informative text.
  EXPECT_TRUE(report.contains("#ARTIST: Al") && report.contains("#ARTIST: Cy")) << report.toStdString();
  EXPECT_FALSE(report.contains("Bea"));
  ASSERT_NE(messageBox("errorMessage"), nullptr);
  EXPECT_TRUE(messageBox("errorMessage")->informativeText().contains("b.txt"));
}

TEST_F(SongListTest, DoubleClickOpensTheSelectedRowWhereverItLands) {
  writeSong("songs/a.txt", "#ARTIST:A");
  writeSong("songs/b.txt", "#ARTIST:B");
  startIn(dir.at("songs/"));
  const QRect second = view().visualRect(list().model().index(1, 0));
  // A single click first selects b, so the double click opens b.
  QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, second.center());
  frmTxtViewer& viewer = *frame->txtViewer();
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.windowTitle(), "TxtView : b.txt");
  EXPECT_EQ(viewer.loadedFilePath(), dir.at("songs/b.txt"));
  // The written tags lack the lyrics line, so writeSong adds one to each song, and the viewer
  // shows the whole file.
  EXPECT_EQ(viewer.findChild<QPlainTextEdit*>("txtBox")->toPlainText(), "#ARTIST:B\nLyrics line one\n");

  view().selectionModel()->select(list().model().index(0, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // A double click near the bottom of the viewport, below both rows, opens the selected row a.
  QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, QPoint(20, view().viewport()->height() - 5));
  EXPECT_EQ(viewer.windowTitle(), "TxtView : a.txt") << "below the last row, the selected row opens";
}

TEST_F(SongListTest, ResizeLaysOutTheControlsAndStoresTheWidthInTheNormalState) {
  // No folder, so the list is empty and only layout is checked.
  startIn("");
  // Sizes are given in twips and converted, because the layout margins are in twips.
  list().resize(toPixels(6000), toPixels(5000));
  const float width = list().widthTwips();
  // The tree view is 105 twips narrower than the window, the folder field 1115 narrower, and
  // Browse starts 1095 from the right edge; at 6000 twips those give 5895, 4885 and 4905.
  EXPECT_NEAR(toTwips(list().findChild<QTreeView*>("FileList1")->width()), width - 105, kOnePixel);
  EXPECT_NEAR(toTwips(list().findChild<QLineEdit*>("txtSongFolder")->width()), width - 1115, kOnePixel);
  EXPECT_NEAR(toTwips(list().findChild<QPushButton*>("btnBrowse")->x()), width - 1095, kOnePixel);
  // Its bottom edge stays inside the window where the title bar is taller
  // than the 700 twips left for it.
  const QTreeView& fileList1 = *list().findChild<QTreeView*>("FileList1");
  EXPECT_NEAR(toTwips(fileList1.height()),
              std::min(list().heightTwips() - 700, toTwips(list().contentsRect().height() - fileList1.y())), kOnePixel);
  // The width is stored in the single-precision text form the settings file holds.
  EXPECT_EQ(setting("Position", "FileWidth"), formatSingle(width));

  // Once the frame is maximised, a resize leaves the stored normal width alone.
  frame->showMaximized();
  QApplication::processEvents();
  list().resize(toPixels(7000), toPixels(5000));
  EXPECT_EQ(setting("Position", "FileWidth"), formatSingle(width)) << "maximised: nothing is written";
}

TEST_F(SongListTest, UnreadableItemsAreSkippedAndShownInTheStatusBar) {
  writeSong("songs/a.txt", "#ARTIST:A");
  const std::string hidden = dir.makeFolder("songs/hidden");
  writeSong("songs/hidden/b.txt", "#ARTIST:B");
  ::chmod(hidden.c_str(), 0);
  // Written directly rather than through startIn so that start can run inside the unprivileged
  // block.
  WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
  {
    test::Unprivileged nobody;
    // Started without root rights, so the folder with mode 0 cannot be listed and becomes a
    // skipped item.
    start();
  }
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"A"}));
  ASSERT_EQ(list().skippedItems().size(), 1u);
  EXPECT_EQ(list().skippedItems()[0].path, hidden);
  auto* link = frame->statusBar()->findChild<QLabel*>("skippedLink");
  EXPECT_TRUE(link->isVisible());
  EXPECT_TRUE(link->text().contains("1 skipped"));
  // Activating the link opens the skipped-items box, whose details name the folder's path.
  emit link->linkActivated("skipped");
  ASSERT_NE(messageBox("skippedItems"), nullptr);
  EXPECT_TRUE(messageBox("skippedItems")->detailedText().contains(QString::fromStdString(hidden)));
}

TEST_F(SongListTest, MissingFolderIsReportedAndTheListStaysUsable) {
  // A folder that does not exist: the error names it, and a later setSongFolder still scans
  // normally.
  startIn(dir.at("nowhere/"));
  ASSERT_NE(messageBox("errorMessage"), nullptr);
  EXPECT_TRUE(messageBox("errorMessage")->informativeText().contains("nowhere"));
  writeSong("songs/a.txt", "#ARTIST:A");
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  EXPECT_EQ(list().model().rowCount(), 1);
}

TEST_F(SongListTest, F5ShowsWhatChangedAndKeepsTheChecksTheCurrentRowAndTheFilter) {
  for (const char* name : {"a", "b", "c", "d"})
    writeSong("songs/" + std::string(name) + ".txt", "#ARTIST:Band " + std::string(name));
  writeSong("songs/other.txt", "#ARTIST:Other");
  startIn(dir.at("songs/"));
  // Checks b (row 1) and other (row 4); the filter will hide other.
  check(1);
  check(4);
  QTest::keyClicks(frame->findChild<QLineEdit*>("txtFilter"), "band");
  // Makes c current; it is row 2 among the four rows that match "band".
  view().setCurrentIndex(view().model()->index(2, SongListModel::Artist));
  // On disk c is edited, a removed and e added before F5 rescans.
  writeSong("songs/c.txt", "#ARTIST:Band c, edited");
  std::filesystem::remove(dir.at("songs/a.txt"));
  writeSong("songs/e.txt", "#ARTIST:Band e");
  QTest::keyClick(&view(), Qt::Key_F5);
  waitForWork();
  // The filtered list is now b, c, d, e, and c stays current though it moved from row 2 to row 1
  // because a left.
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"Band b", "Band c, edited", "Band d", "Band e"}));
  EXPECT_EQ(view().currentIndex().row(), 1);
  // Four of the five songs are shown, and one of the shown rows (b) is checked; the checked other
  // is hidden by the filter.
  EXPECT_EQ(status(), QString::fromUtf8("4 of 5 songs \u00B7 1 checked"));
  frame->findChild<QLineEdit*>("txtFilter")->clear();
  EXPECT_EQ(list().model().checkedCount(), 2) << "the hidden row's check stays too";
}

TEST_F(SongListTest, AnIndexThatCannotBeUsedIsToldOnceAndTheSongsAreReadFromTheirFiles) {
  writeSong("songs/a.txt", "#ARTIST:A");
  dir.write("unusable", "");
  ::setenv("XDG_CACHE_HOME", dir.at("unusable").c_str(), 1);  // a file: no index can be made below it
  startIn(dir.at("songs/"));
  // The error comes once, at start; a rescan must not raise it again, and songs are still read
  // from their files.
  ASSERT_EQ(messageBoxCount("errorMessage"), 1);
  EXPECT_EQ(messageBox("errorMessage")->text(),
            "The song index cannot be used, so the songs are read from their files.");
  trigger("mnuRescan");
  EXPECT_EQ(messageBoxCount("errorMessage"), 1);
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"A"}));
}

class ScanInterruptionTest : public SongListTest {
 protected:
  void SetUp() override {
    // Thirty songs give the big folder's scan enough steps to be interrupted at its first yield.
    for (int i = 0; i < 30; ++i) writeSong("big/" + std::to_string(100 + i) + ".txt", "#ARTIST:Big");
    writeSong("small/s.txt", "#ARTIST:Small");
    start();
  }
  // Runs action from inside the scan of the big folder, at its first yield.
  void duringScan(std::function<void()> action) {
    list().setSongFolder(dir.at("big/"));
    // A zero-delay timer fires the next time the event loop turns, so the action runs while the
    // scan is under way.
    QTimer::singleShot(0, frame.get(), std::move(action));
    // Returns only after all work has ended, both the interrupted scan and anything the action
    // started.
    waitForWork();
  }
};

TEST_F(ScanInterruptionTest, NewFolderSupersedesTheRunningScan) {
  // At every yield, no more readers are alive than one scan has: the
  // superseded scan's have stopped before the next scan begins.
  int mostReaders = 0;
  // A zero-interval timer samples the live read-ahead worker count each time the event loop turns.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout,
                   [&] { mostReaders = std::max(mostReaders, ReadAheadPool::liveWorkers()); });
  watch.start(0);
  duringScan([this] { list().setSongFolder(dir.at("small/")); });
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"Small"}));
  EXPECT_FALSE(list().isScanning());
  EXPECT_EQ(status(), "1 song");
  // The peak stays within one scan's worker count, and no worker is left alive afterwards.
  EXPECT_LE(mostReaders, test::kTestReadAhead.workers);
  EXPECT_EQ(ReadAheadPool::liveWorkers(), 0);
}

TEST_F(ScanInterruptionTest, ClosingTheWindowStopsTheScan) {
  duringScan([this] { list().close(); });
  // Workers are gone once the scan returns; the list window is removed after processEvents, while
  // the main frame stays shown.
  EXPECT_EQ(ReadAheadPool::liveWorkers(), 0);
  QApplication::processEvents();
  EXPECT_EQ(frame->existingFileList(), nullptr);
  EXPECT_TRUE(frame->isVisible());
}

TEST_F(ScanInterruptionTest, ExitStopsTheScan) {
  duringScan([this] { frame->ExitProgram(); });
  EXPECT_FALSE(frame->isVisible());
  // The scan stopped before listing all thirty songs of the big folder.
  EXPECT_LT(list().model().songCount(), 30);
}

TEST_F(SongListTest, AnEmptyLibraryShowsTheWayToTheSongFolderAndTheKeysGoToTheList) {
  // Both an unset folder and an existing empty folder show the hint and give the tree view focus.
  for (const std::string& folder : {std::string(), dir.makeFolder("empty") + "/"}) {
    startIn(folder);
    auto* hint = list().findChild<QWidget*>("emptyLibraryHint");
    EXPECT_TRUE(hint->isVisible()) << "folder '" << folder << "'";
    EXPECT_EQ(hint->findChild<QLabel*>()->text(), "No songs yet. Choose your song folder\u2026");
    EXPECT_EQ(frame->focusWidget(), &view());
  }
  writeSong("songs/a.txt", "#ARTIST:A");
  pickedFolder = QString::fromStdString(dir.at("songs"));
  // The hint's button opens the same folder picker as Browse, and after the scan the hint is
  // hidden.
  QTest::mouseClick(list().findChild<QPushButton*>("btnChooseSongFolder"), Qt::LeftButton);
  waitForWork();
  EXPECT_EQ(pickerCalls, 1);
  EXPECT_EQ(list().model().rowCount(), 1);
  EXPECT_FALSE(list().findChild<QWidget*>("emptyLibraryHint")->isVisible());
}

}  // namespace
}  // namespace melvo
