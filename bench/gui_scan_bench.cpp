// Times the real song list window against the core scan it drives, under the
// offscreen platform: the core scan alone into an in-memory store (the
// baseline), the window scan until the last row is shown, their ratio, the
// longest time the event loop went without running (a 5 ms timer measures
// it), the time to re-sort by Artist once the window has worked out the sort
// keys in its idle time after the scan, and the peak memory.
//
//   gui_scan_bench [songs ...]      (default 10000 50000)

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "library/folder_scan.h"
#include "settings/ini_file.h"
#include "shell/frm_main.h"
#include "song_library.h"
#include "ui/frm_file_list.h"
#include "ui/song_list_model.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class CountingStore : public melvo::SongRowStore {
 public:
  RowHandle addRow(const std::string& text) override {
    rows.push_back({text});
    return rows.size() - 1;
  }
  void setSubItem(RowHandle row, int, const std::string& text) override { rows[row].push_back(text); }
  std::vector<std::vector<std::string>> rows;
};

double coreScanSeconds(const std::string& library) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    CountingStore store;
    const auto start = Clock::now();
    melvo::BuildFileList(library, store, [] { return true; });
    best = std::min(best, secondsSince(start));
  }
  return best;
}

struct WindowFigures {
  double scanSeconds = 0;
  double longestGapMs = 0;
  double resortMs = 0;
  int rows = 0;
};

WindowFigures windowScan(const std::string& library, const std::string& iniPath) {
  melvo::frmMain frame(melvo::PlatformServices{}, iniPath);
  frame.show();
  QApplication::processEvents();
  melvo::frmFileList& list = *frame.fileList();
  while (list.isScanning()) QApplication::processEvents();

  WindowFigures figures;
  QElapsedTimer sinceTick;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    figures.longestGapMs = std::max(figures.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.restart();
  });
  const auto start = Clock::now();
  list.setSongFolder(library);
  sinceTick.start();
  ticker.start();
  while (list.isScanning()) QApplication::processEvents();
  ticker.stop();
  figures.scanSeconds = secondsSince(start);
  figures.rows = list.model().rowCount();
  // The window works out the other columns' sort keys while it is idle
  // after the scan; a user's header click comes after that.
  while (!list.model().precomputeSortKeys(0)) QApplication::processEvents();

  const auto sortStart = Clock::now();
  list.model().setSortColumn(melvo::SongListModel::Artist);
  figures.resortMs = secondsSince(sortStart) * 1000;
  frame.ExitProgram();
  return figures;
}

long peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 50000};

  const melvo::bench::ScratchFolder scratch;
  std::printf("%8s %12s %12s %8s %14s %12s %10s\n", "songs", "core scan s", "window s", "ratio", "longest gap ms",
              "re-sort ms", "peak MB");
  for (const int songs : sizes) {
    const std::string library = melvo::bench::makeSongLibrary(scratch.path(), songs);
    const double core = coreScanSeconds(library);
    const WindowFigures window = windowScan(library, scratch.path() + "/melvos.ini");
    std::printf("%8d %12.3f %12.3f %8.2f %14.1f %12.1f %10ld%s\n", songs, core, window.scanSeconds,
                window.scanSeconds / core, window.longestGapMs, window.resortMs, peakMegabytes(),
                window.rows == songs ? "" : "  (row count differs!)");
    std::filesystem::remove_all(library);
  }
  return 0;
}
