/*
 * Builds a song library full of ill-formed files, odd names and unreadable entries, scans it
 * through the real window as an ordinary user, and checks that each song is listed exactly once
 * with its tag bytes while each unreadable item is reported with its error number. SetUp writes
 * the library and records two maps: `expected`, the four values each song file should list with,
 * and `skipped`, the error number each unreadable path should get. The test compares the model's
 * rows and skipped items against those maps. A zero-delay timer removes a file and a folder once
 * the scan has begun, so those paths land in `skipped` and not in the rows. The same window then
 * goes on to validation, export, opening a non-UTF-8 file name and a second scan of a small
 * folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/runtime_error.h"
#include "library/frm_response.h"
#include "support/deep_tree.h"
#include "support/unprivileged.h"
#include "support/window_fixture.h"
#include "ui/frm_file_list.h"
#include "ui/frm_txt_viewer.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;
using Tags = std::array<std::string, 4>;  // Artist, Title, Genre, Edition, bytes as stored
using namespace std::string_literals;

// Well-formed songs spread over the folders good0 to good9, every fourth one in a sub folder, so
// the scan has ordinary work around the hostile files.
constexpr int kGoodSongs = 300;
// Number of nested folder levels under lib/deep; only the deepest level gets a song file.
constexpr int kDepth = 3000;
// 50 << 20 = 52,428,800 bytes, written as 50 pieces of 1 << 20 bytes.
constexpr std::size_t kHugeLineBytes = 50u << 20;

// One file written in pieces, so the 50 MB line costs no 50 MB string.
void writeHugeLine(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::string piece(1u << 20, 'a');
  // Only the first piece starts with the tag, so the whole file is a single header line with no
  // line break.
  piece.replace(0, 8, "#ARTIST:");
  for (std::size_t done = 0; done < kHugeLineBytes; done += piece.size()) {
    ASSERT_EQ(::write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    // After the first write the tag is overwritten with 'a', so later pieces add only to the
    // value.
    piece.assign(piece.size(), 'a');
  }
  ::close(fd);
}

// Bytes of every value, CR, LF and NUL among them, that do not begin with "#".
std::string binaryBytes() {
  // The fixed 8-byte prefix does not begin with '#', so no header line can start at the first
  // byte.
  std::string bytes = "\x89PNG\r\n\x1a\n"s;
  unsigned state = 12345;
  for (int i = 0; i < 65536; ++i) {
    // A fixed multiply-add that wraps modulo 2^32 as unsigned arithmetic, so every run yields the
    // same 65,536 bytes; each step keeps bits 16 to 23 of the state.
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

class HostileLibraryTest : public test::WindowTest {
 protected:
  // Files are written, chmod'ed and given away in this order; the library folder and zz_removed
  // are then opened to everyone so the ordinary user can delete zz_gone.txt and zz_removed during
  // the scan.
  void SetUp() override {
    lib = dir.makeFolder("lib");
    writeGoodSongs();
    writeHostileSongs();
    writeHostileEntries();
    // The scan runs as an ordinary user, who may change the settings and
    // delete in the library while it runs.
    test::giveToUnprivilegedUser(dir.path());
    // The settings file is created empty here so that it exists and can be handed to the ordinary
    // user before the window starts.
    test::giveToUnprivilegedUser(dir.write("melvos.ini", ""));
    ::chmod(lib.c_str(), 0777);
    ::chmod(dir.at("lib/zz_removed").c_str(), 0777);
  }

  // The key is the full path that dir.write returns; rows are later matched against it by exact
  // string comparison.
  void song(const std::string& relative, const std::string& bytes, const Tags& tags) {
    expected[dir.write("lib/" + relative, bytes)] = tags;
  }

  void writeGoodSongs() {
    const char* genres[] = {"Pop", "Rock", "Schlager", "Chanson"};
    for (int i = 0; i < kGoodSongs; ++i) {
      const std::string n = std::to_string(i);
      std::string artist = "Artist " + n;
      // i % 3 chooses plain ASCII, Windows-1252 or UTF-8 for the artist; Tags holds the raw bytes,
      // so the expected value is exactly what was written.
      if (i % 3 == 1) artist = "Caf\xE9 Crew " + n;               // Windows-1252
      if (i % 3 == 2) artist = "Zo\xC3\xAB & S\xC3\xB8ren " + n;  // UTF-8
      const Tags tags = {artist, "Song " + n, genres[i % 4], "Edition " + std::to_string(i % 7)};
      // For example, i = 12 goes to good2/sub/song12.txt and i = 13 to good3/song13.txt.
      const std::string folder = "good" + std::to_string(i % 10) + (i % 4 == 0 ? "/sub" : "");
      // The header gives Title, Artist, Edition, Genre while Tags is ordered Artist, Title, Genre,
      // Edition, so the check shows that each value lands in its column regardless of line order.
      song(folder + "/song" + n + ".txt",
           "#TITLE:" + tags[1] + "\r\n#ARTIST:" + tags[0] + "\r\n#EDITION:" + tags[3] + "\r\n#GENRE:" + tags[2] +
               "\r\n#MP3:song.mp3\r\nLyrics\r\n",
           tags);
    }
    song("a.txt", "#ARTIST:First\r\n#TITLE:In The Root\r\n", {"First", "In The Root", "", ""});
  }

  void writeHostileSongs() {
    // `{}` leaves all four strings empty: an empty file is still listed as a song.
    song("h/empty.txt", "", {});
    // The last header line has no line break and still counts.
    song("h/header_only.txt", "#ARTIST:Only\r\n#TITLE:Header", {"Only", "Header", "", ""});
    song("h/bom_alone.txt", "\xEF\xBB\xBF", {});
    song("h/truncated.txt", "#ARTIST:Caf\xC3\xA9\r\n#TITLE:Tail\xE2\x82", {"Caf\xC3\xA9", "Tail\xE2\x82", "", ""});
    song("h/unassigned.txt", "#ARTIST:\x81\x8D\x8F\x90\x9D\r\n#TITLE:Unassigned\r\n",
         {"\x81\x8D\x8F\x90\x9D", "Unassigned", "", ""});
    // The `s` suffix keeps the NUL bytes in the std::string; a plain literal would end at the
    // first NUL. The line that starts with a NUL does not count as a tag, so the genre stays
    // empty.
    song("h/nul.txt", "#ARTIST:Nul\0Inside\r\n#TITLE:After\0\r\n\0#GENRE:Hidden\r\n"s,
         {"Nul\0Inside"s, "After\0"s, "", ""});
    song("h/cr_only.txt", "#ARTIST:Cr\r#TITLE:Only\r#GENRE:Pop\r#EDITION:One\r", {"Cr", "Only", "Pop", "One"});
    song("h/lf_only.txt", "#ARTIST:Lf\n#TITLE:Only\n#GENRE:Rock\n#EDITION:Two\n", {"Lf", "Only", "Rock", "Two"});
    song("h/mixed.txt", "#ARTIST:Mixed\r\n#TITLE:Ends\n#GENRE:Jazz\r#EDITION:Three\r\n",
         {"Mixed", "Ends", "Jazz", "Three"});
    // Without a colon, the whole line is expected as the artist, and the title line after it is
    // still read.
    song("h/no_colon.txt", "#ARTIST Without Colon\r\n#TITLE:Has One\r\n", {"#ARTIST Without Colon", "Has One", "", ""});
    song("h/binary.txt", binaryBytes(), {});
    song("h/caf\xE9.txt", "#ARTIST:Latin Name\r\n", {"Latin Name", "", "", ""});
    // Besides the byte-for-byte check, these names test that a file name with a newline or a
    // non-UTF-8 byte comes through, and that a folder named like a song is only searched, never
    // listed itself.
    song("h/new\nline.txt", "#ARTIST:Newline Name\r\n", {"Newline Name", "", "", ""});
    song("h/x.txt/inside.txt", "#ARTIST:In A Folder Named x.txt\r\n", {"In A Folder Named x.txt", "", "", ""});
    // The 300-character key before the colon leaves artist and title in place; this is the one
    // song that validation later names as failing.
    song("h/overflow.txt", "#ARTIST:Over\r\n#TITLE:Flow\r\n#MP3" + std::string(300, 'x') + ":a.mp3\r\n",
         {"Over", "Flow", "", ""});
    // A header line past the header's limit ends the header; a long value
    // within it is kept whole.
    writeHugeLine(dir.at("lib/h/huge.txt"));
    // Added by hand because writeHugeLine does not go through song().
    expected[dir.at("lib/h/huge.txt")] = {"", "", "", ""};
    // Kept whole in the row values; the display truncates it, which the test checks separately.
    const std::string longValue(100000, 'a');
    song("h/long.txt", "#ARTIST:" + longValue + "\r\n", {longValue, "", "", ""});
    // Returns content only for the deepest level, so only the bottom folder gets a song file.
    deep.emplace(dir.makeFolder("lib/deep"), kDepth, [](int level) -> std::optional<std::string> {
      if (level < kDepth) return std::nullopt;
      return "#ARTIST:Deep\r\n#TITLE:Bottom\r\n";
    });
    expected[deep->bottom() + "/s.txt"] = {"Deep", "Bottom", "", ""};
  }

  // Items that are no songs, or that the scan cannot read.
  void writeHostileEntries() {
    // A FIFO named like a song appears in neither map: the scan must neither list it nor report
    // it, and opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(dir.at("lib/h/fifo.txt").c_str(), 0644), 0);
    fs::create_directory_symlink("..", dir.at("lib/h/up"));
    fs::create_directory_symlink("/", dir.at("lib/h/root"));
    fs::create_directory_symlink(dir.path(), dir.at("lib/h/above"));
    fs::create_symlink("nowhere.txt", dir.at("lib/h/dangling.txt"));
    // hidden.txt is written before the folder is locked and appears in neither map; the mode-0
    // folder only denies an unprivileged scan.
    const std::string locked = dir.makeFolder("lib/h/locked");
    dir.write("lib/h/locked/hidden.txt", "#ARTIST:Hidden\r\n");
    ::chmod(locked.c_str(), 0);
    ::chmod(dir.write("lib/h/unreadable.txt", "#ARTIST:Unreadable\r\n").c_str(), 0);
    // Both exist when the scan starts and are removed during it; the file is expected to report
    // FileNotFound and the folder PathNotFound.
    dir.write("lib/zz_gone.txt", "#ARTIST:Gone\r\n");
    dir.write("lib/zz_removed/song.txt", "#ARTIST:Removed\r\n");
    skipped = {{locked, err::PermissionDenied},
               {dir.at("lib/h/unreadable.txt"), err::PermissionDenied},
               {dir.at("lib/zz_gone.txt"), err::FileNotFound},
               {dir.at("lib/zz_removed"), err::PathNotFound}};
  }

  // Browse to the library as an ordinary user; a file and a folder go while
  // the scan runs.
  void scanTheLibrary() {
    // The scan is started while `nobody` is alive, so it runs as the ordinary user that SetUp gave
    // the files to.
    test::Unprivileged nobody;
    pickedFolder = QString::fromStdString(lib);
    QTest::mouseClick(list().findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    // The zero-delay timer fires on the next turn of the event loop, after the click has already
    // started the scan.
    QTimer::singleShot(0, frame.get(), [this] {
      fs::remove(dir.at("lib/zz_gone.txt"));
      fs::remove_all(dir.at("lib/zz_removed"));
    });
    waitForScan();
  }

  // Every row is a song of the library with its values, byte for byte, and
  // every song of the library is listed once.
  void expectEveryRowAsWritten() {
    SongListModel& model = list().model();
    std::map<std::string, int> listed;
    for (int row = 0; row < model.rowCount(); ++row) {
      const SongRow& song = model.rowAt(row);
      const std::string path = model.songFilePath(row);
      ++listed[path];
      // ASSERT_NE ends the check at the first row whose path was never written.
      const auto it = expected.find(path);
      ASSERT_NE(it, expected.end()) << "unexpected row " << path;
      EXPECT_EQ(song.values[SongListModel::Path], fs::path(path).parent_path().native());
      EXPECT_EQ(song.values[SongListModel::FileName], fs::path(path).filename().native());
      const Tags values = {song.values[SongListModel::Artist], song.values[SongListModel::Title],
                           song.values[SongListModel::Genre], song.values[SongListModel::Edition]};
      // The whole array is compared at once, and only the first 40 bytes of the artist are
      // printed, because some values are 100,000 bytes long.
      EXPECT_TRUE(values == it->second) << path << ": artist begins " << values[0].substr(0, 40);
    }
    // operator[] yields 0 for a song that was never listed, so both missing songs and duplicates
    // fail here.
    for (const auto& [path, tags] : expected) EXPECT_EQ(listed[path], 1) << path;
  }

  void expectSkippedWithTheirReasons() {
    std::map<std::string, int> reported;
    for (const SkippedItem& item : list().skippedItems()) {
      reported[item.path] = item.number;
      EXPECT_NE(item.description.find(item.path), std::string::npos) << item.description;
    }
    EXPECT_EQ(reported, skipped);
  }

  // Throws rather than using ASSERT, because gtest's fatal assertions can only be used in
  // functions that return void.
  const SongRow& row(const std::string& relative) {
    SongListModel& model = list().model();
    for (int r = 0; r < model.rowCount(); ++r) {
      if (model.songFilePath(r) == dir.at("lib/" + relative)) return model.rowAt(r);
    }
    throw std::runtime_error("no row for " + relative);
  }

  std::string lib;
  std::optional<test::DeepTree> deep;
  std::map<std::string, Tags> expected;  // song file path -> listed values
  std::map<std::string, int> skipped;    // path -> error number
};

TEST_F(HostileLibraryTest, EveryItemIsListedOrSkippedAndValidationAndExportGoOnPastABadSong) {
  start();
  scanTheLibrary();
  ASSERT_FALSE(list().isScanning());
  EXPECT_EQ(messageBox("errorMessage"), nullptr);
  expectEveryRowAsWritten();
  expectSkippedWithTheirReasons();

  // Text that is not valid UTF-8 shows by the Windows-1252 rule; a huge
  // value is shown cut and kept whole.
  EXPECT_EQ(row("h/truncated.txt").text(SongListModel::Title), QString::fromUtf8("Tail\u00E2\u201A"));
  EXPECT_EQ(row("h/unassigned.txt").text(SongListModel::Artist), QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D"));
  EXPECT_EQ(row("h/caf\xE9.txt").text(SongListModel::FileName), QString::fromUtf8("caf\u00E9.txt"));
  // The row keeps 100,000 bytes, but the cell shows the first 4096 characters followed by U+2026.
  EXPECT_EQ(row("h/long.txt").text(SongListModel::Artist), QString(4096, QLatin1Char('a')) + QChar(0x2026));

  // Validation of every row: the song that fails is named, the others'
  // blocks are in the report.
  const int rows = list().model().rowCount();
  list().findChild<QAction*>("mnuSelectAll")->trigger();
  list().findChild<QAction*>("mnuValidateTags")->trigger();
  QMessageBox* failure = messageBox("errorMessage");
  ASSERT_NE(failure, nullptr);
  EXPECT_TRUE(failure->text().contains("1 checked song"));
  EXPECT_TRUE(failure->informativeText().contains("overflow.txt")) << failure->informativeText().toStdString();
  // Every row except the failing one adds one "\n#ARTIST: " block to the report, so the count is
  // rows − 1.
  EXPECT_EQ(frame->response()->reportText().count("\n#ARTIST: "), rows - 1);
  // Closing the box means the export check below cannot see this one.
  answer("errorMessage", QMessageBox::Ok);

  // The export has one row per listed song.
  savedFileName = QString::fromStdString(dir.makeFolder("out") + "/list.html");
  frame->findChild<QAction*>("ExportSongList")->trigger();
  EXPECT_EQ(messageBox("errorMessage"), nullptr);
  const std::string page = test::readFile(dir.at("out/list.html"));
  int exported = 0;
  // Each search starts one byte past the last match, so every "<tr><td>" is counted once.
  for (std::size_t at = page.find("<tr><td>"); at != std::string::npos; at = page.find("<tr><td>", at + 1)) ++exported;
  EXPECT_EQ(exported, rows);

  // A name that is not UTF-8 opens from its row; Browse and a new scan work.
  const std::string latinName = dir.at("lib/h/caf\xE9.txt");
  frame->txtViewer()->openSong("caf\xE9.txt", latinName);
  EXPECT_EQ(frame->txtViewer()->loadedFilePath(), latinName);
  // A fresh scan of a one-song folder must replace the rows and clear the skipped items from the
  // hostile scan.
  writeSong("small/one.txt", "#ARTIST:Small");
  pickedFolder = QString::fromStdString(dir.at("small"));
  QTest::mouseClick(list().findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
  waitForScan();
  ASSERT_EQ(list().model().rowCount(), 1);
  EXPECT_EQ(list().model().rowAt(0).values[SongListModel::Artist], "Small");
  EXPECT_TRUE(list().skippedItems().empty());
  // The stored folder ends with a slash.
  EXPECT_EQ(setting("Folders", "LastSongFolder"), dir.at("small/"));
}

}  // namespace
}  // namespace melvo
