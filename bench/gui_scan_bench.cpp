// Times the real windows under the offscreen platform, each figure against a
// baseline measured in the same run:
// - the song list window's full scan (the first of a new folder, then
//   Shift+F5) until the last row is shown, and until it has ended (the
//   song index is kept after that), against the core scan alone into an
//   in-memory store (each the best of three);
// - the longest time the event loop went without running during that scan
//   and during the validation (a 5 ms timer measures it);
// - the re-sort by Artist, once the window has worked out the sort keys in
//   its idle time after the scan;
// - each keystroke in the filter field;
// - Validate # Tags of 10,000 checked songs against ten times 1,000 (it
//   must grow linearly);
// - the HTML export of every row, against writing the same bytes once;
// - Check Library of every song, against the core scan, and its longest
//   event-loop gap;
// - the peak memory.
//
//   gui_scan_bench [songs ...]      (default 10000 50000)

#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/check_window/frm_library_check.h"
#include "app/frame/frm_main.h"
#include "app/song_list/export_song_list.h"
#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "bench_window.h"
#include "core/files/file_system.h"
#include "core/library/folder_scan.h"
#include "figure_table.h"
#include "song_library.h"
#include "support/recording_rows.h"
#include "support/temp_folder.h"

namespace {

using melvo::bench::BenchWindow;
using melvo::bench::waitWhileScanning;
using Clock = std::chrono::steady_clock;
using melvo::frmLibraryCheck;
using melvo::bench::printFigure;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double coreScanMilliseconds(const std::string& library) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    melvo::test::RecordingRows store;
    const auto start = Clock::now();
    melvo::BuildFileList(library, store, [] { return true; });
    best = std::min(best, millisecondsSince(start));
  }
  return best;
}

long peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The longest time the event loop went without running while it was on:
// a 5 ms timer notes how long each of its turns was late.
class GapMeter {
 public:
  GapMeter() {
    m_ticker.setInterval(5);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] {
      m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
      m_sinceTick.restart();
    });
    m_sinceTick.start();
    m_ticker.start();
  }
  double longestMilliseconds() const { return std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6); }

 private:
  QTimer m_ticker;
  QElapsedTimer m_sinceTick;
  double m_longest = 0;
};

// Like its baseline, the best of three scans; the gap is the longest of all
// three. Returns the core scan's time.
double measureScan(BenchWindow& window, const std::string& library, int songs) {
  const double core = coreScanMilliseconds(library);
  double listed = 1e300;
  double scan = 1e300;
  double longestGap = 0;
  for (int run = 0; run < 3; ++run) {
    melvo::bench::waitForWorkThreads();
    const auto start = Clock::now();
    if (run == 0) {
      window.list().setSongFolder(library);
    } else {
      window.list().findChild<QAction*>(QStringLiteral("mnuScanFully"))->trigger();
    }
    const GapMeter gaps;
    while (window.list().model().rowCount() < songs && window.list().isScanning()) QApplication::processEvents();
    listed = std::min(listed, millisecondsSince(start));
    waitWhileScanning(window.list());
    longestGap = std::max(longestGap, gaps.longestMilliseconds());
    scan = std::min(scan, millisecondsSince(start));
  }
  const std::string size = std::to_string(songs) + " songs";
  const int rows = window.list().model().rowCount();
  printFigure(
      "window scan, last row shown, " + size + (rows == songs ? "" : " (ROW COUNT DIFFERS)") + " (vs core scan)",
      listed, "ms", core);
  printFigure("window scan, ended, " + size + " (vs core scan)", scan, "ms", core);
  printFigure("longest event-loop gap in the window scans, " + size, longestGap, "ms");
  return core;
}

// Every column shown, with its sort keys and its search texts worked out.
void measureEveryColumn(BenchWindow& window, int songs) {
  QHeaderView& header = *window.list().findChild<QTreeView*>(QStringLiteral("FileList1"))->header();
  for (int column = 0; column < melvo::SongRow::kColumns; ++column) {
    header.setSectionHidden(column, false);
    window.list().model().setColumnShown(column, true);
  }
  while (!window.list().model().precomputeSortKeys(2000)) QApplication::processEvents();
  printFigure("peak memory with every column shown, " + std::to_string(songs) + " songs",
              static_cast<double>(peakMegabytes()), "MB");
}

void measureResort(BenchWindow& window, int songs) {
  melvo::SongListModel& model = window.list().model();
  while (!model.precomputeSortKeys(0)) QApplication::processEvents();
  const auto start = Clock::now();
  model.setSortColumn(melvo::SongListModel::Artist);
  printFigure("re-sort by Artist, " + std::to_string(songs) + " rows", millisecondsSince(start), "ms");
  model.setSortColumn(melvo::SongListModel::FileName);
}

struct Validation {
  double milliseconds;
  double longestGap;
};

Validation validate(BenchWindow& window, int checked) {
  melvo::SongListModel& model = window.list().model();
  model.setAllChecked(false);
  for (int row = 0; row < checked && row < model.rowCount(); ++row) {
    model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
  }
  const auto start = Clock::now();
  const GapMeter gaps;
  window.list().validateTags();
  while (window.list().isValidating()) QApplication::processEvents();
  return {millisecondsSince(start), gaps.longestMilliseconds()};
}

