/*
 * Checks the library check window end to end. Before the frame starts, a folder of songs is
 * written, each with one kind of problem, and it is named as the last song folder so the song list
 * scans it at load. Ctrl+K on the list opens the check, and the tests read its findings table,
 * status, kind filter, fixes, encoding preview and export. seen reduces the shown findings to a
 * set of file name, problem id, tag and detail, so whole results compare without regard to row
 * order. Fixes are checked by the bytes they leave on disk and by the backups beside them.
 */
#include "app/check_window/frm_library_check.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <set>
#include <tuple>

#include "app/check_window/findings_model.h"
#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/viewer/frm_txt_viewer.h"
#include "core/settings/ini_file.h"
#include "support/test_time.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

using test::readFile;
using Seen = std::set<std::tuple<std::string, std::string, std::string, std::string>>;  // file, id, tag, detail

// The BPM and audio tags a song needs. With a title, an artist and a.mp3 beside it, a song has no
// findings.
const std::string kFine = "#BPM:90\r\n#MP3:a.mp3\r\n";

// Lyrics in an encoding of their own, after a header of ASCII.
std::string lyrics(const std::vector<std::string>& lines) {
  // The leading line break ends a header whose last line has none; lyric i starts at beat i * 4,
  // giving 0, 4, 8 and so on.
  std::string body = "\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) body += ": " + std::to_string(i * 4) + " 3 5 " + lines[i] + "\r\n";
  return body + "E\r\n";
}
// Russian and German lines in KOI8-R and Latin-1.
const std::string kKoi8R =
    lyrics({"\xF1 \xD0\xCF\xCD\xCE\xC0 \xDE\xD5\xC4\xCE\xCF\xC5 \xCD\xC7\xCE\xCF\xD7\xC5\xCE\xD8\xC5",
            "\xF0\xC5\xD2\xC5\xC4\xCF \xCD\xCE\xCF\xCA \xD1\xD7\xC9\xCC\xC1\xD3\xD8 \xD4\xD9"});
const std::string kLatin1 =
    lyrics({"Sch\xF6ne Gr\xFC\xDF"
            "e aus K\xF6ln",
            "\xFC"
            "ber die Br\xFC"
            "cke nach D\xFCsseldorf"});

