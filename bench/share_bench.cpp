// Times a library on a slow network share. A generated library is mounted
// through a FUSE pass-through of the project's own (test::SlowShare) that makes
// every operation wait, 1 ms by default, as a round trip to another machine
// does. In the same run it times the plain walk that reads each header once,
// one request at a time (the least a scan that waits for every request
// costs), and against it the core scan and the window scan of the same
// share; a start from the song index that scan kept and a refresh that finds
// nothing changed, against that window scan; then Validate # Tags and Check
// Library of every song in the window, each against doing it one song at a
// time. Mounting needs root or FUSE permission; without it the benchmark
// says so and ends.
//
//   share_bench [songs] [delay in microseconds]      (default 10000 1000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/library/folder_scan.h"
#include "figure_table.h"
#include "plain_walk.h"
#include "song_library.h"
#include "support/recording_rows.h"
#include "support/slow_share.h"
#include "support/temp_folder.h"

#ifdef MELVO_SHARE_BENCH_WINDOW
#include <QAction>
#include <QApplication>

#include "app/check_window/frm_library_check.h"
#include "app/song_list/song_list_model.h"
#include "bench_window.h"
#include "core/check/song_check.h"
#include "core/library/validate_song_tags.h"
#endif

namespace {

double milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string rowCountNote(std::size_t rows, int songs) {
  return rows == static_cast<std::size_t>(songs) ? "" : " (ROW COUNT DIFFERS)";
}

#ifdef MELVO_SHARE_BENCH_WINDOW
// Validates every song one at a time, the least a validation that waits for
// every request costs.
double validateOneAtATime(const std::vector<std::string>& songs) {
  struct Discarded : melvo::ReportText {
    void clear() override {}
    void append(const std::string&) override {}
  } report;
  return milliseconds([&] {
    for (const std::string& song : songs) melvo::ValidateSongTags(song, report);
  });
}

// Checks every song one at a time, the least a check that waits for every
// request costs.
double checkOneAtATime(const std::vector<std::string>& songs) {
  melvo::FolderListings listings;
  return milliseconds([&] {
    for (const std::string& song : songs) melvo::checkSong(song, listings);
  });
}

// The window's scan kept the song index: a new window lists the library
// from it, and a refresh that finds nothing changed.
void measureIndex(const std::string& scratch, const std::string& library, const std::string& size, int songs,
                  melvo::bench::BenchWindow& scanned, double scan) {
  double listed = 0;
  melvo::bench::waitForWorkThreads();
  {
    melvo::bench::BenchWindow started(scratch);
    listed = milliseconds([&] {
      started.list().setSongFolder(library);
      while (started.list().model().rowCount() < songs && started.list().isScanning()) QApplication::processEvents();
    });
    melvo::bench::waitWhileScanning(started.list());
  }
  melvo::bench::printFigure("start from the index through the share, list complete, " + size + " (vs window scan)",
                            listed, "ms", scan);
  melvo::bench::waitForWorkThreads();
  const double refresh = milliseconds([&] {
    scanned.list().findChild<QAction*>(QStringLiteral("mnuRescan"))->trigger();
    melvo::bench::waitWhileScanning(scanned.list());
  });
  melvo::bench::printFigure("F5 through the share, nothing changed, " + size + " (vs window scan)", refresh, "ms",
                            scan);
}

void measureWindow(const std::string& scratch, const std::string& library, const std::string& size, int songs,
                   double floor) {
  melvo::bench::BenchWindow window(scratch);
  const double scan = milliseconds([&] {
    window.list().setSongFolder(library);
    melvo::bench::waitWhileScanning(window.list());
  });
  melvo::SongListModel& model = window.list().model();
  const auto rows = static_cast<std::size_t>(model.rowCount());
  melvo::bench::printFigure("window scan through the share, " + size + rowCountNote(rows, songs) + " (vs walk)", scan,
                            "ms", floor);
  measureIndex(scratch, library, size, songs, window, scan);
  std::vector<std::string> paths;
  for (int row = 0; row < model.rowCount(); ++row) paths.push_back(model.songFilePath(row));
  model.setAllChecked(true);
  const double validation = milliseconds([&] {
    window.list().validateTags();
    while (window.list().isValidating()) QApplication::processEvents();
  });
  melvo::bench::printFigure("Validate # Tags through the share, " + size + " (vs one song at a time)", validation, "ms",
                            validateOneAtATime(paths));
  melvo::frmLibraryCheck& check = *window.frame().libraryCheck();
  const double checked = milliseconds([&] {
    check.check(window.list().shownSongs());
    while (check.isChecking()) QApplication::processEvents();
  });
  melvo::bench::printFigure("Check Library through the share, " + size + " (vs one song at a time)", checked, "ms",
                            checkOneAtATime(paths));
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef MELVO_SHARE_BENCH_WINDOW
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
#endif
  const int songs = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::chrono::microseconds delay(argc > 2 ? std::atoi(argv[2]) : 1000);

  const melvo::test::TempFolder scratch;
  const std::string library = melvo::bench::makeSongLibrary(scratch.path(), songs);
  const std::string mountPoint = scratch.path() + "/share";
  std::filesystem::create_directory(mountPoint);
  const melvo::test::SlowShare share(library, mountPoint, delay);
  if (!share.mounted()) {
    std::printf("share_bench: not run: %s\n", share.error().c_str());
    return 0;
  }
  const std::string size = std::to_string(songs) + " songs";
  melvo::bench::printFigureHeader();
  const double floor = milliseconds([&] { melvo::bench::plainWalk(mountPoint); });
  melvo::bench::printFigure("walk through the share, " + size + ", " + std::to_string(delay.count()) + " us a request",
                            floor, "ms");
  melvo::test::RecordingRows rows;
  const double scan = milliseconds([&] { melvo::BuildFileList(mountPoint, rows, [] { return true; }); });
  melvo::bench::printFigure(
      "core scan through the share, " + size + rowCountNote(rows.rows.size(), songs) + " (vs walk)", scan, "ms", floor);
#ifdef MELVO_SHARE_BENCH_WINDOW
  measureWindow(scratch.path(), mountPoint, size, songs, floor);
#endif
  return 0;
}
