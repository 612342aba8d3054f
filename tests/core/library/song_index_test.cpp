#include "core/library/song_index.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/base/runtime_error.h"
#include "core/files/path_text.h"
#include "core/library/indexed_scan.h"
#include "support/hostile_library.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every row as one line: what a list shows of a song.
std::vector<std::string> described(const std::vector<IndexedSong>& songs) {
  std::vector<std::string> lines;
  for (const IndexedSong& song : songs) {
    std::string line = joinPath(song.folder, song.name);
    for (const std::string& value : song.song.values) line += "|" + value;
    line += "|" + std::to_string(song.song.encoding ? static_cast<int>(*song.song.encoding) : -1);
    lines.push_back(line + "|" + std::to_string(song.song.stamp.modifiedNs));
  }
  return lines;
}

// What the list shows once a scan with the index has ended.
struct Listed {
  std::vector<IndexedSong> songs;
  std::size_t fromIndex = 0;  // rows the index gave at once
  IndexedScanOutcome outcome;
};

// Runs SQL on the index as another program would.
void runSql(const std::string& index, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(index.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SongIndexTest : public ::testing::Test {
 protected:
  SongIndexTest() { test::giveToUnprivilegedUser(cache); }

  // A scan of the library with the index, as the user "nobody" where the
  // library holds what only permissions keep out.
  Listed scanWithIndex(ScanKind kind = ScanKind::Start, std::shared_ptr<ListedLibrary> listed = nullptr) {
    test::Unprivileged nobody;
    Listed seen;
    std::vector<IndexedSong> replacement;
    const auto list = [&](const SharedSong& song, RowSource source) {
      if (source == RowSource::Replacement) return replacement.push_back(*song);
      seen.fromIndex += source == RowSource::Index ? 1 : 0;
      seen.songs.push_back(*song);
    };
    seen.outcome = RunIndexedScan({lib, kind, std::move(listed), index, {}}, list, [] { return true; });
    if (seen.outcome.keep && seen.outcome.indexProblem.empty()) {
      seen.outcome.indexProblem = KeepInIndex(index, lib, *seen.outcome.listed);
    }
    if (seen.outcome.replaces) seen.songs = std::move(replacement);
    return seen;
  }

  // The list a scan without the index gives must be the same, rows and
  // skipped items.
  void expectAsAFullScan(const Listed& seen) {
    Listed full;
    {
      test::Unprivileged nobody;
      full.outcome = RunIndexedScan(
          {lib, ScanKind::Full, nullptr, "", {}},
          [&](const SharedSong& song, RowSource) { full.songs.push_back(*song); }, [] { return true; });
    }
    // The first row that differs, as the rows of the deep tree are long.
    const std::vector<std::string> rows = described(seen.songs), expected = described(full.songs);
    const auto [row, wanted] = std::mismatch(rows.begin(), rows.end(), expected.begin(), expected.end());
    EXPECT_EQ(row == rows.end() ? "(no more rows)" : *row, wanted == expected.end() ? "(no more rows)" : *wanted);
    EXPECT_EQ(seen.outcome.skipped, full.outcome.skipped);
  }

  std::string song(const std::string& relative, const std::string& title) {
    return dir.write("lib/" + relative, "#ARTIST:A\r\n#TITLE:" + title + "\r\n\r\nla\r\n");
  }

  test::TempFolder dir;
  std::string lib = dir.makeFolder("lib");
  std::string cache = dir.makeFolder("cache");
  std::string index = cache + "/song-index.sqlite3";
};

TEST_F(SongIndexTest, AfterEveryKindOfChangeTheListIsExactlyWhatAFullScanGives) {
  test::giveToUnprivilegedUser(dir.path());
  const test::HostileLibrary library(dir);
  song("changes/two.txt", "Two");
  const std::string edited = song("changes/edited.txt", "Old");
  song("changes/renamed.txt", "Renamed");
  song("touched/stays.txt", "Stays");
  song("replaced/gone.txt", "Gone");
  song("elsewhere/there.txt", "There");
  song("closed/secret.txt", "Secret");
  dir.write("target/becomes-a-file/inside.txt", "#TITLE:Inside\r\n");
  dir.makeFolder("lib/links");
  fs::create_directory_symlink(dir.at("target/becomes-a-file"), dir.at("lib/links/link.txt"));
  // Chains of links that reach their folders one by one, but not in one
  // path: lib/far/near counts more links than the system follows.
  dir.makeFolder("far/inside");
  dir.makeFolder("near");
  dir.makeFolder("chains");
  for (const char* chain : {"far", "near"}) {
    fs::create_directory_symlink(dir.at(chain), dir.at(std::string("chains/") + chain + "0"));
    for (int i = 1; i <= 24; ++i) {
      fs::create_directory_symlink(dir.at(std::string("chains/") + chain + std::to_string(i - 1)),
                                   dir.at(std::string("chains/") + chain + std::to_string(i)));
    }
  }
  fs::create_directory_symlink(dir.at("chains/far24"), dir.at("lib/far"));
  fs::create_directory_symlink(dir.at("chains/near20"), dir.at("far/near"));

  // What a scan read is trusted once the clock has moved on from it.
  std::this_thread::sleep_for(2100ms);
  const Listed first = scanWithIndex();
  EXPECT_EQ(first.fromIndex, 0u);
  expectAsAFullScan(first);
  ASSERT_TRUE(first.outcome.listed && first.outcome.listed->indexed);

  // A song whose stamp is the same is not read again.
  runSql(index, "UPDATE songs SET title = CAST('From the index' AS BLOB) WHERE name = CAST('edited.txt' AS BLOB)");
  const Listed unchanged = scanWithIndex();
  EXPECT_EQ(unchanged.fromIndex, unchanged.songs.size());
  EXPECT_FALSE(unchanged.outcome.replaces);
  bool kept = false;
  for (const IndexedSong& row : unchanged.songs) kept = kept || row.song.values[1] == "From the index";
  EXPECT_TRUE(kept) << "the unchanged song was read again";

  // Every kind of change: added, removed, renamed, edited with the same size
  // and modification time, a folder touched, a folder replaced by a link, a
  // link whose target changed kind, a folder closed to the user.
  struct stat before {};
  ASSERT_EQ(::stat(edited.c_str(), &before), 0);
  ASSERT_EQ(::chmod(dir.at("lib/closed").c_str(), 0), 0);  // its modification time stays
  song("changes/added.txt", "Added");
  fs::remove(dir.at("lib/changes/two.txt"));
  fs::rename(dir.at("lib/changes/renamed.txt"), dir.at("lib/changes/now-named.txt"));
  song("changes/edited.txt", "New");
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, edited.c_str(), times, 0), 0);
  fs::remove(song("touched/passing.txt", "Passing"));
  fs::remove_all(dir.at("lib/replaced"));
  fs::create_directory_symlink(dir.at("lib/elsewhere"), dir.at("lib/replaced"));
  fs::remove_all(dir.at("target/becomes-a-file"));
  dir.write("target/becomes-a-file", "#TITLE:A file now\r\n");
  const Listed changed = scanWithIndex();
  EXPECT_TRUE(changed.outcome.replaces);
  expectAsAFullScan(changed);

  // A refresh of the list as shown (F5) finds the next change too.
  fs::remove(dir.at("lib/changes/added.txt"));
  const Listed refreshed = scanWithIndex(ScanKind::Refresh, changed.outcome.listed);
  EXPECT_EQ(refreshed.fromIndex, 0u);
  expectAsAFullScan(refreshed);
}