// A small library with every kind of problem, checked from the song list
// with Ctrl+K.
class LibraryCheckTest : public test::WindowTest {
 protected:
  void SetUp() override {
    // good.txt has no finding; it is the one song of 16 that the first test's status leaves out.
    song("good/good.txt", "#TITLE:Good\r\n#ARTIST:Band\r\n" + kFine + "#COVER:good.jpg", {"a.mp3", "good.jpg"});
    song("case/case.txt", "#TITLE:Case\r\n#ARTIST:Band\r\n#BPM:100\r\n#MP3: Song.MP3 \r\n#COVER:art\\Cover.jpg",
         {"song.mp3", "Art/cover.JPG"});
    // missing.txt has a missing #AUDIO file, a #VIDEO path that leaves the song's folder and a
    // #BPM that is no number.
    song("missing/missing.txt", "#TITLE:Gone\r\n#ARTIST:Band\r\n#BPM:123#0\r\n#AUDIO:gone.ogg\r\n#VIDEO:../x.mp4", {});
    song("latin/latin.txt",
         "#TITLE:Caf\xE9\r\n#ARTIST:Ren\xE9"
         "e\r\n" +
             kFine);
    song("koi/koi.txt", "#TITLE:Pesnya\r\n#ARTIST:Gruppa\r\n" + kFine, {"a.mp3"}, kKoi8R);
    song("lyrics/lyrics.txt", "#TITLE:Lyrics\r\n#ARTIST:Band\r\n" + kFine, {"a.mp3"}, kLatin1);
    song("bom/bom.txt", "\xEF\xBB\xBF#TITLE:Bom\r\n#ARTIST:Band\r\n#ENCODING:UTF8\r\n" + kFine);
    song("double/double.txt", "#TITLE:Caf\xC3\x83\xC2\xA9\r\n#ARTIST:Band\r\n" + kFine);
    song("mixed/mixed.txt", "#TITLE:Mix\xC3\xA9\r\n#ARTIST:Band\r\n" + kFine, {"a.mp3"}, "\r\n: 0 1 2 caf\xE9\r\nE");
    // dup1 and dup2 write title and artist differently, in another order and letter case, yet they
    // are found as copies of each other.
    song("dup1/one.txt", "#TITLE:Same  Song\r\n#ARTIST:The Band\r\n" + kFine);
    song("dup2/two.txt", "#artist:the band\r\n#TITLE:s\xC3\xA4me song\r\n" + kFine);
    // An empty #TITLE, plus #ARTISTS and #AUDIOURL, which only begin with a needed tag's name,
    // leave all four needed tags missing.
    song("tagless/tagless.txt", "#TITLE:\r\n#ARTISTS:x\r\n#AUDIOURL:https://x/y.mp3", {});
    song("nfc/nfc.txt", "#TITLE:Nfc\r\n#ARTIST:Band\r\n" + kFine + "#COVER:Caf\xC3\xA9.jpg",
         {"a.mp3", "Cafe\xCC\x81.jpg"});
    // bytes.txt names its cover in UTF-8, while the file beside it is written under a name in
    // other bytes.
    song("bytes/bytes.txt", "#TITLE:Bytes\r\n#ARTIST:Band\r\n" + kFine + "#COVER:caf\xC3\xA9.jpg",
         {"a.mp3", "caf\xE9.jpg"});
    // Tags such as #VIDEOURL and #INSTRUMENTALAUDIO, whose names hold #VIDEO or #AUDIO, are not
    // read as those tags, so their missing files give no finding. Only the lower-case #cover,
    // whose file differs in case, gives one.
    song("names/names.txt",
         "#TITLE:Names\r\n#ARTIST:Band\r\n" + kFine +
             "#VIDEOGAP:123.0\r\n#VIDEOURL:v.mp4\r\n#AUDIOAUTHOR:Ernst Anschutz, Hans "
             "Case\r\n#INSTRUMENTALAUDIO:i.mp3\r\n"
             "#cover:Cover.JPG",
         {"a.mp3", "cover.jpg"});
    // Written before start, so the song list scans this folder as the frame loads.
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    start();
    // Makes the frame the active window, since shortcuts such as Ctrl+K act only in the active
    // window.
    QApplication::setActiveWindow(frame.get());
  }

  // A song with the given header, a body and its media files (a.mp3 unless
  // others are named).
  void song(const std::string& relative, const std::string& header, const std::vector<std::string>& media = {"a.mp3"},
            const std::string& body = "\r\n: 0 1 2 la\r\nE\r\n") {
    dir.write("songs/" + relative, header + body);
    // Media are written in the song's own folder; a media name may hold a subfolder, as
    // Art/cover.JPG does.
    const std::string folder = std::filesystem::path(relative).parent_path().native();
    for (const std::string& file : media) dir.write("songs/" + folder + "/" + file, "");
  }

  frmLibraryCheck& checkWithCtrlK() {
    QTest::keyClick(list().findChild<QTreeView*>("FileList1"), Qt::Key_K, Qt::ControlModifier);
    frmLibraryCheck* check = frame->findChild<frmLibraryCheck*>("frmLibraryCheck");
    // Waits for the check to finish before the test reads its results.
    EXPECT_TRUE(check && waitUntil([&] { return !check->isChecking(); }));
    return *check;
  }

  Seen seen(const frmLibraryCheck& check) {
    Seen rows;
    for (const FindingRow* row : check.findings().shownRows()) {
      rows.emplace(std::filesystem::path(row->path).filename().native(), problemId(row->finding.problem),
                   row->finding.tag, row->shownDetail());
    }
    return rows;
  }

