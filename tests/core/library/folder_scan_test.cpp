/*
 * Tests BuildFileList, which walks a chosen folder and hands each song it finds to a row store.
 * Here the store is a RecordingRows, whose rows hold name, folder, artist, title, genre and
 * edition. The scan calls yield as it goes and ends as soon as yield returns false.
 * ReadAheadOptions set how far reads run ahead of the walk, and ReadAheadOptions{0} reads one
 * thing at a time. Failures below the chosen folder become SkippedItem entries in the ScanResult
 * and the walk continues. Only a missing or unreadable chosen folder throws.
 */
#include "core/library/folder_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/song/song_file_tools.h"
#include "core/song/song_header.h"
#include "support/deep_tree.h"
#include "support/recording_rows.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace melvo {
namespace {

using test::RecordingRows;
using test::TempFolder;
using Row = RecordingRows::Row;

class BuildFileListTest : public ::testing::Test {
 protected:
  // The rows are cleared first so that rows holds only this scan, which lets one test compare
  // scans of several spellings of the same folder. The default yield never stops the scan.
  ScanResult scan(
      const std::string& folder, const ScanYield& yield = [] { return true; }, const ReadAheadOptions& readAhead = {}) {
    rows.rows.clear();
    return BuildFileList(folder, rows, yield, readAhead);
  }
  // The blank line after the title ends the header.
  std::string song(const std::string& relative, const std::string& header = "#TITLE:t\r\n\r\n") {
    return dir.write(relative, header);
  }

