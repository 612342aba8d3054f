/*
 * Tests the library check window opened with Ctrl+K from the song list. The fixture writes a small
 * library under songs/ in which most songs carry one or more kinds of problem, points the last
 * song folder setting at it and starts the main window. The tests press Ctrl+K and wait for the
 * check to finish. They compare the shown findings as (file name, problem id, tag, shown detail)
 * tuples, and also check the status line and the problem kind filter. Other tests fix all selected
 * findings, export the filtered findings as CSV, or open a song with Enter.
 */
#include "library/frm_library_check.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <set>
#include <tuple>

#include "library/findings_model.h"
#include "settings/ini_file.h"
#include "support/test_time.h"
#include "support/window_fixture.h"
#include "ui/frm_file_list.h"
#include "ui/frm_txt_viewer.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

using test::readFile;
using Seen = std::set<std::tuple<std::string, std::string, std::string, std::string>>;  // file, id, tag, detail

const std::string kFine = "#BPM:90\r\n#MP3:a.mp3\r\n";

// A small library with every kind of problem, checked from the song list
// with Ctrl+K.
class LibraryCheckTest : public test::WindowTest {
 protected:
  void SetUp() override {
    // This is the one song that must yield no finding, since its audio and cover both exist with
    // exactly these names.
    song("good/good.txt", "#TITLE:Good\r\n#ARTIST:Band\r\n" + kFine + "#COVER:good.jpg", {"a.mp3", "good.jpg"});
    // Both names match files on disk only when letter case is ignored, so each gives a media-case
    // finding whose detail is the name on disk. The fix keeps the spaces around the #MP3 value.
    song("case/case.txt", "#TITLE:Case\r\n#ARTIST:Band\r\n#BPM:100\r\n#MP3: Song.MP3 \r\n#COVER:art/Cover.jpg",
         {"song.mp3", "Art/cover.JPG"});
    // No media files are written here. gone.ogg is missing, ../x.mp4 leaves the song folder
    // (media-outside, not media-missing), and 123#0 is no valid BPM. No missing-#MP3 finding is
    // expected, since #AUDIO is given.
    song("missing/missing.txt", "#TITLE:Gone\r\n#ARTIST:Band\r\n#BPM:123#0\r\n#AUDIO:gone.ogg\r\n#VIDEO:../x.mp4", {});
    // These bytes are not valid UTF-8, so the check reports encoding-legacy with Windows-1252 as
    // detail, and the fix rewrites the file as UTF-8.
    song("latin/latin.txt", "#TITLE:Caf\xE9\r\n#ARTIST:Ren\xE9" "e\r\n" + kFine);
    // A UTF-8 byte-order mark and an #ENCODING tag give two separate findings, and the fix drops
    // both.
    song("bom/bom.txt", "\xEF\xBB\xBF#TITLE:Bom\r\n#ARTIST:Band\r\n#ENCODING:UTF8\r\n" + kFine);
    // The title is UTF-8 encoded twice. The detail shows it decoded once, and that is what the fix
    // stores.
    song("double/double.txt", "#TITLE:Caf\xC3\x83\xC2\xA9\r\n#ARTIST:Band\r\n" + kFine);
    // The header is valid UTF-8 but a lyric byte is not. This is reported as encoding-invalid, and
    // the fix leaves this file unchanged.
    song("mixed/mixed.txt", "#TITLE:Mixed\r\n#ARTIST:Band\r\n" + kFine + "\r\n: 0 1 2 caf\xE9");
    // The two songs differ only in letter case, spacing, one letter and tag order. Each is
    // reported as a duplicate with the other song's full path as detail.
    song("dup1/one.txt", "#TITLE:Same  Song\r\n#ARTIST:The Band\r\n" + kFine);
    song("dup2/two.txt", "#ARTIST:the band\r\n#TITLE:s\xC3\xA4me song\r\n" + kFine);
    // An empty #TITLE counts as missing. Together with no artist, BPM or MP3 this gives four
    // tag-missing findings, each with its tag as detail.
    song("tagless/tagless.txt", "#TITLE:\r\n", {});
    // The cover name and the file name spell the same letter in two different Unicode
    // normalization forms. This is reported as media-case with the name on disk.
    song("nfc/nfc.txt", "#TITLE:Nfc\r\n#ARTIST:Band\r\n" + kFine + "#COVER:Caf\xC3\xA9.jpg", {"a.mp3", "Cafe\xCC\x81.jpg"});
    // Setting the last song folder makes the song list load this library when the window starts.
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    start();
    // The window is made active so that the Ctrl+K key click reaches its shortcut.
    QApplication::setActiveWindow(frame.get());
  }

  // A song with the given header, a lyric line and its media files (a.mp3
  // unless others are named).
  void song(const std::string& relative, const std::string& header,
            const std::vector<std::string>& media = {"a.mp3"}) {
    // The header gets a line break and one lyric line, so a header that ends without CRLF still
    // ends its last tag.
    dir.write("songs/" + relative, header + "\r\n: 0 1 2 la\r\n");
    // Media files are written into the song's own folder, where its tags look for them.
    const std::string folder = std::filesystem::path(relative).parent_path().native();
    for (const std::string& file : media) dir.write("songs/" + folder + "/" + file, "");
  }