  // Selects the findings of one kind in the table and chooses Fix Selected.
  void fixFindingsOf(frmLibraryCheck& check, const std::string& id, const std::set<std::string>& files = {}) {
    auto* table = check.findChild<QTreeView*>("lvwFindings");
    table->clearSelection();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const FindingRow& finding = check.findings().rowAt(row);
      const std::string file = std::filesystem::path(finding.path).filename().native();
      // An empty files set selects every finding of the kind.
      if (problemId(finding.finding.problem) != id || (!files.empty() && !files.contains(file))) continue;
      table->selectionModel()->select(table->model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    check.findChild<QAction*>("mnuFixSelected")->trigger();
  }

  QString status(const frmLibraryCheck& check) { return check.findChild<QLabel*>("lblCheckStatus")->text(); }
  QString cell(const frmLibraryCheck& check, const std::string& file, int column, int role = Qt::DisplayRole) {
    const QAbstractItemModel& model = *check.findChild<QTreeView*>("lvwFindings")->model();
    for (int row = 0; row < model.rowCount(); ++row) {
      // Takes the first table row whose path ends in /file; if there is none, returns an empty
      // string.
      if (check.findings().rowAt(row).path.ends_with("/" + file)) return model.index(row, column).data(role).toString();
    }
    return {};
  }
};

TEST_F(LibraryCheckTest, EveryKindOfProblemIsFoundInTheShownSongsWithTagsByTheirWholeName) {
  // gone.txt is scanned into the list and then deleted before the check, so it is listed but
  // cannot be read.
  dir.write("songs/gone/gone.txt", "#TITLE:Gone\r\n");
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  std::filesystem::remove(dir.at("songs/gone/gone.txt"));
  frmLibraryCheck& check = checkWithCtrlK();
  const std::string dup1 = dir.at("songs/dup1/one.txt"), dup2 = dir.at("songs/dup2/two.txt");
  const std::string guessed = ", detected from its bytes (a guess)";
  // For case.txt, the named media differ from the files only in letter case. The detail shows the
  // name on disk, and the #COVER path keeps its backslash.
  EXPECT_EQ(seen(check), (Seen{
                             {"case.txt", "media-case", "#MP3", "song.mp3"},
                             {"case.txt", "media-case", "#COVER", "Art\\cover.JPG"},
                             {"missing.txt", "media-missing", "#AUDIO", "gone.ogg"},
                             {"missing.txt", "media-outside", "#VIDEO", "../x.mp4"},
                             {"missing.txt", "bpm-invalid", "#BPM", "123#0"},
                             {"latin.txt", "encoding-legacy", "", "Windows-1252" + guessed},
                             {"koi.txt", "encoding-legacy", "", "KOI8-R" + guessed},
                             {"lyrics.txt", "encoding-legacy", "", "Windows-1252" + guessed},
                             {"bom.txt", "encoding-bom", "", "byte-order mark"},
                             {"bom.txt", "encoding-tag", "#ENCODING", "UTF8"},
                             {"double.txt", "encoding-double", "", "#TITLE:Caf\u00E9"},
                             {"mixed.txt", "encoding-invalid", "", "1"},
                             {"nfc.txt", "media-case", "#COVER", "Cafe\u0301.jpg"},
                             {"bytes.txt", "media-missing", "#COVER",
                              "caf\u00E9.jpg (a file of this name lies there, its name stored in another encoding than "
                              "UTF-8: rename the file)"},
                             {"names.txt", "media-case", "#COVER", "cover.jpg"},
                             {"one.txt", "duplicate", "", "1 other copy: " + dup2},
                             {"two.txt", "duplicate", "", "1 other copy: " + dup1},
                             {"tagless.txt", "tag-missing", "#TITLE", "#TITLE"},
                             {"tagless.txt", "tag-missing", "#ARTIST", "#ARTIST"},
                             {"tagless.txt", "tag-missing", "#BPM", "#BPM"},
                             {"tagless.txt", "tag-missing", "#MP3", "#MP3"},
                             {"gone.txt", "unreadable", "", "File not found \"" + dir.at("songs/gone/gone.txt") + "\""},
                         }));
  // There are 22 findings: 2 in case.txt, 3 in missing.txt, 2 in bom.txt, 4 in tagless.txt and 1
  // in each of 11 other songs. That makes 15 songs with findings, and good.txt is the 16th.
  EXPECT_EQ(status(check), "22 problems in 15 of 16 songs");
  auto* kinds = check.findChild<QComboBox*>("cboProblemKind");
  EXPECT_EQ(kinds->itemText(0), "All problems (22)");
  // Four findings differ in case: two in case.txt and one each in nfc.txt and names.txt.
  kinds->setCurrentIndex(kinds->findText("Media file differs in letter case (4)"));
  EXPECT_EQ(check.findChild<QTreeView*>("lvwFindings")->model()->rowCount(), 4);
  kinds->setCurrentIndex(0);
  // The Song column shows artist, dash and title, with the file name as tooltip; without those
  // tags it shows the file name.
  EXPECT_EQ(cell(check, "case.txt", FindingsModel::Song), QString::fromUtf8("Band \u2013 Case"));
  EXPECT_EQ(cell(check, "case.txt", FindingsModel::Song, Qt::ToolTipRole), "case.txt");
  EXPECT_EQ(cell(check, "tagless.txt", FindingsModel::Song), "tagless.txt");
  EXPECT_EQ(cell(check, "one.txt", FindingsModel::Detail, Qt::ToolTipRole), QString::fromStdString(dup2));
  const QTreeView& table = *check.findChild<QTreeView*>("lvwFindings");
  EXPECT_GE(table.header()->sectionSize(FindingsModel::ProblemColumn),
            table.fontMetrics().horizontalAdvance(QString::fromUtf8(problemSentence(Problem::MediaCase))))
      << "the longest sentence is not cut";
}

TEST_F(LibraryCheckTest, BodyFindingsAreFixedAndSongsUpgradedFromTheWindow) {
  // In relative mode the line break "- 3 4" makes the next line count from beat 4, so its note at
  // 0 lies at beat 4 once made absolute.
  song("body/body.txt", "#TITLE:Body\r\n#ARTIST:Band\r\n#RELATIVE:yes\r\n" + kFine, {"a.mp3"},
       "\r\n: 0 2 0 a\r\n- 3 4\r\n: 0 2 0 b\r\n");
  song("newer/newer.txt", "#VERSION:2.0.0\r\n#TITLE:Newer\r\n#ARTIST:Band\r\n" + kFine);
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  frmLibraryCheck& check = checkWithCtrlK();
  const Seen found = seen(check);
  EXPECT_TRUE(found.contains({"body.txt", "relative", "#RELATIVE", "line 3: beats counted from each line break"}));
  // The song has nine lines: the last note is the ninth and no E follows it.
  EXPECT_TRUE(found.contains({"body.txt", "end-missing", "", "line 9: no E after the last note"}));
  fixFindingsOf(check, "relative");
  answer("fixSongsQuestion", QMessageBox::Yes);
  ASSERT_TRUE(waitUntil([&] { return !check.isFixing(); }));
  // Only the relative finding is fixed. #RELATIVE goes, the break keeps its first beat and b moves
  // to 4, while the missing E stays missing.
  const std::string absolute = "#TITLE:Body\r\n#ARTIST:Band\r\n" + kFine + "\r\n: 0 2 0 a\r\n- 3\r\n: 4 2 0 b\r\n";
  EXPECT_EQ(readFile(dir.at("songs/body/body.txt")), absolute);

  auto* table = check.findChild<QTreeView*>("lvwFindings");
  table->clearSelection();
  for (int row = 0; row < table->model()->rowCount(); ++row) {
    if (!check.findings().rowAt(row).path.ends_with("/body.txt") &&
        !check.findings().rowAt(row).path.ends_with("/newer.txt")) {
      continue;
    }
    table->selectionModel()->select(table->model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Upgrades both songs. body.txt gets #VERSION:1.0.0 first and #AUDIO with the #MP3 value at the
  // end of its header, before the blank line. newer.txt, which already names 2.0.0, is left with a
  // note.
  check.findChild<QAction*>("mnuUpgradeFormat")->trigger();
  ASSERT_NE(messageBox("upgradeSongsQuestion"), nullptr);
  EXPECT_TRUE(messageBox("upgradeSongsQuestion")->text().contains("#VERSION:1.0.0 as the first line"));
  answer("upgradeSongsQuestion", QMessageBox::Yes);
  ASSERT_TRUE(waitUntil([&] { return !check.isFixing(); }));
  EXPECT_EQ(readFile(dir.at("songs/body/body.txt")),
            "#VERSION:1.0.0\r\n" + absolute.substr(0, absolute.find("\r\n\r\n") + 2) + "#AUDIO:a.mp3\r\n\r\n" +
                absolute.substr(absolute.find("\r\n\r\n") + 4));
  EXPECT_TRUE(seen(check).contains({"newer.txt", "version", "#VERSION",
                                    "line 1: 2.0.0 is newer than the format 1 this program knows (not fixed: not "
                                    "upgraded, as it names format 2.0.0, newer than 1.0.0)"}));
}

TEST_F(LibraryCheckTest, FixSelectedMendsOnlyWhatItIsAboutAndTheWindowThenShowsWhatCheckAgainShows) {
  // refused.txt has a byte-order mark but also a body byte UTF-8 cannot decode, so its fix is
  // refused.
  song("refused/refused.txt", "\xEF\xBB\xBF#TITLE:Refused\r\n#ARTIST:Band\r\n" + kFine + "caf\xE9");
  song("changed/changed.txt", "#TITLE:Changed\r\n#ARTIST:Band\r\n#ENCODING:cp1252\r\n" + kFine);
  // two.txt names two encodings; its fix removes both lines and decodes by the first.
  song("two/two.txt", "#TITLE:Two\r\n#ARTIST:Band\r\n#ENCODING:cp1252\r\n#encoding:koi8-r\r\n" + kFine, {"a.mp3"},
       "\r\n: 0 1 2 caf\xE9\r\nE\r\n");
  // cafe.txt has the title that double.txt will have once fixed.
  song("cafe/cafe.txt", "#TITLE:Caf\xC3\xA9\r\n#ARTIST:Band\r\n" + kFine);
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  const std::string untouched = readFile(dir.at("songs/mixed/mixed.txt"));
  frmLibraryCheck& check = checkWithCtrlK();
  // A fixed local time makes the backup names known in advance.
  check.localTime = [] { return test::localTimeAt(); };
  // Replaced with the same size and time: no longer what the check read.
  const std::string changed = dir.at("songs/changed/changed.txt");
  const auto time = std::filesystem::last_write_time(changed);
  std::string edited = readFile(changed);
  // Replaces the seven letters after #TITLE: with seven others, so the size stays the same. The
  // old modification time is set again below, yet the fix still sees the change.
  edited.replace(7, 7, "Edited!");
  dir.write("songs/changed/changed.tmp", edited);
  std::filesystem::rename(dir.at("songs/changed/changed.tmp"), changed);
  std::filesystem::last_write_time(changed, time);
  check.findChild<QTreeView*>("lvwFindings")->selectAll();
  check.findChild<QAction*>("mnuFixSelected")->trigger();
  ASSERT_NE(messageBox("fixSongsQuestion"), nullptr);
  EXPECT_TRUE(messageBox("fixSongsQuestion")
                  ->text()
                  .startsWith("Fix 11 songs? A backup of each is kept beside it. The "
                              "encoding of 3 of them was guessed"));
  answer("fixSongsQuestion", QMessageBox::Yes);
  auto* preview = frame->findChild<QDialog*>("dlgEncodingPreview");
  ASSERT_NE(preview, nullptr);
  // Cancel in the preview stops the whole fix: not even bom.txt, which needs no preview, gets a
  // backup.
  preview->findChild<QPushButton*>("btnCancel")->click();
  settle();
  EXPECT_FALSE(check.isFixing()) << "Cancel in the preview fixes nothing";
  EXPECT_FALSE(std::filesystem::exists(dir.at("songs/bom/bom.txt.20261207140509")));

  check.findChild<QTreeView*>("lvwFindings")->selectAll();
  check.findChild<QAction*>("mnuFixSelected")->trigger();
  answer("fixSongsQuestion", QMessageBox::Yes);
  preview = frame->findChild<QDialog*>("dlgEncodingPreview");
  ASSERT_NE(preview, nullptr);
  // Skip with Apply to all passes over every song whose encoding was guessed: latin, koi and
  // lyrics.
  preview->findChild<QCheckBox*>("chkApplyToAll")->setChecked(true);
  preview->findChild<QPushButton*>("btnSkip")->click();
  ASSERT_TRUE(waitUntil([&] { return !check.isFixing(); }));

  // The media names take the case of the files on disk, and the spaces around #MP3's value stay.
  EXPECT_EQ(
      readFile(dir.at("songs/case/case.txt")),
      "#TITLE:Case\r\n#ARTIST:Band\r\n#BPM:100\r\n#MP3: song.mp3 \r\n#COVER:Art\\cover.JPG\r\n: 0 1 2 la\r\nE\r\n");
  EXPECT_EQ(
      readFile(dir.at("songs/names/names.txt")),
      "#TITLE:Names\r\n#ARTIST:Band\r\n" + kFine +
          "#VIDEOGAP:123.0\r\n#VIDEOURL:v.mp4\r\n#AUDIOAUTHOR:Ernst Anschutz, Hans Case\r\n#INSTRUMENTALAUDIO:i.mp3\r\n"
          "#cover:cover.jpg\r\n: 0 1 2 la\r\nE\r\n");
  // The byte-order mark and the #ENCODING line are gone.
  EXPECT_EQ(readFile(dir.at("songs/bom/bom.txt")),
            "#TITLE:Bom\r\n#ARTIST:Band\r\n" + kFine + "\r\n: 0 1 2 la\r\nE\r\n");
  EXPECT_EQ(readFile(dir.at("songs/double/double.txt")),
            "#TITLE:Caf\u00E9\r\n#ARTIST:Band\r\n" + kFine + "\r\n: 0 1 2 la\r\nE\r\n");
  EXPECT_EQ(readFile(dir.at("songs/two/two.txt")),
            "#TITLE:Two\r\n#ARTIST:Band\r\n" + kFine + "\r\n: 0 1 2 caf\u00E9\r\nE\r\n")
      << "every #ENCODING line goes; the first names the encoding";
  // The backup holds the file as it was before the fix.
  EXPECT_EQ(readFile(dir.at("songs/double/double.txt.20261207140509")),
            "#TITLE:Caf\xC3\x83\xC2\xA9\r\n#ARTIST:Band\r\n" + kFine + "\r\n: 0 1 2 la\r\nE\r\n");
  EXPECT_EQ(readFile(dir.at("songs/mixed/mixed.txt")), untouched);
  for (const char* guessed : {"latin/latin.txt", "koi/koi.txt", "lyrics/lyrics.txt"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.at("songs/" + std::string(guessed) + ".20261207140509"))) << "skipped";
  }
  EXPECT_FALSE(std::filesystem::exists(dir.at("songs/refused/refused.txt.20261207140509")));
  EXPECT_EQ(readFile(changed), edited);
  // The two songs not fixed are refused.txt and changed.txt, each noted in its finding's detail.
  EXPECT_TRUE(status(check).startsWith("Fixed 6 songs; 2 could not be fixed")) << status(check).toStdString();
  const Seen left = seen(check);
  EXPECT_TRUE(left.contains({"refused.txt", "encoding-bom", "",
                             "byte-order mark (not fixed: it holds bytes that UTF-8 cannot decode, so it cannot be "
                             "stored as valid UTF-8)"}));
  EXPECT_TRUE(left.contains({"changed.txt", "encoding-tag", "#ENCODING",
                             "cp1252 (not fixed: it changed on disk since it was checked: check it again)"}));
  EXPECT_TRUE(left.contains({"double.txt", "duplicate", "", "1 other copy: " + dir.at("songs/cafe/cafe.txt")}))
      << "the fixed title makes it a copy of another";
  const SongListModel& model = list().model();
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.songFilePath(row) != dir.at("songs/double/double.txt")) continue;
    EXPECT_EQ(model.rowAt(row).value(SongListModel::Title), "Caf\u00E9") << "the list row follows";
  }
  // Check Again finds the same, but in the song changed since, and without
  // the notes of fixes that failed.
  const auto sameSongs = [](Seen rows) {
    // Rows of those two songs are dropped before comparing, because changed.txt changed on disk
    // and the notes of failed fixes are not part of a new check.
    std::erase_if(
        rows, [](const auto& row) { return std::get<0>(row) == "changed.txt" || std::get<0>(row) == "refused.txt"; });
    return rows;
  };
  check.findChild<QAction*>("mnuCheckAgain")->trigger();
  ASSERT_TRUE(waitUntil([&] { return !check.isChecking(); }));
  EXPECT_EQ(sameSongs(seen(check)), sameSongs(left)) << "after a fix the window shows what Check Again shows";
}

