// Times BuildFileList against the least a folder scan has to do: walking the
// folders and reading each song file's header once. Libraries of the given
// sizes (default 1000, 10000 and 50000 songs) are generated in a temporary
// folder; each song has its own folder with a ~5 KB song file and three
// small media files. Every timing is the best of several warm runs.
//
//   scan_bench [songs ...]

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/library/folder_scan.h"
#include "figure_table.h"
#include "plain_walk.h"
#include "song_library.h"
#include "support/recording_rows.h"
#include "support/temp_folder.h"

namespace {

std::size_t scanIntoMemory(const std::string& root) {
  melvo::test::RecordingRows rows;
  melvo::BuildFileList(root, rows, [] { return true; });
  return rows.rows.size();
}

// The best of runs timings, in milliseconds, after one warm-up run.
double bestMilliseconds(int runs, const std::function<std::size_t()>& work) {
  volatile std::size_t sink = work();
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sink = sink + work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const melvo::test::TempFolder scratch;
  melvo::bench::printFigureHeader();
  for (const int songs : melvo::bench::songCountsFrom(argc, argv, {1000, 10000, 50000})) {
    const std::string library = melvo::bench::makeSongLibrary(scratch.path(), songs);
    const int runs = songs >= 50000 ? 5 : 10;
    double floor = 1e300;
    double scan = 1e300;
    // Alternating rounds, so that both see the same state of the machine.
    for (int round = 0; round < 3; ++round) {
      floor = std::min(floor, bestMilliseconds(runs, [&] { return melvo::bench::plainWalk(library); }));
      scan = std::min(scan, bestMilliseconds(runs, [&] { return scanIntoMemory(library); }));
    }
    melvo::bench::printFigure("core scan, " + std::to_string(songs) + " songs (vs reading each header once)", scan,
                              "ms", floor);
  }
  return 0;
}