  // Sends Ctrl+K to the song list's tree view, finds the check window among the frame's children
  // by object name, and returns only once isChecking() turns false.
  frmLibraryCheck& checkWithCtrlK() {
    QTest::keyClick(list().findChild<QTreeView*>("FileList1"), Qt::Key_K, Qt::ControlModifier);
    frmLibraryCheck* check = frame->findChild<frmLibraryCheck*>("frmLibraryCheck");
    EXPECT_TRUE(check && waitUntil([&] { return !check->isChecking(); }));
    return *check;
  }

  // Only the rows the current filter shows are collected. Using the file name keeps the temporary
  // folder out of the comparison, and a set makes row order irrelevant.
  Seen seen(const frmLibraryCheck& check) {
    Seen rows;
    for (const FindingRow* row : check.findings().shownRows()) {
      rows.emplace(std::filesystem::path(row->path).filename().native(), problemId(row->finding.problem),
                   row->finding.tag, row->shownDetail());
    }
    return rows;
  }

  QString status(const frmLibraryCheck& check) { return check.findChild<QLabel*>("lblCheckStatus")->text(); }
};

TEST_F(LibraryCheckTest, EveryKindOfProblemIsFoundInTheShownSongs) {
  // gone.txt is listed and then deleted before the check, so the check meets a listed song it
  // cannot read.
  dir.write("songs/gone/gone.txt", "#TITLE:Gone\r\n");
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  std::filesystem::remove(dir.at("songs/gone/gone.txt"));
  frmLibraryCheck& check = checkWithCtrlK();
  const std::string dup1 = dir.at("songs/dup1/one.txt"), dup2 = dir.at("songs/dup2/two.txt");
  // There are 18 findings over 12 songs: 11 from SetUp plus gone.txt. Every song except good.txt
  // has at least one, hence 11 of 12.
  EXPECT_EQ(seen(check), (Seen{
                             {"case.txt", "media-case", "#MP3", "song.mp3"},
                             {"case.txt", "media-case", "#COVER", "Art/cover.JPG"},
                             {"missing.txt", "media-missing", "#AUDIO", "gone.ogg"},
                             {"missing.txt", "media-outside", "#VIDEO", "../x.mp4"},
                             {"missing.txt", "bpm-invalid", "#BPM", "123#0"},
                             {"latin.txt", "encoding-legacy", "", "Windows-1252"},
                             {"bom.txt", "encoding-bom", "", "byte-order mark"},
                             {"bom.txt", "encoding-tag", "#ENCODING", "UTF8"},
                             {"double.txt", "encoding-double", "", "#TITLE:Caf\u00E9"},
                             {"mixed.txt", "encoding-invalid", "", "1"},
                             {"nfc.txt", "media-case", "#COVER", "Cafe\u0301.jpg"},
                             {"one.txt", "duplicate", "", dup2},
                             {"two.txt", "duplicate", "", dup1},
                             {"tagless.txt", "tag-missing", "#TITLE", "#TITLE"},
                             {"tagless.txt", "tag-missing", "#ARTIST", "#ARTIST"},
                             {"tagless.txt", "tag-missing", "#BPM", "#BPM"},
                             {"tagless.txt", "tag-missing", "#MP3", "#MP3"},
                             {"gone.txt", "unreadable", "", "File not found \"" + dir.at("songs/gone/gone.txt") + "\""},
                         }));
  EXPECT_EQ(status(check), "18 problems in 11 of 12 songs");
  auto* kinds = check.findChild<QComboBox*>("cboProblemKind");
  EXPECT_EQ(kinds->itemText(0), "All problems (18)");
  // The 3 media-case findings are the two in case.txt and the one in nfc.txt.
  kinds->setCurrentIndex(kinds->findText("Media file differs in letter case (3)"));
  EXPECT_EQ(check.findChild<QTreeView*>("lvwFindings")->model()->rowCount(), 3);
}