  TempFolder dir;
  RecordingRows rows;
};

TEST_F(BuildFileListTest, ListsSongsOfAFolderFirstThenEachSubFolderDepthFirst) {
  // The value is everything after the first colon, as written: the leading space in " Art" stays
  // and "Ti:tle" keeps its second colon. Text after the blank line is not a tag.
  song("lib/b.txt", "#ARTIST: Art\r\n#TITLE:Ti:tle\r\n#GENRE:Pop\r\n#EDITION:E1\r\n\r\nla la\r\n");
  song("lib/a.TXT");
  // The suffix check ignores case and needs no dot: "lyricstxt" and "txt" are songs, while
  // "notes.text" and "cover.jpg" are not.
  song("lib/lyricstxt");
  song("lib/txt");
  song("lib/notes.text");
  song("lib/cover.jpg");
  song("lib/z/last.txt");
  song("lib/m/deep/er/low.txt");
  song("lib/m/m.tXt");
  const std::string lib = dir.at("lib");

  scan(lib);
  // The files of lib come first in byte order, then each sub-folder in byte order. Inside m, its
  // own m.tXt comes before the songs of its deeper folder.
  EXPECT_EQ(rows.songPaths(),
            (std::vector<std::string>{lib + "/a.TXT", lib + "/b.txt", lib + "/lyricstxt", lib + "/txt",
                                      lib + "/m/m.tXt", lib + "/m/deep/er/low.txt", lib + "/z/last.txt"}));
  EXPECT_EQ(rows.rows[1], (Row{"b.txt", lib, " Art", "Ti:tle", "Pop", "E1"}));
  // Tags that are absent give empty strings.
  EXPECT_EQ(rows.rows[0], (Row{"a.TXT", lib, "", "t", "", ""}));

  const std::vector<Row> plain = rows.rows;
  // A trailing slash, and a relative path after chdir, give identical rows, so the stored folder
  // is absolute and carries no trailing separator.
  scan(lib + "/");
  EXPECT_EQ(rows.rows, plain);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  scan("lib");
  std::filesystem::current_path(before);
  EXPECT_EQ(rows.rows, plain);
  // "." and repeated separators name nothing; ".." stays (a link may lead
  // there).
  for (const std::string& spelling : {"/" + lib + "/./", dir.path() + "//./lib//"}) {
    scan(spelling);
    EXPECT_EQ(rows.rows, plain) << spelling;
  }
  // Only ".." survives in the stored folder. It is not collapsed, because a link may make "z/.."
  // lead somewhere other than lib.
  scan(lib + "/z/..");
  EXPECT_EQ(rows.rows[0][1], lib + "/z/..");
}

TEST_F(BuildFileListTest, OnlyRegularFilesAreSongsAndLinksAreFollowed) {
  song("lib/real.txt");
  dir.makeFolder("lib/folder.txt");
  ASSERT_EQ(::mkfifo(dir.at("lib/fifo.txt").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("real.txt", dir.at("lib/link.txt").c_str()), 0);
  ASSERT_EQ(::symlink("gone.txt", dir.at("lib/dangling.txt").c_str()), 0);

  const ScanResult result = scan(dir.at("lib"));
  // The link to real.txt is a song of its own. The folder named .txt, the fifo and the dangling
  // link are not songs, and none of them is reported as skipped.
  EXPECT_EQ(rows.songPaths(), (std::vector<std::string>{dir.at("lib/link.txt"), dir.at("lib/real.txt")}));
  EXPECT_TRUE(result.skipped.empty());
}

TEST_F(BuildFileListTest, NoFolderIsEnteredTwiceSoLinkLoopsEnd) {
  song("lib/a/one.txt");
  song("lib/b/two.txt");
  ASSERT_EQ(::symlink("..", dir.at("lib/a/up").c_str()), 0);
  ASSERT_EQ(::symlink(".", dir.at("lib/a/self").c_str()), 0);
  // The "0-" prefix sorts before "self" and "up" in byte order, so this link is the first
  // sub-folder of a to be entered.
  ASSERT_EQ(::symlink(dir.at("lib/b").c_str(), dir.at("lib/a/0-to-b").c_str()), 0);

  // The self and up links reach folders that were already entered, and so does lib/b itself later
  // on. None of these revisits is reported.
  const ScanResult result = scan(dir.at("lib"));
  // b is reached first through the link inside a, and only then skipped.
  EXPECT_EQ(rows.songPaths(), (std::vector<std::string>{dir.at("lib/a/one.txt"), dir.at("lib/a/0-to-b/two.txt")}));
  EXPECT_TRUE(result.skipped.empty());
}

TEST_F(BuildFileListTest, UnreadableSongsAndFoldersAreSkippedAndReportedWhileTheScanGoesOn) {
  // A header with no final line end and no blank line still yields its tags.
  song("lib/1-header-only.txt", "#ARTIST:A\r\n#TITLE:T\r\n#GENRE:G");
  song("lib/2-empty.txt", "");
  // A tag name over 300 bytes long is reported as Overflow. The file is skipped instead of ending
  // the scan.
  song("lib/3-overflow.txt", "#TITLE" + std::string(300, 'x') + ":late\r\n\r\n");
  song("lib/4-locked.txt");
  song("lib/5-fine.txt");
  song("lib/locked/hidden.txt");
  song("lib/sub/6-below.txt");
  ::chmod(dir.at("lib/4-locked.txt").c_str(), 0);
  ::chmod(dir.at("lib/locked").c_str(), 0);

  ScanResult result;
  {
    // The unprivileged scope ends before the checks, so later cleanup runs with the test's own
    // rights.
    test::Unprivileged nobody;
    result = scan(dir.at("lib"));
  }
  EXPECT_EQ(rows.rows[0], (Row{"1-header-only.txt", dir.at("lib"), "A", "T", "G", ""}));
  EXPECT_EQ(rows.rows[1], (Row{"2-empty.txt", dir.at("lib"), "", "", "", ""}));
  EXPECT_EQ(rows.songPaths(), (std::vector<std::string>{dir.at("lib/1-header-only.txt"), dir.at("lib/2-empty.txt"),
                                                        dir.at("lib/5-fine.txt"), dir.at("lib/sub/6-below.txt")}));
  // The skipped items follow the walk order: the files of lib in byte order, then the folder
  // locked, which sorts before sub.
  ASSERT_EQ(result.skipped.size(), 3u);
  EXPECT_EQ(result.skipped[0].path, dir.at("lib/3-overflow.txt"));
  EXPECT_EQ(result.skipped[0].number, err::Overflow);
  EXPECT_EQ(result.skipped[1].path, dir.at("lib/4-locked.txt"));
  EXPECT_EQ(result.skipped[1].number, err::PermissionDenied);
  EXPECT_NE(result.skipped[1].description.find("4-locked.txt"), std::string::npos);
  EXPECT_EQ(result.skipped[2].path, dir.at("lib/locked"));
  EXPECT_EQ(result.skipped[2].number, err::PermissionDenied);
}

TEST_F(BuildFileListTest, SongsAndSubFoldersThatVanishDuringTheScanAreSkippedAndReported) {
  song("lib/a.txt");
  song("lib/b.txt");
  song("lib/gone/x.txt");
  song("lib/kept/z.txt");

  // Read one thing at a time, as each is reached (read ahead, b.txt may be
  // read before it goes).
  bool removed = false;
  // The first yield comes after a.txt. It removes b.txt and the folder gone before either is read,
  // so they are reported as FileNotFound and PathNotFound while kept is still scanned.
  const ScanResult result = scan(
      dir.at("lib"),
      [&] {
        if (!removed) {
          std::filesystem::remove(dir.at("lib/b.txt"));
          std::filesystem::remove_all(dir.at("lib/gone"));
          removed = true;
        }
        return true;
      },
      ReadAheadOptions{0});
  EXPECT_EQ(rows.songPaths(), (std::vector<std::string>{dir.at("lib/a.txt"), dir.at("lib/kept/z.txt")}));
  ASSERT_EQ(result.skipped.size(), 2u);
  EXPECT_EQ(result.skipped[0].path, dir.at("lib/b.txt"));
  EXPECT_EQ(result.skipped[0].number, err::FileNotFound);
  EXPECT_EQ(result.skipped[1].path, dir.at("lib/gone"));
  EXPECT_EQ(result.skipped[1].number, err::PathNotFound);
}

TEST_F(BuildFileListTest, TheChosenFolderMissingOrUnreadableIsAnErrorWithThePrefix) {
  // An empty path lists nothing, throws nothing and does not count as stopped.
  const ScanResult none = scan("");
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_FALSE(none.stopped);

  // The lambda returns 0 when nothing is thrown, so a scan that fails to throw fails the
  // comparison that follows.
  const auto failureOf = [&](const std::string& folder) {
    try {
      scan(folder);
    } catch (const RuntimeError& failure) {
      EXPECT_TRUE(failure.description().starts_with(kLibraryErrorPrefix)) << failure.description();
      return failure.number();
    }
    return 0;
  };
  EXPECT_EQ(failureOf(dir.at("missing")), err::PathNotFound);
  // A file given as the chosen folder is PathNotFound, and its message still starts with the
  // prefix.
  EXPECT_EQ(failureOf(song("file.txt")), err::PathNotFound);
  const std::string locked = dir.makeFolder("locked");
  ::chmod(locked.c_str(), 0);
  test::Unprivileged nobody;
  EXPECT_EQ(failureOf(locked), err::PermissionDenied);
}

TEST_F(BuildFileListTest, YieldsAfterEveryFileAndBeforeEverySubFolderAndStopsAtOnce) {
  song("lib/a.txt");
  song("lib/cover.jpg");
  song("lib/s1/b.txt");
  song("lib/s2/c.txt");
  song("lib/s2/d.txt");

  int yields = 0;
  EXPECT_FALSE(scan(dir.at("lib"), [&] { return ++yields, true; }).stopped);
  // The five files include cover.jpg: every file yields, song or not, and each of s1 and s2 yields
  // before it is entered.
  EXPECT_EQ(yields, 7);  // five files, two sub-folders

  for (int stopAt = 1; stopAt <= 7; ++stopAt) {
    yields = 0;
    RecordingRows store;
    const ScanResult result =
        BuildFileList(dir.at("lib"), store, [&] { return !(store.stopped = ++yields == stopAt); });
    EXPECT_FALSE(store.changedAfterStop) << "rows added or changed after the scan was told to stop";
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(yields, stopAt);
  }
}

TEST_F(BuildFileListTest, EndlessAndHugeFilesCostABoundedReadAndTheGoodSongsAreListed) {
  song("lib/good.txt", "#ARTIST:Good\r\n#TITLE:Song\r\n\r\n");
  // 100 GB of zeros that take no disk space, and a /proc file without end.
  const int sparse = ::open(dir.at("lib/zeros.txt").c_str(), O_WRONLY | O_CREAT, 0644);
  // Shifting 100 left by 30 gives 107374182400 bytes, so the file reports a 100 GiB size while
  // only a bounded part of it is read.
  ASSERT_EQ(::ftruncate(sparse, off_t{100} << 30), 0);
  ::close(sparse);
  std::filesystem::create_symlink("/proc/self/pagemap", dir.at("lib/pagemap.txt"));
  // "#" lines beyond the header's limit: the tag below them is absent.
  std::string hashes = "#ARTIST:Early\r\n";
  while (hashes.size() <= 2 * kMaxHeaderBytes) hashes += "#\r\n";
  song("lib/hashes.txt", hashes + "#TITLE:Too Late\r\n");
  const ScanResult result = scan(dir.at("lib"));
  EXPECT_TRUE(result.skipped.empty());
  // The huge file, the endless file and the long header each give a row rather than a skipped
  // item, and the rows appear in byte order of their names.
  EXPECT_EQ(rows.rows, (std::vector<Row>{{"good.txt", dir.at("lib"), "Good", "Song", "", ""},
                                         {"hashes.txt", dir.at("lib"), "Early", "", "", ""},
                                         {"pagemap.txt", dir.at("lib"), "", "", "", ""},
                                         {"zeros.txt", dir.at("lib"), "", "", "", ""}}));
}

TEST_F(BuildFileListTest, ATreeThousandsOfLevelsDeepIsListedWhole) {
  constexpr int kDepth = 3000;
  // A song in every hundredth level, titled with its level.
  const test::DeepTree tree(dir.path(), kDepth, [](int level) -> std::optional<std::string> {
    if (level % 100 != 0) return std::nullopt;
    return "#TITLE:" + std::to_string(level) + "\r\n\r\n";
  });
  const ScanResult result = scan(dir.path());
  EXPECT_TRUE(result.skipped.empty());
  // Thirty rows are expected, one for each hundredth level up to 3000. Column 3 is the title, so
  // row i carries 100 times (i + 1).
  ASSERT_EQ(rows.rows.size(), static_cast<std::size_t>(kDepth / 100));
  for (std::size_t i = 0; i < rows.rows.size(); ++i) ASSERT_EQ(rows.rows[i][3], std::to_string(100 * (i + 1)));
  const std::string deepest = rows.songPaths().back();
  // The deepest path is longer than PATH_MAX, yet GetTagValue still reads the title "3000" from
  // it.
  EXPECT_GT(deepest.size(), static_cast<std::size_t>(PATH_MAX));
  EXPECT_EQ(GetTagValue(deepest, "#TITLE"), std::to_string(kDepth));
}

}  // namespace
}  // namespace melvo
