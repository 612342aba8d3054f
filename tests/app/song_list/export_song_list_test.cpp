/*
 * Checks the song list export through the frame's ExportSongList action. The file name and type
 * come from the fixture's save dialog hook, and the written file is compared with exact documents
 * or searched for expected pieces. Cases: the empty list, artist ordering independent of the
 * list's sort and visibility, a closed list that must rescan first, cancelling, a stopped worker,
 * replacing an earlier file, a failing write, the dialog's type list, and the CSV, JSON and PDF
 * formats.
 */
#include "app/song_list/export_song_list.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "core/settings/ini_file.h"
#include "support/unprivileged.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// The export of a list with no songs: a UTF-8 byte order mark, CRLF after the first lines, and a
// header row over an empty tbody.
const std::string kEmptyDocument =
    "\xEF\xBB\xBF<html>\r\n"
    "<title>My Song List - Melvo Studio</title>\r\n"
    "<body><table border=1 cellspacing=0><thead><tr>\r\n"
    "<th>[ Artist ]</th><th>[ Song ]</th><th>[ Genre ]</th><th>[ Edition ]</th></tr></thead><tbody>"
    "</tbody></table></body></html>";

// The three songs below in artist order: Aster, Renée, Tom & Jerry. & in a value becomes &amp;,
// and a missing genre or edition leaves the cell "&nbsp;&nbsp;". Renée is in UTF-8, and the
// literal is split after \xA9 so the following e is not read as part of the hex escape.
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
  // No start() here; each test starts the frame itself, some with songs written first.
  void SetUp() override {
    target = dir.makeFolder("out") + "/MySongList.html";
    savedFileName = QString::fromStdString(target);
  }

  // Three songs whose title order differs from their artist order.
  void startWithSongs() {
    writeSong("songs/a.txt", "#ARTIST:Tom & Jerry\r\n#TITLE:Alpha\r\n#GENRE:Cartoon\r\n#EDITION:Gold");
    // b.txt sits in a subfolder, and its artist holds the single byte \xE9, which the expected
    // page shows as UTF-8. The literal is split for the same escape reason as above.
    writeSong("songs/sub/b.txt",
              "#TITLE:Zulu\r\n#ARTIST:Ren\xE9"
              "e");
    writeSong("songs/c.txt", "#ARTIST:Aster\r\n#TITLE:Middle\r\n#GENRE:Pop\r\n#EDITION:[Vol 1]");
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    start();
    ASSERT_EQ(list().model().rowCount(), 3);
  }

  void exportList() {
    frame->findChild<QAction*>("ExportSongList")->trigger();
    waitForWork();
  }

  std::string target;
};

TEST_F(ExportTest, AnEmptyListWritesTheBareDocumentWhereTheSaveAsDialogSays) {
  start();
  QString title, fileName;
  // Replaces the save dialog with a hook that records the title and suggested name and answers
  // with savedFileName.
  frame->services().saveFileName = [&](QWidget*, const QString& t, const QString& name, const QString&, QString*) {
    title = t;
    fileName = name;
    return savedFileName;
  };
  exportList();
  EXPECT_EQ(title, "Save As...");
  EXPECT_EQ(fileName, QDir::home().filePath("MySongList.html")) << "without a song folder, in the home folder";
  EXPECT_EQ(readFile(target), kEmptyDocument);
  EXPECT_EQ(messageBox("errorMessage"), nullptr);
}

TEST_F(ExportTest, EveryRowComesInArtistOrderAndTheListKeepsItsOwnOrder) {
  startWithSongs();
  SongListModel& model = list().model();
  // Under title order Tom & Jerry's Alpha is row 0, and row 1 gets checked. The assertions at the
  // end show the export changed neither sorting nor check marks.
  model.setSortColumn(SongListModel::Title);
  model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
  frame->findChild<QAction*>("ShowSongFileList")->trigger();
  ASSERT_FALSE(list().isVisible()) << "a hidden list is exported too";
  exportList();
  EXPECT_EQ(readFile(target), kThreeSongs);
  EXPECT_EQ(model.sortColumn(), SongListModel::Title);
  EXPECT_EQ(model.rowAt(0).value(SongListModel::Artist), "Tom & Jerry");
  EXPECT_TRUE(model.rowAt(1).checked);
}