TEST_F(LibraryCheckTest, FixSelectedMendsLetterCaseAndEncodingsAfterABackupAndTouchesNothingElse) {
  // This song has a byte-order mark that the fix would remove, but it also holds bytes that are
  // not UTF-8, so it must be refused.
  song("refused/refused.txt", "\xEF\xBB\xBF#TITLE:Refused\r\n#ARTIST:Band\r\n" + kFine + "caf\xE9");
  song("changed/changed.txt", "#TITLE:Changed\r\n#ARTIST:Band\r\n#ENCODING:cp1252\r\n" + kFine);
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  const std::string untouched = readFile(dir.at("songs/mixed/mixed.txt"));
  frmLibraryCheck& check = checkWithCtrlK();
  // The clock is fixed so that the backup file name, which ends in a suffix from localTime, is
  // known in advance.
  check.localTime = [] { return test::localTimeAt(); };
  // The file is rewritten after the check, so the fix must refuse it as changed on disk.
  dir.write("songs/changed/changed.txt", "#TITLE:Changed on disk\r\n");
  check.findChild<QTreeView*>("lvwFindings")->selectAll();
  check.findChild<QAction*>("mnuFixSelected")->trigger();
  ASSERT_NE(messageBox("fixSongsQuestion"), nullptr);
  // The 7 songs are case, latin, bom, double, nfc, refused and changed. The mixed, missing,
  // duplicate and tagless findings are not counted.
  EXPECT_EQ(messageBox("fixSongsQuestion")->text(), "Fix 7 songs? A backup of each is kept beside it.");
  answer("fixSongsQuestion", QMessageBox::Yes);
  ASSERT_TRUE(waitUntil([&] { return !check.isFixing(); }));

  // Each media name takes the spelling found on disk, and the spaces around the #MP3 value are
  // kept.
  EXPECT_EQ(readFile(dir.at("songs/case/case.txt")),
            "#TITLE:Case\r\n#ARTIST:Band\r\n#BPM:100\r\n#MP3: song.mp3 \r\n#COVER:Art/cover.JPG\r\n: 0 1 2 la\r\n");
  EXPECT_EQ(readFile(dir.at("songs/latin/latin.txt")), "#TITLE:Caf\u00E9\r\n#ARTIST:Ren\u00E9e\r\n" + kFine + "\r\n: 0 1 2 la\r\n");
  EXPECT_EQ(readFile(dir.at("songs/bom/bom.txt")), "#TITLE:Bom\r\n#ARTIST:Band\r\n" + kFine + "\r\n: 0 1 2 la\r\n");
  EXPECT_EQ(readFile(dir.at("songs/double/double.txt")), "#TITLE:Caf\u00E9\r\n#ARTIST:Band\r\n" + kFine + "\r\n: 0 1 2 la\r\n");
  // The backup sits beside the song under the fixed-clock suffix and holds the original bytes.
  EXPECT_EQ(readFile(dir.at("songs/latin/latin.txt.20261207140509")), "#TITLE:Caf\xE9\r\n#ARTIST:Ren\xE9" "e\r\n" + kFine + "\r\n: 0 1 2 la\r\n");
  EXPECT_EQ(readFile(dir.at("songs/mixed/mixed.txt")), untouched);
  // A refused song gets no backup.
  EXPECT_FALSE(std::filesystem::exists(dir.at("songs/refused/refused.txt.20261207140509")));
  EXPECT_EQ(readFile(dir.at("songs/changed/changed.txt")), "#TITLE:Changed on disk\r\n");
  // Five of the seven were fixed. refused and changed were not, and each keeps its finding with
  // the reason added to the detail.
  EXPECT_TRUE(status(check).startsWith("Fixed 5 songs; 2 could not be fixed")) << status(check).toStdString();
  const Seen left = seen(check);
  EXPECT_TRUE(left.contains({"refused.txt", "encoding-bom", "",
                             "byte-order mark (not fixed: it holds bytes that UTF-8 cannot decode, so it cannot be "
                             "stored as valid UTF-8)"}));
  EXPECT_TRUE(left.contains({"changed.txt", "encoding-tag", "#ENCODING",
                             "cp1252 (not fixed: it changed on disk since it was checked)"}));
  // Fixed songs are checked again, so their mended findings disappear from the list.
  EXPECT_FALSE(left.contains({"case.txt", "media-case", "#MP3", "song.mp3"})) << "fixed songs are checked again";
  const SongListModel& model = list().model();
  // The song list row of the fixed file must show the title as decoded after the fix.
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.songFilePath(row) != dir.at("songs/latin/latin.txt")) continue;
    EXPECT_EQ(model.rowAt(row).values[SongListModel::Title], "Caf\u00E9") << "the list row follows";
  }
}

TEST_F(LibraryCheckTest, ExportWritesTheShownFindingsAsCsvAndEnterOpensTheSong) {
  frmLibraryCheck& check = checkWithCtrlK();
  auto* kinds = check.findChild<QComboBox*>("cboProblemKind");
  // Only the shown findings are exported, so the filter narrows the CSV to the single
  // media-missing row.
  kinds->setCurrentIndex(kinds->findText("Media file missing (1)"));
  // The file name is chosen without an extension, and the export adds .csv. The Folder column
  // holds the song's folder.
  savedFileName = QString::fromStdString(dir.at("findings"));
  check.findChild<QAction*>("mnuExportFindings")->trigger();
  EXPECT_EQ(readFile(dir.at("findings.csv")), "Check,Tag,Detail,File,Folder\r\nmedia-missing,#AUDIO,gone.ogg,missing.txt," +
                                                  dir.at("songs/missing") + "\r\n");

  auto* findings = check.findChild<QTreeView*>("lvwFindings");
  findings->setFocus();
  findings->setCurrentIndex(findings->model()->index(0, 0));
  // Enter on a finding opens its song file in the text viewer.
  QTest::keyClick(findings, Qt::Key_Return);
  EXPECT_EQ(frame->txtViewer()->loadedFilePath(), dir.at("songs/missing/missing.txt"));
}

}  // namespace
}  // namespace melvo
