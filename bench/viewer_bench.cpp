// Times the song text viewer under the offscreen platform on large files,
// each figure against an ordinary 5 KB song (its open, its keystroke)
// measured in the same run:
// - opening the file until the viewer has shown it;
// - one keystroke in the middle of its longest line, until it is shown
//   (the mean of several).
// Files beyond the viewer's limits are refused; the figure is the refusal.
// The peak memory of the whole run is printed last.
//
//   viewer_bench

#include <sys/resource.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/frame/frm_main.h"
#include "app/viewer/frm_txt_viewer.h"
#include "core/song/song_text_file.h"
#include "figure_table.h"
#include "song_library.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using melvo::bench::printFigure;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A song of about the given size: a header, then lyric lines of 40 bytes.
std::string songOfSize(std::size_t bytes) {
  std::string song = "#ARTIST:Juniper Vale\r\n#TITLE:Glass Orchard\r\n#BPM:120\r\n";
  while (song.size() < bytes) song += ": 12 4 60 A lyric line of the song here\r\n";
  song.resize(bytes);
  return song;
}

// Lines of the given length, separated by CR LF, up to the given size.
std::string linesOf(std::size_t lineBytes, std::size_t bytes) {
  std::string text;
  while (text.size() + lineBytes + 2 <= bytes) text += std::string(lineBytes, 'a') + "\r\n";
  return text;
}

struct Timing {
  double open = 0;
  double keystroke = 0;
  bool refused = false;
};

class Viewer {
 public:
  explicit Viewer(const std::string& scratch) {
    m_frame =
        std::make_unique<melvo::frmMain>(melvo::PlatformServices(), melvo::SettingsStore(scratch + "/melvos.ini"));
    m_frame->show();
    QApplication::processEvents();
  }
  ~Viewer() {
    viewer().findChild<QPlainTextEdit*>("txtBox")->document()->setModified(false);
    m_frame->ExitProgram();
  }

  Timing time(const std::string& path) {
    Timing timing;
    auto* box = viewer().findChild<QPlainTextEdit*>("txtBox");
    box->document()->setModified(false);
    box->clear();
    QApplication::processEvents();
    const auto start = Clock::now();
    viewer().openSong(QStringLiteral("song.txt"), path);
    QApplication::processEvents();
    box->viewport()->repaint();
    timing.open = millisecondsSince(start);
    timing.refused = viewer().loadedFilePath() != path;
    if (timing.refused) return timing;
    box->setFocus();
    QTextCursor middle(box->document()->findBlockByNumber(longestBlock(*box)));
    middle.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, middle.block().length() / 2);
    box->setTextCursor(middle);
    constexpr int kKeystrokes = 5;
    const auto typing = Clock::now();
    for (int i = 0; i < kKeystrokes; ++i) {
      QTest::keyClick(box, Qt::Key_X);
      QApplication::processEvents();
      box->viewport()->repaint();
    }
    timing.keystroke = millisecondsSince(typing) / kKeystrokes;
    return timing;
  }

 private:
  melvo::frmTxtViewer& viewer() { return *m_frame->txtViewer(); }
  static int longestBlock(const QPlainTextEdit& box) {
    int longest = 0;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
      if (block.length() > box.document()->findBlockByNumber(longest).length()) longest = block.blockNumber();
    }
    return longest;
  }
  std::unique_ptr<melvo::frmMain> m_frame;
};

void report(const std::string& what, const Timing& timing, const Timing& baseline) {
  if (timing.refused) {
    printFigure("refuse " + what, timing.open, "ms", baseline.open);
    return;
  }
  printFigure("open " + what, timing.open, "ms", baseline.open);
  printFigure("keystroke in " + what, timing.keystroke, "ms", baseline.keystroke);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const melvo::test::TempFolder scratch;
  const std::string folder = scratch.path();
  Viewer viewer(folder);

  const std::size_t largest = melvo::kMaxViewerFileBytes;
  const Timing baseline = viewer.time(writeFile(folder + "/small.txt", songOfSize(5 * 1024)));
  melvo::bench::printFigureHeader();
  report("a 1 MB song", viewer.time(writeFile(folder + "/song.txt", songOfSize(1 << 20))), baseline);
  report("a 5 MB single-line file", viewer.time(writeFile(folder + "/line.txt", std::string(5 << 20, 'a'))), baseline);
  const std::string limit = std::to_string(largest >> 20) + " MB";
  const std::string lineLimit = std::to_string(melvo::kMaxViewerLineBytes >> 10) + " KB";
  // As many lines as are accepted, each as long as the size limit allows.
  const std::string largestText = linesOf(largest / melvo::kMaxViewerLines - 1, largest);
  report("a " + limit + " song in " + std::to_string(std::count(largestText.begin(), largestText.end(), '\n')) +
             " lines (the largest accepted)",
         viewer.time(writeFile(folder + "/largest.txt", largestText)), baseline);
  report(limit + " in lines of " + lineLimit + " (the longest accepted)",
         viewer.time(writeFile(folder + "/long-lines.txt", linesOf(melvo::kMaxViewerLineBytes, largest))), baseline);
  report("a file one byte larger", viewer.time(writeFile(folder + "/larger.txt", songOfSize(largest + 1))), baseline);
  const std::string lines = std::to_string(melvo::kMaxViewerLines);
  report(lines + " empty lines (the most accepted)",
         viewer.time(writeFile(folder + "/most-lines.txt", std::string(melvo::kMaxViewerLines - 1, '\n'))), baseline);
  report(std::to_string(largest >> 20) + " MB of line feeds",
         viewer.time(writeFile(folder + "/line-feeds.txt", std::string(largest, '\n'))), baseline);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  printFigure("peak memory of the whole run", static_cast<double>(usage.ru_maxrss / 1024), "MB");
  return 0;
}