TEST_F(LibraryCheckTest, AGuessedEncodingIsConvertedOnlyFromTheOneChosenInItsPreview) {
  frmLibraryCheck& check = checkWithCtrlK();
  check.localTime = [] { return test::localTimeAt(); };
  // Only two guessed songs are fixed, so the preview shows one and then the other, koi.txt first.
  fixFindingsOf(check, "encoding-legacy", {"koi.txt", "lyrics.txt"});
  answer("fixSongsQuestion", QMessageBox::Yes);
  auto* preview = frame->findChild<QDialog*>("dlgEncodingPreview");
  ASSERT_NE(preview, nullptr);
  auto* text = preview->findChild<QPlainTextEdit*>("txtPreview");
  auto* encodings = preview->findChild<QComboBox*>("cboEncoding");
  ASSERT_TRUE(waitUntil([&] { return encodings->count() > 0; }));
  EXPECT_EQ(encodings->itemText(0), "KOI8-R (detected)");
  // The preview numbers the file's lines. The first lyric is 6, after four header lines and a
  // blank one.
  EXPECT_EQ(text->toPlainText().section(QLatin1Char('\n'), 0, 0),
            QString::fromUtf8("6: : 0 3 5 Я помню чудное мгновенье"));
  // Choosing another encoding redraws the preview, and Convert then converts by the encoding
  // chosen, not the detected one.
  encodings->setCurrentIndex(encodings->findText("Windows-1251"));
  const QString chosen = text->toPlainText();
  EXPECT_NE(chosen.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8("6: : 0 3 5 Я помню чудное мгновенье"));
  preview->findChild<QPushButton*>("btnConvert")->click();
  ASSERT_TRUE(waitUntil([&] { return encodings->count() > 0; }));
  EXPECT_EQ(encodings->itemText(0), "Windows-1252 (detected)");
  EXPECT_TRUE(text->toPlainText().contains(QString::fromUtf8("Schöne Grüße aus Köln")));
  preview->findChild<QPushButton*>("btnConvert")->click();
  ASSERT_TRUE(waitUntil([&] { return !check.isFixing() && !frame->findChild<QDialog*>("dlgEncodingPreview"); }));
  // mid(3) drops the "6: " number before the line is looked for in the file.
  EXPECT_TRUE(
      readFile(dir.at("songs/koi/koi.txt")).find(chosen.section(QLatin1Char('\n'), 0, 0).mid(3).toStdString()) !=
      std::string::npos)
      << "the text as the preview showed it for the encoding chosen";
  EXPECT_EQ(readFile(dir.at("songs/lyrics/lyrics.txt")),
            "#TITLE:Lyrics\r\n#ARTIST:Band\r\n" + kFine +
                lyrics({"Schöne Grüße aus Köln", "über die Brücke nach Düsseldorf"}));
}