TEST_F(SongIndexTest, AnIndexThatIsMissingDamagedOrOfANewerSchemaIsMadeAnewWithoutAWord) {
  song("a.txt", "A");
  song("sub/b.txt", "B");
  const std::pair<const char*, std::function<void()>> damages[] = {
      {"missing", [&] { fs::remove(index); }},
      {"empty", [&] { fs::resize_file(index, 0); }},
      {"truncated", [&] { fs::resize_file(index, fs::file_size(index) / 2); }},
      {"corrupt",
       [&] { std::ofstream(index, std::ios::in | std::ios::binary).write(std::string(8192, 'x').data(), 8192); }},
      {"of a newer schema",
       [&] { runSql(index, "PRAGMA user_version = " + std::to_string(SongIndex::kSchemaVersion + 1)); }},
      {"a listing without its last NUL", [&] { runSql(index, "UPDATE folders SET files = CAST('a.txt' AS BLOB)"); }},
      {"a listing that climbs out",
       [&] { runSql(index, "UPDATE folders SET subfolders = CAST('..' AS BLOB) || x'00'"); }},
      {"a scan time at the start of time",
       [&] { runSql(index, "UPDATE libraries SET scanned = -9223372036854775807 - 1"); }},
  };
  for (const auto& [damage, doIt] : damages) {
    SCOPED_TRACE(damage);
    scanWithIndex();
    doIt();
    const Listed seen = scanWithIndex();
    expectAsAFullScan(seen);
    EXPECT_EQ(seen.outcome.indexProblem, "");
    EXPECT_EQ(scanWithIndex().fromIndex, 2u) << "the index was not made anew";
  }
}