void measureValidation(BenchWindow& window) {
  const Validation thousand = validate(window, 1000);
  const Validation tenThousand = validate(window, 10000);
  printFigure("Validate # Tags, 1000 checked songs", thousand.milliseconds, "ms");
  printFigure("Validate # Tags, 10000 checked songs (vs 10 x 1000)", tenThousand.milliseconds, "ms",
              10 * thousand.milliseconds);
  printFigure("longest event-loop gap in Validate # Tags, 10000 songs", tenThousand.longestGap, "ms");
}

// Each keystroke in the filter field, typed as a user types it and then
// taken back, until the list shows its rows again; the longest of them.
void measureFilter(BenchWindow& window, int songs) {
  auto* field = window.frame().findChild<QLineEdit*>(QStringLiteral("txtFilter"));
  const QString typed = QStringLiteral("artist 12 party");
  double longest = 0;
  double total = 0;
  const auto keystroke = [&](const std::function<void()>& key) {
    const auto start = Clock::now();
    key();
    QApplication::processEvents();
    window.list().findChild<QTreeView*>()->viewport()->repaint();
    const double took = millisecondsSince(start);
    longest = std::max(longest, took);
    total += took;
  };
  for (const QChar c : typed) keystroke([&] { field->insert(QString(c)); });
  for (qsizetype i = 0; i < typed.size(); ++i) keystroke([&] { field->backspace(); });
  const std::string size = std::to_string(songs) + " rows";
  printFigure("filter keystroke, " + size + " (longest of " + std::to_string(2 * typed.size()) + ")", longest, "ms");
  printFigure("filter keystroke, " + size + " (mean)", total / static_cast<double>(2 * typed.size()), "ms");
  // The hardest kind of query, typed as a user types it: fields, a phrase,
  // exclusions and a range of numbers.
  const double typedLongest = longest;
  const QString hardest = QStringLiteral("artist:\"artist 1\" title:title -genre:rock edition:party -year:1990..1999");
  field->clear();
  longest = 0;
  for (const QChar c : hardest) keystroke([&] { field->insert(QString(c)); });
  printFigure("filter keystroke of a field query, " + size + " (longest of " + std::to_string(hardest.size()) + ")",
              longest, "ms", typedLongest);
  field->clear();
  longest = 0;
  // The most a line field holds, pasted: a word that occurs in every row,
  // over and over.
  keystroke([&] { field->setText(QStringLiteral("a ").repeated(16383) + QLatin1Char('a')); });
  keystroke([&] { field->backspace(); });
  printFigure("filter paste of 32767 characters and a keystroke, " + size + " (longest)", longest, "ms", typedLongest);
  field->clear();
}

// Check Library of every song, against the core scan of the same library;
// like the scan, the best of three, and the gap the longest of all three.
void measureCheck(BenchWindow& window, int songs, double coreScan) {
  frmLibraryCheck& check = *window.frame().libraryCheck();
  double best = 1e300;
  double longestGap = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    const GapMeter gaps;
    check.check(window.list().shownSongs());
    while (check.isChecking()) QApplication::processEvents();
    best = std::min(best, millisecondsSince(start));
    longestGap = std::max(longestGap, gaps.longestMilliseconds());
  }
  const std::string size = std::to_string(songs) + " songs";
  printFigure("Check Library, " + size + " (vs core scan)", best, "ms", coreScan);
  printFigure("longest event-loop gap in Check Library, " + size, longestGap, "ms");
  printFigure("peak memory after Check Library, " + size, static_cast<double>(peakMegabytes()), "MB");
  check.close();
}

void measureExport(BenchWindow& window, int songs) {
  const auto start = Clock::now();
  const std::optional<melvo::SongListExport> request =
      melvo::ExportSongListToHtml(&window.frame(), window.frame().services(), window.list().shownList());
  const double windowPart = millisecondsSince(start);
  melvo::writeSongListExport(*request, [] { return false; });
  const double exportTime = millisecondsSince(start);
  printFigure("HTML export's part on the window thread, " + std::to_string(songs) + " rows", windowPart, "ms");
  const std::string bytes = melvo::fileSystem().ReadWholeFile(window.exportPath());
  const auto writeStart = Clock::now();
  melvo::fileSystem().WriteWholeFile(window.exportPath(), bytes);
  printFigure("HTML export, " + std::to_string(songs) + " rows (vs writing its bytes once)", exportTime, "ms",
              millisecondsSince(writeStart));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const std::vector<int> sizes = melvo::bench::songCountsFrom(argc, argv, {10000, 50000});

  const melvo::test::TempFolder scratch;
  melvo::bench::printFigureHeader();
  for (const int songs : sizes) {
    const std::string library = melvo::bench::makeSongLibrary(scratch.path(), songs);
    {
      BenchWindow window(scratch.path());
      const double coreScan = measureScan(window, library, songs);
      printFigure("peak memory after the window scan of " + std::to_string(songs) + " songs",
                  static_cast<double>(peakMegabytes()), "MB");
      measureResort(window, songs);
      printFigure("peak memory with every column's sort keys, " + std::to_string(songs) + " songs",
                  static_cast<double>(peakMegabytes()), "MB");
      measureFilter(window, songs);
      measureEveryColumn(window, songs);
      if (songs >= 10000) measureValidation(window);
      measureExport(window, songs);
      measureCheck(window, songs, coreScan);
    }
    printFigure("peak memory after validation and export too", static_cast<double>(peakMegabytes()), "MB");
    std::filesystem::remove_all(library);
  }
  return 0;
}
