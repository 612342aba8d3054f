/*
 * Holds background scans and validations at a chosen step with a test gate, so their progress
 * display, stop controls and effects can be checked while they run. SetUp writes thirty songs and
 * starts with that folder stored. holdAtStep installs a fresh gate as the step hook of both kinds
 * of work. TearDown opens the gate, waits for work and clears both hooks, so no thread is left
 * blocked. Each test triggers work, waits until the gate is reached with the expected rows or
 * counts, acts on it, then opens the gate to let it finish.
 */
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <chrono>
#include <memory>
#include <thread>

#include "app/report/frm_response.h"
#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/song_list/song_list_work.h"
#include "app/song_list/validation_work.h"
#include "core/settings/ini_file.h"
#include "support/gate.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

// Long work seen while it runs: a gate holds its thread at a known step.
class LongWorkTest : public test::WindowTest {
 protected:
  void SetUp() override {
    // Songs 10.txt to 39.txt all have two-digit names, so they sort the same as text and as
    // numbers.
    for (int i = 10; i < 40; ++i) writeSong("songs/" + std::to_string(i) + ".txt", "#ARTIST:A" + std::to_string(i));
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    start();
  }
  void TearDown() override {
    gate->open();
    waitForWork();
    SongListWork::setStepHook({});
    ValidationWork::setStepHook({});
  }
  // The work that starts next waits at the given step.
  test::Gate& holdAtStep(int step) {
    // A previous gate is opened first, so work still waiting on it is not left blocked.
    if (gate) gate->open();
    gate = std::make_shared<test::Gate>(step);
    // Each hook holds its own shared_ptr, so a worker still calling the old gate keeps it alive
    // after gate is replaced.
    SongListWork::setStepHook([held = gate] { held->step(); });
    ValidationWork::setStepHook([held = gate] { held->step(); });
    return *gate;
  }
  QString status() { return frame->statusBar()->findChild<QLabel*>("scanStatus")->text(); }
  QProgressBar& progress() { return *frame->statusBar()->findChild<QProgressBar*>("workProgress"); }
  QToolButton& stop() { return *frame->statusBar()->findChild<QToolButton*>("btnStop"); }

  std::shared_ptr<test::Gate> gate;
};

TEST_F(LongWorkTest, AScanShowsItsProgressAndEscStopsItKeepingItsRows) {
  test::Gate& gate = holdAtStep(5);
  list().findChild<QAction*>("mnuScanFully")->trigger();
  // The hold at step 5 comes after five rows are listed, shown as "Scanning... 5 songs".
  ASSERT_TRUE(waitUntil([&] { return gate.reached() && list().model().rowCount() == 5; }));
  EXPECT_TRUE(list().isScanning());
  EXPECT_EQ(status(), "Scanning... 5 songs");
  EXPECT_TRUE(progress().isVisible() && stop().isVisible());

  // Esc on the list stops the scan at once, while its thread is still held at the gate.
  QTest::keyClick(list().findChild<QTreeView*>("FileList1"), Qt::Key_Escape);
  EXPECT_FALSE(list().isScanning());
  EXPECT_EQ(status(), QString::fromUtf8("Scan stopped \u00B7 5 songs"));
  EXPECT_FALSE(progress().isVisible() || stop().isVisible());
  gate.open();
  waitForWork();
  EXPECT_EQ(list().model().rowCount(), 5) << "nothing of a stopped scan comes later";
  // After the gate opens, the stopped scan may take at most one more step before it ends.
  EXPECT_LE(gate.steps(), 6) << "the scan went on after it was stopped";
}

TEST_F(LongWorkTest, ASongSavedWhileAScanRunsShowsWhatItHoldsOnceTheScanEnds) {
  test::Gate& gate = holdAtStep(5);
  list().findChild<QAction*>("mnuScanFully")->trigger();
  // The scan has read the song, and its row has not reached the list yet.
  while (!gate.reached()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  writeSong("songs/12.txt", "#ARTIST:Saved");
  // The scan holds an older read of 12.txt; once it ends, the row shows the refreshed value
  // "Saved", not the scanned one.
  list().refreshSong(dir.at("songs/12.txt"));
  gate.open();
  waitForWork();
  const SongListModel& model = list().model();
  const std::optional<int> row = model.placeOf(dir.at("songs/12.txt"));
  ASSERT_TRUE(row);
  EXPECT_EQ(model.rowAt(*row).value(SongListModel::Artist), "Saved");
}

TEST_F(LongWorkTest, AStartFromTheIndexListsEveryRowAtOnceAndThenChecksForChanges) {
  test::Gate& gate = holdAtStep(1);
  // The folder was already listed from the index at start, so setting it again lists all thirty
  // rows at once, and the hold at step 1 falls in the change check.
  list().setSongFolder(dir.at("songs/"));
  ASSERT_TRUE(waitUntil([&] { return gate.reached() && list().model().rowCount() == 30; }));
  EXPECT_EQ(status(), "Checking for changes... 30 songs");
  EXPECT_TRUE(progress().isVisible());
  gate.open();
  waitForWork();
  EXPECT_EQ(status(), "30 songs");
}

TEST_F(LongWorkTest, AValidationShowsItsProgressAndStopOrClosingTheReportEndsIt) {
  list().model().setAllChecked(true);
  test::Gate& gate = holdAtStep(5);
  list().validateTags();
  // Held at step 5 with four songs validated, the bar reads "Validating 4 of 30".
  ASSERT_TRUE(waitUntil([&] { return gate.reached() && list().status().validated == 4; }));
  EXPECT_TRUE(list().isValidating());
  EXPECT_EQ(progress().text(), "Validating 4 of 30");
  EXPECT_GE(progress().width(), progress().fontMetrics().horizontalAdvance("Validating 30 of 30"))
      << "the progress's text fits its bar";
  EXPECT_GE(frame->statusBar()->width(), stop().geometry().right()) << "Stop is on the bar";

  // Stop ends the validation at once, and the status bar reports how far it got.
  QTest::mouseClick(&stop(), Qt::LeftButton);
  EXPECT_FALSE(list().isValidating());
  EXPECT_FALSE(progress().isVisible());
  EXPECT_EQ(frame->statusBar()->currentMessage(), "Stopped after 4 of 30 songs");
  gate.open();
  waitForWork();
  EXPECT_EQ(frame->response()->reportText().count("#ARTIST: "), 4) << "the blocks so far stay, no more come";
  EXPECT_LE(gate.steps(), 6) << "the validation went on after it was stopped";

  // A second validation is held at step 1, and closing the report window ends it.
  test::Gate& again = holdAtStep(1);
  list().validateTags();
  ASSERT_TRUE(waitUntil([&] { return again.reached(); }));
  frame->response()->close();
  EXPECT_FALSE(list().isValidating());

  // A song whose four media tags name itself misses nothing.
  writeSong("songs/10.txt", "#ARTIST:A10\r\n#MP3:10.txt\r\n#COVER:10.txt\r\n#BACKGROUND:10.txt\r\n#VIDEO:10.txt");
  // Opening the held gate lets the next run pass; only 10.txt names existing media for all four
  // tags, so 29 of 30 miss a file.
  again.open();
  list().validateTags();
  waitForWork();
  EXPECT_EQ(frame->statusBar()->currentMessage(), "30 songs, 29 with a missing file");
}

}  // namespace
}  // namespace melvo