// A scan with an index that cannot be written lists the library right and
// says why the index could not be kept.
class UnwritableIndexTest : public SongIndexTest {
 protected:
  void expectListedAndTold(const char* cause) {
    song("new" + std::to_string(++m_added) + ".txt", "New");
    const Listed seen = scanWithIndex();
    expectAsAFullScan(seen);
    EXPECT_NE(seen.outcome.indexProblem.find(index), std::string::npos) << seen.outcome.indexProblem;
    EXPECT_NE(seen.outcome.indexProblem.find(cause), std::string::npos) << seen.outcome.indexProblem;
  }

 private:
  int m_added = 0;
};

TEST_F(UnwritableIndexTest, ReadOnly) {
  song("a.txt", "A");
  scanWithIndex();
  ::chmod(index.c_str(), 0444);
  expectListedAndTold("read-only");
}

TEST_F(UnwritableIndexTest, ASymbolicLinkAtItsPlaceIsNeverFollowed) {
  const std::string other = dir.write("other.db", "another program's data");
  fs::create_symlink(other, index);
  expectListedAndTold("symbolic link");
  EXPECT_EQ(test::readFile(other), "another program's data");
}

TEST_F(UnwritableIndexTest, LockedByAnotherProgramForLongerThanTheBusyTimeout) {
  song("a.txt", "A");
  scanWithIndex();
  int locked[2];
  ASSERT_EQ(::pipe(locked), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(index.c_str(), &db);
    const bool holds = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    (void)::write(locked[1], holds ? "y" : "n", 1);
    std::this_thread::sleep_for(SongIndex::kBusyTimeout + 3s);
    ::_exit(0);
  }
  char holds = 0;
  ASSERT_EQ(::read(locked[0], &holds, 1), 1);
  ASSERT_EQ(holds, 'y');
  expectListedAndTold("locked");
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
}

TEST_F(UnwritableIndexTest, OnAFullDisk) {
  if (::mount("tmpfs", cache.c_str(), "tmpfs", 0, "size=512k,mode=0777") != 0) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  song("a.txt", "A");
  scanWithIndex();
  {
    std::ofstream filler(cache + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  for (int i = 0; i < 200; ++i) song("more/" + std::to_string(i) + ".txt", std::string(200, 't'));
  expectListedAndTold("No space left");
  // With room again the index is kept, and lists at once.
  fs::remove(cache + "/filler");
  EXPECT_EQ(scanWithIndex().outcome.indexProblem, "");
  EXPECT_EQ(scanWithIndex().fromIndex, 202u);
  ::umount2(cache.c_str(), MNT_DETACH);
}

TEST_F(SongIndexTest, CopiesThatFindItDamagedAtOnceWaitForTheOneThatMakesItAnew) {
  song("a.txt", "A");
  dir.write("cache/song-index.sqlite3", std::string(65536, 'x'));
  std::vector<pid_t> copies;
  for (int i = 0; i < 6; ++i) {
    if (const pid_t copy = ::fork(); copy != 0) {
      copies.push_back(copy);
      continue;
    }
    try {
      SongIndex(index).load(lib);
      ::_exit(0);
    } catch (const RuntimeError& failure) {
      std::fprintf(stderr, "copy: %s\n", failure.description().c_str());
      ::_exit(1);
    }
  }
  for (const pid_t copy : copies) {
    int status = 0;
    ::waitpid(copy, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy could not use the index";
  }
}

TEST_F(SongIndexTest, TwoCopiesOfTheProgramUseOneIndexAtOnce) {
  for (int i = 0; i < 50; ++i) song("s" + std::to_string(i) + ".txt", "Song");
  const pid_t other = ::fork();
  if (other == 0) {
    // The other copy scans fully, keeping the index each time.
    bool sound = true;
    for (int round = 0; round < 20; ++round) {
      const Listed seen = scanWithIndex(ScanKind::Full);
      sound = sound && seen.outcome.indexProblem.empty() && !seen.outcome.failure && seen.songs.size() >= 50;
      if (!seen.outcome.indexProblem.empty()) std::fprintf(stderr, "child: %s\n", seen.outcome.indexProblem.c_str());
    }
    ::_exit(sound ? 0 : 1);
  }
  for (int round = 0; round < 20; ++round) {
    song("added" + std::to_string(round) + ".txt", "Added");
    const Listed seen = scanWithIndex();
    expectAsAFullScan(seen);
    EXPECT_EQ(seen.outcome.indexProblem, "");
  }
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy failed";
  const Listed last = scanWithIndex();
  EXPECT_EQ(last.fromIndex, 70u);
  expectAsAFullScan(last);
}

}  // namespace
}  // namespace melvo
