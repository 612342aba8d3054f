// Times the song index in the real windows under the offscreen platform,
// each figure against a full scan (Shift+F5) measured in the same run:
// - a start from the index until the list is complete, and until its check
//   for changes has ended, against a full scan of a warm disk (the best of
//   three each);
// - the same after the system's caches are dropped, against a full scan
//   after dropping them (needs root; otherwise said and left out);
// - a refresh (F5) that finds nothing changed, and one after a song changed;
// - the index's size on disk per 10,000 songs.
//
//   index_bench [songs ...]      (default 50000)

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/song_list/song_list_model.h"
#include "bench_window.h"
#include "core/files/path_text.h"
#include "core/library/indexed_scan.h"
#include "core/library/song_index.h"
#include "figure_table.h"
#include "song_library.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using melvo::bench::BenchWindow;
using melvo::bench::printFigure;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double bestOfThree(const std::function<double()>& measure) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) best = std::min(best, measure());
  return best;
}

// Whether the system's caches of files could be dropped.
bool dropCaches() {
  ::sync();
  std::ofstream control("/proc/sys/vm/drop_caches");
  return static_cast<bool>(control << "3\n" << std::flush);
}

void trigger(BenchWindow& window, const char* action) {
  window.list().findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

double fullScan(BenchWindow& window) {
  melvo::bench::waitForWorkThreads();
  const auto start = Clock::now();
  trigger(window, "mnuScanFully");
  melvo::bench::waitWhileScanning(window.list());
  return millisecondsSince(start);
}

double refresh(BenchWindow& window) {
  melvo::bench::waitForWorkThreads();
  const auto start = Clock::now();
  trigger(window, "mnuRescan");
  melvo::bench::waitWhileScanning(window.list());
  return millisecondsSince(start);
}

struct Start {
  double listed;   // until every row is in the list
  double checked;  // until the check for changes has ended
};

// A new window lists the library, as the program does at its start.
Start startFromIndex(const std::string& scratch, const std::string& library, int songs) {
  melvo::bench::waitForWorkThreads();
  BenchWindow window(scratch);
  const auto start = Clock::now();
  window.list().setSongFolder(library);
  while (window.list().model().rowCount() < songs && window.list().isScanning()) QApplication::processEvents();
  const double listed = millisecondsSince(start);
  melvo::bench::waitWhileScanning(window.list());
  return {listed, millisecondsSince(start)};
}

double megabytesOnDisk(const std::string& index) {
  std::uintmax_t bytes = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(index + suffix, error);
    if (!error) bytes += size;
  }
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The same without the window: the scan alone, a full scan that keeps the
// index, and a refresh that finds nothing changed.
void measureCore(const std::string& library, int songs) {
  const std::string size = std::to_string(songs) + " songs";
  const auto run = [&](melvo::ScanKind kind, std::shared_ptr<melvo::ListedLibrary> listed, const std::string& index) {
    const auto start = Clock::now();
    melvo::IndexedScanOutcome outcome = melvo::RunIndexedScan(
        {library, kind, std::move(listed), index, {}}, [](const melvo::SharedSong&, melvo::RowSource) {},
        [] { return true; });
    if (outcome.keep) melvo::KeepInIndex(index, library, *outcome.listed);
    return std::make_pair(millisecondsSince(start), outcome.listed);
  };
  const double alone = bestOfThree([&] { return run(melvo::ScanKind::Full, nullptr, "").first; });
  printFigure("core: full scan without the index, " + size, alone, "ms");
  std::shared_ptr<melvo::ListedLibrary> listed;
  const double keeping = bestOfThree([&] {
    auto [took, found] = run(melvo::ScanKind::Full, nullptr, melvo::songIndexPath());
    listed = found;
    return took;
  });
  printFigure("core: full scan keeping the index, " + size + " (vs without)", keeping, "ms", alone);
  printFigure("core: start from the index, nothing changed, " + size + " (vs without)",
              bestOfThree([&] { return run(melvo::ScanKind::Start, nullptr, melvo::songIndexPath()).first; }), "ms",
              alone);
  printFigure("core: refresh, nothing changed, " + size + " (vs without)",
              bestOfThree([&] { return run(melvo::ScanKind::Refresh, listed, melvo::songIndexPath()).first; }), "ms",
              alone);
}

void measure(const std::string& scratch, const std::string& library, int songs) {
  const std::string size = std::to_string(songs) + " songs";
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(melvo::songIndexPath() + suffix);
  measureCore(library, songs);
  BenchWindow window(scratch);
  window.list().setSongFolder(library);
  melvo::bench::waitWhileScanning(window.list());
  const double full = bestOfThree([&] { return fullScan(window); });
  printFigure("full scan in the window (Shift+F5), " + size, full, "ms");
  const Start warm{bestOfThree([&] { return startFromIndex(scratch, library, songs).listed; }),
                   bestOfThree([&] { return startFromIndex(scratch, library, songs).checked; })};
  printFigure("start from the index, list complete, " + size + " (vs full)", warm.listed, "ms", full);
  printFigure("start from the index, check ended, " + size + " (vs full)", warm.checked, "ms", full);
  printFigure("F5, nothing changed, " + size + " (vs full)", bestOfThree([&] { return refresh(window); }), "ms", full);
  const auto& row = window.list().model().rowAt(songs / 2);
  std::ofstream(melvo::joinPath(row.value(melvo::SongListModel::Path), row.value(melvo::SongListModel::FileName)),
                std::ios::app)
      << "one more line\n";
  printFigure("F5, one song changed, " + size + " (vs full)", refresh(window), "ms", full);

  if (!dropCaches()) {
    std::printf("index_bench: the caches cannot be dropped here (root only); cold figures left out\n");
  } else {
    dropCaches();
    const double coldFull = fullScan(window);
    dropCaches();
    const Start cold = startFromIndex(scratch, library, songs);
    printFigure("full scan after dropping the caches, " + size, coldFull, "ms");
    printFigure("start from the index after dropping the caches, list complete (vs cold full)", cold.listed, "ms",
                coldFull);
    printFigure("start from the index after dropping the caches, check ended (vs cold full)", cold.checked, "ms",
                coldFull);
  }
  printFigure("index size on disk per 10000 songs",
              megabytesOnDisk(melvo::songIndexPath()) * 10000.0 / static_cast<double>(songs), "MB");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const std::vector<int> sizes = melvo::bench::songCountsFrom(argc, argv, {50000});

  const melvo::test::TempFolder scratch;
  melvo::bench::printFigureHeader();
  for (const int songs : sizes) {
    const std::string library = melvo::bench::makeSongLibrary(scratch.path(), songs);
    // The index trusts no stamp of the last two seconds before a scan (a
    // coarse file system clock may not have moved since): a library that
    // old, as real ones are.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    measure(scratch.path(), library, songs);
    std::filesystem::remove_all(library);
  }
  return 0;
}