TEST_F(LibraryCheckTest, ExportWritesTheShownFindingsAsCsvAndEnterOpensTheSong) {
  frmLibraryCheck& check = checkWithCtrlK();
  auto* kinds = check.findChild<QComboBox*>("cboProblemKind");
  // Two findings are shown: bytes.txt and missing.txt.
  kinds->setCurrentIndex(kinds->findText("Media file missing (2)"));
  // Given without an extension; the export adds .csv.
  savedFileName = QString::fromStdString(dir.at("findings"));
  check.findChild<QAction*>("mnuExportFindings")->trigger();
  waitForWork();
  // Only the shown rows are written, as CRLF lines, with the detail that holds a comma in quotes.
  EXPECT_EQ(readFile(dir.at("findings.csv")),
            "Check,Tag,Detail,File,Folder\r\nmedia-missing,#COVER,\"caf\u00E9.jpg (a file of this name lies there, its "
            "name stored in another encoding than UTF-8: rename the file)\",bytes.txt," +
                dir.at("songs/bytes") + "\r\nmedia-missing,#AUDIO,gone.ogg,missing.txt," + dir.at("songs/missing") +
                "\r\n");

  auto* findings = check.findChild<QTreeView*>("lvwFindings");
  findings->setFocus();
  findings->setCurrentIndex(findings->model()->index(0, 0));
  // Enter on the first row, bytes.txt, opens that song in the text viewer.
  QTest::keyClick(findings, Qt::Key_Return);
  EXPECT_EQ(frame->txtViewer()->loadedFilePath(), dir.at("songs/bytes/bytes.txt"));
  findings->setFocus();
  QTest::keyClick(findings, Qt::Key_Menu);
  auto* rowMenu = check.findChild<QMenu*>("mnuFindings");
  EXPECT_TRUE(rowMenu->isVisible()) << "the Menu key opens the rows' menu";
  rowMenu->close();

  // With no findings shown, export writes no file and gives the reason in the status.
  kinds->setCurrentIndex(kinds->findText("Cannot be read (0)"));
  std::filesystem::remove(dir.at("findings.csv"));
  check.findChild<QAction*>("mnuExportFindings")->trigger();
  EXPECT_FALSE(std::filesystem::exists(dir.at("findings.csv")));
  EXPECT_EQ(status(check), "No findings are shown, so there is nothing to export.");
}

}  // namespace
}  // namespace melvo
