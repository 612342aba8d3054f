/*
 * Drives the main window's ExportSongList action and checks the HTML file it writes. The file has
 * a UTF-8 byte-order mark, CRLF-separated header lines, and one row per song sorted by artist,
 * with HTML-escaped values padded by &nbsp;. savedFileName holds the name the save dialog answers
 * with, so tests steer the target, and clearing it acts as a cancel. The export must leave the
 * list's sort order and checked rows as they were, replace any older file, and show write failures
 * in a message box after which the program keeps working.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <filesystem>
#include <iterator>

#include "settings/ini_file.h"
#include "support/unprivileged.h"
#include "support/window_fixture.h"
#include "ui/frm_file_list.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// The document with no songs: the header row is followed directly by the closing tags.
const std::string kEmptyDocument =
    "\xEF\xBB\xBF<html>\r\n"
    "<title>My Song List - Melvo Studio</title>\r\n"
    "<body><table border=1 cellspacing=0><thead><tr>\r\n"
    "<th>[ Artist ]</th><th>[ Song ]</th><th>[ Genre ]</th><th>[ Edition ]</th></tr></thead><tbody>"
    "</tbody></table></body></html>";

// Rows in artist order. The Windows-1252 artist of b.txt appears as UTF-8, & becomes &amp;, and a
// missing genre or edition gives an empty cell.
const std::string kThreeSongs =
    "\xEF\xBB\xBF<html>\r\n"
    "<title>My Song List - Melvo Studio</title>\r\n"
    "<body><table border=1 cellspacing=0><thead><tr>\r\n"
    "<th>[ Artist ]</th><th>[ Song ]</th><th>[ Genre ]</th><th>[ Edition ]</th></tr></thead><tbody>"
    "<tr><td>&nbsp;Aster&nbsp;</td><td>&nbsp;Middle&nbsp;</td><td>&nbsp;Pop&nbsp;</td><td>&nbsp;[Vol "
    "1]&nbsp;</td></tr>\r\n"
    "<tr><td>&nbsp;Ren\xC3\xA9"
    "e&nbsp;</td><td>&nbsp;Zulu&nbsp;</td><td>&nbsp;&nbsp;</td><td>&nbsp;&nbsp;</td></tr>\r\n"
    "<tr><td>&nbsp;Tom &amp; Jerry&nbsp;</td><td>&nbsp;Alpha&nbsp;</td><td>&nbsp;Cartoon&nbsp;</td>"
    "<td>&nbsp;Gold&nbsp;</td></tr>\r\n"
    "</tbody></table></body></html>";

class ExportTest : public test::WindowTest {
 protected:
  // Each test exports to out/MySongList.html unless it changes savedFileName.
  void SetUp() override {
    target = dir.makeFolder("out") + "/MySongList.html";
    savedFileName = QString::fromStdString(target);
  }

  // Three songs whose title order differs from their artist order.
  void startWithSongs() {
    // b.txt sits in a subfolder, is Windows-1252 encoded and has no genre or edition, so the
    // export has to include subfolder songs, decode them and leave those cells empty.
    writeSong("songs/a.txt", "#ARTIST:Tom & Jerry\r\n#TITLE:Alpha\r\n#GENRE:Cartoon\r\n#EDITION:Gold");
    writeSong("songs/sub/b.txt",
              "#TITLE:Zulu\r\n#ARTIST:Ren\xE9"
              "e");
    writeSong("songs/c.txt", "#ARTIST:Aster\r\n#TITLE:Middle\r\n#GENRE:Pop\r\n#EDITION:[Vol 1]");
    // The song folder is stored in the ini file before start() so the list scans it on startup.
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    start();
    ASSERT_EQ(list().model().rowCount(), 3);
  }

  void exportList() {
    frame->findChild<QAction*>("ExportSongList")->trigger();
    // Lets queued events run so the export has finished before the file is read.
    QApplication::processEvents();
  }

  std::string target;
};

TEST_F(ExportTest, AnEmptyListWritesTheBareDocumentWhereTheSaveAsDialogSays) {
  start();
  QString title, fileName;
  // Captures the title and proposed name the dialog service receives while still answering with
  // the target.
  frame->services().saveFileName = [&](QWidget*, const QString& t, const QString& name, const QString&) {
    title = t;
    fileName = name;
    return savedFileName;
  };
  exportList();
  EXPECT_EQ(title, "Save As...");
  EXPECT_EQ(fileName, "MySongList.html");
  EXPECT_EQ(readFile(target), kEmptyDocument);
  EXPECT_EQ(messageBox("errorMessage"), nullptr);
}

TEST_F(ExportTest, EveryRowComesInArtistOrderAndTheListKeepsItsOwnOrder) {
  startWithSongs();
  SongListModel& model = list().model();
  // Sorting by title, checking the second row and hiding the list set up state that the export
  // must neither need nor change.
  model.setSortColumn(SongListModel::Title);
  model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
  frame->findChild<QAction*>("ShowSongFileList")->trigger();
  ASSERT_FALSE(list().isVisible()) << "a hidden list is exported too";
  exportList();
  EXPECT_EQ(readFile(target), kThreeSongs);
  EXPECT_EQ(model.sortColumn(), SongListModel::Title);
  // Title order puts Alpha first, so Tom & Jerry still leads the list after the export.
  EXPECT_EQ(model.rowAt(0).values[SongListModel::Artist], "Tom & Jerry");
  EXPECT_TRUE(model.rowAt(1).checked);
}

TEST_F(ExportTest, WithTheSongListClosedTheExportWaitsForItsNewScan) {
  startWithSongs();
  // With the list closed, the export has to wait for a new scan, and waitForWork and settle let it
  // finish before the file is checked.
  list().close();
  settle();
  exportList();
  waitForWork();
  settle();
  EXPECT_EQ(readFile(target), kThreeSongs);
}

TEST_F(ExportTest, CancellingTheDialogWritesNothing) {
  startWithSongs();
  list().model().setSortColumn(SongListModel::Genre);
  // An empty name is what a cancelled dialog gives back, so nothing is written, no error shows,
  // and the Genre sort set just before survives.
  savedFileName.clear();
  exportList();
  EXPECT_TRUE(fs::is_empty(dir.at("out")));
  EXPECT_EQ(messageBox("errorMessage"), nullptr);
  EXPECT_EQ(list().model().sortColumn(), SongListModel::Genre);
}

TEST_F(ExportTest, EachExportReplacesTheFileBeforeIt) {
  // A longer older file must be replaced completely, not partly overwritten.
  dir.write("out/MySongList.html", kThreeSongs + kThreeSongs);
  startWithSongs();
  exportList();
  EXPECT_EQ(readFile(target), kThreeSongs);
  // Pointing the list at an empty folder and waiting for its scan makes the next export the bare
  // document.
  list().setSongFolder(dir.makeFolder("empty") + "/");
  waitForWork();
  exportList();
  EXPECT_EQ(readFile(target), kEmptyDocument);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.at("out")), fs::directory_iterator()), 1)
      << "no temporary file is left beside it";
}

TEST_F(ExportTest, AFailureToWriteIsShownAndTheProgramStaysUsable) {
  startWithSongs();
  const std::string locked = dir.makeFolder("locked");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  savedFileName = QString::fromStdString(locked + "/MySongList.html");
  {
    // Runs without root, which would otherwise write into the read-only folder anyway.
    test::Unprivileged nobody;
    exportList();
  }
  QMessageBox* box = messageBox("errorMessage");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains(savedFileName)) << box->text().toStdString();
  EXPECT_FALSE(box->informativeText().isEmpty());
  EXPECT_TRUE(fs::is_empty(locked));

  // Closing the box and exporting to a writable path shows the failure left the program working.
  answer("errorMessage", QMessageBox::Ok);
  savedFileName = QString::fromStdString(target);
  exportList();
  EXPECT_EQ(readFile(target), kThreeSongs);
}

TEST_F(ExportTest, TheFilterShowsAllFilesAndListsEveryFile) {
  start();
  QString filter;
  frame->services().saveFileName = [&](QWidget*, const QString&, const QString&, const QString& f) {
    filter = f;
    return QString();
  };
  exportList();
  // The real dialog, with the options the program opens it with.
  QFileDialog dialog(frame.get());
  // Only the dialog options are repeated here; the filter string is the one the export passed.
  dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(filter);
  const auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 1);
  EXPECT_EQ(types->itemText(0), "All Files (*.*)");
  // The single entry reads All Files (*.*), but its pattern is *, so names without a dot are
  // listed too.
  EXPECT_EQ(dialog.findChild<QFileSystemModel*>()->nameFilters(), QStringList("*")) << "files without a dot too";
}

}  // namespace
}  // namespace melvo
