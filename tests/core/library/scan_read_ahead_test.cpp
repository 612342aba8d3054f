#include "core/library/scan_read_ahead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/hostile_library.h"
#include "support/recording_rows.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;

const ReadAheadOptions kSequential{0};
// Workers that start after the first song read.
const ReadAheadOptions kOneAhead{.workers = 4, .window = 1, .slowRead = {}, .slowReadsToStart = 1};
const ReadAheadOptions kFarAhead{.workers = 8, .slowRead = {}, .slowReadsToStart = 1};

// text with every mention of root replaced, so that scans of two copies
// of a tree compare.
std::string relativeTo(const std::string& text, const std::string& root) {
  std::string relative;
  std::size_t from = 0;
  for (auto at = text.find(root); at != std::string::npos; at = text.find(root, from)) {
    relative.append(text, from, at - from).append("~");
    from = at + root.size();
  }
  return relative.append(text, from);
}

// What a scan showed: each row's values and each skipped item, in order.
std::vector<std::string> scanned(
    const std::string& root, const ReadAheadOptions& options, const ScanYield& yield = [] { return true; }) {
  test::RecordingRows rows;
  const ScanResult result = BuildFileList(root, rows, yield, options);
  std::vector<std::string> shown;
  for (const test::RecordingRows::Row& row : rows.rows) {
    std::string line = "row";
    for (const std::string& value : row) line += "|" + value;
    shown.push_back(relativeTo(line, root));
  }
  for (const SkippedItem& item : result.skipped) {
    shown.push_back(
        relativeTo("skipped|" + item.path + "|" + std::to_string(item.number) + "|" + item.description, root));
  }
  return shown;
}

TEST(ScanReadAhead, TheHostileLibraryListsAsInOneReadAtATime) {
  test::TempFolder dir;
  const test::HostileLibrary library(dir);
  test::Unprivileged nobody;
  const std::vector<std::string> sequential = scanned(library.path(), kSequential);
  ASSERT_GT(sequential.size(), library.expected.size());
  const ReadAheadOptions kFewBytes{.workers = 2, .heldBytes = 1, .slowRead = {}, .slowReadsToStart = 1};
  for (const ReadAheadOptions& options : {kFarAhead, kOneAhead, kFewBytes}) {
    EXPECT_EQ(scanned(library.path(), options), sequential)
        << options.workers << " workers, window " << options.window << ", " << options.heldBytes << " bytes";
  }
}

// Folders change while they are scanned, each change at least two reads
// ahead of the scan: a scan one read ahead shows what a sequential one
// shows.
TEST(ScanReadAhead, ATreeThatChangesDuringTheScanListsAsInOneReadAtATime) {
  test::TempFolder dir;
  const auto scanChangingTree = [&dir](const std::string& name, const ReadAheadOptions& options) {
    for (const char* song : {"a/1.txt", "a/2.txt", "a/3.txt", "m/x.txt", "m/sub/y.txt", "q/q1.txt", "q/q2.txt",
                             "q/qsub/s.txt", "z/z.txt"}) {
      dir.write(name + "/" + song, std::string("#ARTIST:") + song + "\r\n");
    }
    const std::string root = dir.at(name);
    int yields = 0;
    return scanned(root, options, [&] {
      if (++yields == 2) {  // after a/1.txt
        fs::remove(root + "/a/3.txt");
        fs::remove_all(root + "/m/sub");
        dir.write(name + "/q/q0.txt", "#ARTIST:new\r\n");
        fs::remove(root + "/q/q2.txt");
        fs::rename(root + "/q/qsub", root + "/q/asub");
      }
      if (yields == 6) fs::remove_all(root + "/z");  // after m/x.txt
      return true;
    });
  };
  const std::vector<std::string> sequential = scanChangingTree("sequential", kSequential);
  EXPECT_EQ(scanChangingTree("ahead", kOneAhead), sequential);
  EXPECT_EQ(sequential.size(), 8u) << "six rows, a/3.txt and z skipped";
}

// The workers start in the middle of a deep tree (after the second song):
// they begin with what the scan has not reached yet at every level.
TEST(ScanReadAhead, WorkersStartingDeepInTheTreeListAsInOneReadAtATime) {
  test::TempFolder dir;
  for (const char* song : {"a/b/c/1.txt", "a/b/c/2.txt", "a/b/c/3.txt", "a/b/c/d/4.txt", "a/b/c2/5.txt", "a/b/6.txt",
                           "a/b2/7.txt", "a/8.txt", "z/9.txt"}) {
    dir.write("lib/" + std::string(song), std::string("#TITLE:") + song + "\r\n");
  }
  fs::create_directory_symlink(dir.at("lib/a"), dir.at("lib/a/b/c/loop"));
  const ReadAheadOptions lateStart{.slowRead = {}, .slowReadsToStart = 2};
  int mostWorkers = 0;
  const std::vector<std::string> ahead = scanned(dir.at("lib"), lateStart, [&] {
    mostWorkers = std::max(mostWorkers, ReadAheadPool::liveWorkers());
    return true;
  });
  EXPECT_EQ(ahead, scanned(dir.at("lib"), kSequential));
  EXPECT_EQ(mostWorkers, lateStart.workers);
}

TEST(ScanReadAhead, AStoppedScanLeavesNoWorkerBehind) {
  test::TempFolder dir;
  for (int i = 0; i < 50; ++i) dir.write("lib/d" + std::to_string(i) + "/s.txt", "#ARTIST:A\r\n");
  int yields = 0;
  test::RecordingRows rows;
  const ScanResult result = BuildFileList(
      dir.at("lib"), rows, [&] { return ++yields < 5; }, kFarAhead);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(ReadAheadPool::liveWorkers(), 0);
}

}  // namespace
}  // namespace melvo