TEST_F(ExportTest, WithTheSongListClosedTheExportWaitsForItsNewScan) {
  startWithSongs();
  list().close();
  settle();
  // With no list open, the export has to wait for the scan of a new one; the extra waits let that
  // scan and the export both finish.
  exportList();
  waitForWork();
  settle();
  EXPECT_EQ(readFile(target), kThreeSongs);
}

TEST_F(ExportTest, CancellingTheDialogWritesNothing) {
  startWithSongs();
  list().model().setSortColumn(SongListModel::Genre);
  // An empty name is how the hook answers a cancelled dialog.
  savedFileName.clear();
  exportList();
  EXPECT_TRUE(fs::is_empty(dir.at("out")));
  EXPECT_EQ(messageBox("errorMessage"), nullptr);
  EXPECT_EQ(list().model().sortColumn(), SongListModel::Genre);
}

// The export is written on a worker from a copy of the rows; a stopped one
// writes nothing, and the list's later changes do not reach it.
TEST_F(ExportTest, AStoppedExportLeavesNoFileAndACopyOfTheRowsIsWritten) {
  startWithSongs();
  const std::optional<SongListExport> request =
      ExportSongListToHtml(frame.get(), frame->services(), list().shownList());
  ASSERT_TRUE(request);
  // A stop callback answering true stops the write, so it returns false and out stays empty.
  EXPECT_FALSE(writeSongListExport(*request, [] { return true; }));
  EXPECT_TRUE(fs::is_empty(dir.at("out")));
  // Clearing the list after the request was made does not reach it; the same request still writes
  // all three rows.
  list().model().clear();
  EXPECT_TRUE(writeSongListExport(*request, [] { return false; }));
  EXPECT_EQ(readFile(target), kThreeSongs);
}

TEST_F(ExportTest, EachExportReplacesTheFileBeforeIt) {
  // The old file holds the page twice, so an export that appended or wrote over only its start
  // would leave extra bytes.
  dir.write("out/MySongList.html", kThreeSongs + kThreeSongs);
  startWithSongs();
  exportList();
  EXPECT_EQ(readFile(target), kThreeSongs);
  // An empty folder rescans to no songs, and the same file then holds the bare document.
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
  // r-x for everyone, so the unprivileged user cannot create a file there.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  savedFileName = QString::fromStdString(locked + "/MySongList.html");
  {
    test::Unprivileged nobody;
    exportList();
  }
  QMessageBox* box = messageBox("errorMessage");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains(savedFileName)) << box->text().toStdString();
  EXPECT_FALSE(box->informativeText().isEmpty());
  EXPECT_TRUE(fs::is_empty(locked));

  // After the box is answered, an export to a writable target works as usual.
  answer("errorMessage", QMessageBox::Ok);
  savedFileName = QString::fromStdString(target);
  exportList();
  EXPECT_EQ(readFile(target), kThreeSongs);
}

TEST_F(ExportTest, TheDialogOffersTheFourTypesHtmlFirst) {
  start();
  QString filter;
  // The hook records the filter string and returns an empty name, so the export goes no further.
  frame->services().saveFileName = [&](QWidget*, const QString&, const QString&, const QString& f, QString*) {
    filter = f;
    return QString();
  };
  exportList();
  // The real dialog, with the options the program opens it with.
  QFileDialog dialog(frame.get());
  // HideNameFilterDetails makes the combo show each type's name without its patterns. The first
  // type is selected, so its patterns become the file model's filters.
  dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(filter);
  const auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  QStringList shown;
  for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
  EXPECT_EQ(shown, QStringList({"HTML song list", "CSV table", "JSON data", "PDF song book"}));
  EXPECT_EQ(dialog.findChild<QFileSystemModel*>()->nameFilters(), QStringList({"*.html", "*.htm"}));
}

