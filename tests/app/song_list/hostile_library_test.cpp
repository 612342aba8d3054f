#include "support/hostile_library.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/report/frm_response.h"
#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/song_list/song_list_work.h"
#include "app/viewer/frm_txt_viewer.h"
#include "core/base/runtime_error.h"
#include "support/unprivileged.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;
using Tags = test::HostileLibrary::Tags;

class HostileLibraryTest : public test::WindowTest {
 protected:
  void SetUp() override {
    library.emplace(dir);
    lib = library->path();
    expected = library->expected;
    skipped = library->skipped;
    // The scan runs as an ordinary user, who may change the settings.
    test::giveToUnprivilegedUser(dir.path());
    test::giveToUnprivilegedUser(dir.write("melvos.ini", ""));
  }

  // Browse to the library as an ordinary user; a file and a folder go while
  // the scan runs (at its first yield, thousands of reads before the scan,
  // or its read-ahead, reaches them).
  void scanTheLibrary() {
    test::Unprivileged nobody;
    pickedFolder = QString::fromStdString(lib);
    SongListWork::setStepHook([this, removed = false]() mutable {
      if (!std::exchange(removed, true)) library->removeVanishingItems();
    });
    QTest::mouseClick(list().findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
    waitForWork();
    SongListWork::setStepHook({});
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
      const auto it = expected.find(path);
      ASSERT_NE(it, expected.end()) << "unexpected row " << path;
      EXPECT_EQ(song.value(SongListModel::Path), fs::path(path).parent_path().native());
      EXPECT_EQ(song.value(SongListModel::FileName), fs::path(path).filename().native());
      const Tags values = {song.value(SongListModel::Artist), song.value(SongListModel::Title),
                           song.value(SongListModel::Genre), song.value(SongListModel::Edition)};
      EXPECT_TRUE(values == it->second) << path << ": artist begins " << values[0].substr(0, 40);
    }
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

  const SongRow& row(const std::string& relative) {
    SongListModel& model = list().model();
    for (int r = 0; r < model.rowCount(); ++r) {
      if (model.songFilePath(r) == dir.at("lib/" + relative)) return model.rowAt(r);
    }
    throw std::runtime_error("no row for " + relative);
  }

  std::optional<test::HostileLibrary> library;
  std::string lib;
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
  EXPECT_EQ(row("h/long.txt").text(SongListModel::Artist), QString(4096, QLatin1Char('a')) + QChar(0x2026));

  // Validation of every row: the song that fails is named, the others'
  // blocks are in the report.
  const int rows = list().model().rowCount();
  list().findChild<QAction*>("mnuSelectAll")->trigger();
  list().findChild<QAction*>("mnuValidateTags")->trigger();
  waitForWork();
  QMessageBox* failure = messageBox("errorMessage");
  ASSERT_NE(failure, nullptr);
  EXPECT_TRUE(failure->text().contains("1 checked song"));
  EXPECT_TRUE(failure->informativeText().contains("overflow.txt")) << failure->informativeText().toStdString();
  EXPECT_EQ(frame->response()->reportText().count("\n#ARTIST: "), rows - 1);
  answer("errorMessage", QMessageBox::Ok);

  // The export has one row per listed song.
  savedFileName = QString::fromStdString(dir.makeFolder("out") + "/list.html");
  frame->findChild<QAction*>("ExportSongList")->trigger();
  waitForWork();
  EXPECT_EQ(messageBox("errorMessage"), nullptr);
  const std::string page = test::readFile(dir.at("out/list.html"));
  int exported = 0;
  for (std::size_t at = page.find("<tr><td>"); at != std::string::npos; at = page.find("<tr><td>", at + 1)) ++exported;
  EXPECT_EQ(exported, rows);

  // A name that is not UTF-8 opens from its row; Browse and a new scan work.
  const std::string latinName = dir.at("lib/h/caf\xE9.txt");
  frame->txtViewer()->openSong("caf\xE9.txt", latinName);
  EXPECT_EQ(frame->txtViewer()->loadedFilePath(), latinName);
  writeSong("small/one.txt", "#ARTIST:Small");
  pickedFolder = QString::fromStdString(dir.at("small"));
  QTest::mouseClick(list().findChild<QPushButton*>("btnBrowse"), Qt::LeftButton);
  waitForWork();
  ASSERT_EQ(list().model().rowCount(), 1);
  EXPECT_EQ(list().model().rowAt(0).value(SongListModel::Artist), "Small");
  EXPECT_TRUE(list().skippedItems().empty());
  EXPECT_EQ(setting("Folders", "LastSongFolder"), dir.at("small/"));
}

}  // namespace
}  // namespace melvo