// The type chosen, or the extension typed, decides the format; every one
// writes the rows the filter shows, in artist order.
TEST_F(ExportTest, CsvJsonAndPdfSongBookOfTheShownRows) {
  startWithSongs();
  writeSong("songs/d.txt", "#ARTIST:Dora\r\n#TITLE:Quote \"Me\", Twice\r\n#LANGUAGE:German\r\n#YEAR:1985");
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  // The filter leaves out Tom & Jerry, whose genre is Cartoon, leaving Aster, Dora and Renée.
  frame->findChild<QLineEdit*>("txtFilter")->setText(QStringLiteral("-cartoon"));
  // No extension is given, so the chosen CSV type adds .csv.
  savedFileName = QString::fromStdString(dir.at("out/list"));
  savedType = QStringLiteral("CSV table (*.csv)");
  exportList();
  // A header row comes first, then rows in artist order, all with CRLF ends. Path is the song's
  // folder, and Dora's title is quoted with its inner quotes doubled because it holds a comma and
  // quotes.
  EXPECT_EQ(readFile(dir.at("out/list.csv")),
            "FileName,Path,Artist,Title,Genre,Edition\r\n"
            "c.txt," +
                dir.at("songs") +
                ",Aster,Middle,Pop,[Vol 1]\r\n"
                "d.txt," +
                dir.at("songs") +
                ",Dora,\"Quote \"\"Me\"\", Twice\",,\r\n"
                "b.txt," +
                dir.at("songs/sub") + ",Ren\u00E9e,Zulu,,\r\n");

  // savedType still names CSV, but the .json extension decides the format here.
  savedFileName = QString::fromStdString(dir.at("out/list.json"));
  exportList();
  const std::string json = readFile(dir.at("out/list.json"));
  EXPECT_NE(json.find("{\"fileName\": \"d.txt\", \"path\": \"" + dir.at("songs") +
                      "\", \"artist\": \"Dora\", \"title\": \"Quote \\\"Me\\\", Twice\", \"genre\": \"\", "
                      "\"edition\": \"\", \"language\": \"German\", \"year\": \"1985\", \"bpm\": \"\", "
                      "\"creator\": \"\", \"version\": \"\", \"encoding\": \"UTF-8\""),
            std::string::npos)
      << json;
  // Renée's entry is last, so it closes the array with no comma after it.
  EXPECT_NE(json.find("\"fullPath\": \"" + dir.at("songs/sub/b.txt") + "\"}\n]\n"), std::string::npos) << json;
  EXPECT_EQ(json.find("Cartoon"), std::string::npos) << "the filter applies";

  // A cell a spreadsheet would run is written as text, and values go whole.
  const std::string title(5003, 't');
  // Building the string with length 3 keeps the NUL byte inside the genre.
  writeSong("songs/e.txt", "#ARTIST:=cmd|' /C calc'!A0\r\n#TITLE:" + title + "\r\n#GENRE:" + std::string("x\0y", 3));
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  savedFileName = QString::fromStdString(dir.at("out/list.csv"));
  exportList();
  // The artist starting with = gets a leading apostrophe, the 5003-character title is not cut, and
  // the genre's NUL comes out as U+FFFD.
  EXPECT_NE(readFile(dir.at("out/list.csv"))
                .find("e.txt," + dir.at("songs") + ",'=cmd|' /C calc'!A0," + title + ",x\uFFFDy,\r\n"),
            std::string::npos);
  savedFileName = QString::fromStdString(dir.at("out/list.json"));
  exportList();
  EXPECT_NE(readFile(dir.at("out/list.json")).find("\"title\": \"" + title + "\""), std::string::npos);

  savedFileName = QString::fromStdString(dir.at("out/book.pdf"));
  exportList();
  const std::string pdf = readFile(dir.at("out/book.pdf"));
  ASSERT_TRUE(pdf.starts_with("%PDF"));
  // Without pdftotext only the PDF header is checked before the test is skipped.
  if (std::system("command -v pdftotext > /dev/null") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  ASSERT_EQ(std::system(("pdftotext -layout " + dir.at("out/book.pdf") + " " + dir.at("out/book.txt")).c_str()), 0);
  const std::string text = readFile(dir.at("out/book.txt"));
  // "4 songs" counts Aster, Dora, Renée and the e.txt song; "\f" is the form feed pdftotext writes
  // between pages.
  for (const char* seen : {"songs", "Song book", "4 songs", "\f", "Aster", "Middle", "Dora",
                           "Quote \"Me\", Twice (German, 1985)", "Ren\u00E9e", "Zulu"}) {
    EXPECT_NE(text.find(seen), std::string::npos) << seen << " in\n" << text;
  }
  EXPECT_LT(text.find("A\nAster"), text.find("D\nDora")) << "letter headings in order";
}

}  // namespace
}  // namespace melvo
