/*
 * Checks where the report window places itself and how its text box and text behave. SetUp starts
 * the frame and shows the report. activate() hands activation to the song list and back, so the
 * report's activation handling runs each time. Positions are read in twips and compared within one
 * pixel, so rounding between the two units does not fail them.
 */
#include "app/report/frm_response.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPlainTextEdit>

#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/window_system/twips.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

// One pixel expressed in twips, the rounding allowed when a twip value was set through pixels.
constexpr float kOnePixel = kTwipsPerPixel;

class ReportWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    start();
    report = frame->response();
    report->show();
  }
  // Switching to the list first makes the report activate anew even when it already was active.
  void activate() {
    frame->mdiArea()->setActiveSubWindow(&list());
    frame->mdiArea()->setActiveSubWindow(report);
    QApplication::processEvents();
  }
  frmResponse* report = nullptr;
};

TEST_F(ReportWindowTest, ActivationPutsItBesideTheSongListAtTheBottom) {
  activate();
  // The first activation computes the top from the designed height.
  report->move(10, 10);
  // After being moved away, the window is put back by its rule on activation: left edge at the
  // list's width, 2000 twips tall, touching the bottom and right of the client area.
  activate();
  EXPECT_NEAR(report->leftTwips(), list().widthTwips(), kOnePixel);
  EXPECT_NEAR(report->heightTwips(), 2000, kOnePixel);
  EXPECT_NEAR(report->topTwips() + report->heightTwips(), frame->clientHeightTwips(), kOnePixel);
  EXPECT_NEAR(report->leftTwips() + report->widthTwips(), frame->clientWidthTwips(), kOnePixel);
}

TEST_F(ReportWindowTest, RestoredAfterAMaximisedValidationItIsPlacedByItsRule) {
  report->close();
  settle();
  writeSong("songs/a.txt", "#ARTIST:A\r\n#TITLE:T");
  list().setSongFolder(dir.at("songs/"));
  waitForWork();
  list().model().setAllChecked(true);
  // Validating with the list maximised opens the report maximised too, which is checked before
  // restoring it.
  list().showMaximized();
  list().validateTags();
  report = frame->response();
  ASSERT_TRUE(report->isMaximized());
  report->showNormal();
  QApplication::processEvents();
  EXPECT_NEAR(report->leftTwips(), list().widthTwips(), kOnePixel);
  EXPECT_NEAR(report->heightTwips(), 2000, kOnePixel);
  EXPECT_NEAR(report->leftTwips() + report->widthTwips(), frame->clientWidthTwips(), kOnePixel);
}

TEST_F(ReportWindowTest, TextBoxFollowsTheWindowAndNeverGetsANegativeSize) {
  report->resize(toPixels(6000), toPixels(3000));
  auto* text = report->findChild<QPlainTextEdit*>("txtResponse");
  // The box keeps a 100 twip margin across and 400 down: 6000 by 3000 gives 5900 by 2600.
  EXPECT_NEAR(toTwips(text->width()), 6000 - 100, kOnePixel);
  EXPECT_NEAR(toTwips(text->height()), 3000 - 400, kOnePixel);
  EXPECT_TRUE(text->isReadOnly());
  // At 60 by 200 twips the same margins would give -40 and -200; the sizes must stop at zero.
  report->resize(toPixels(60), toPixels(200));
  EXPECT_GE(text->width(), 0);
  EXPECT_GE(text->height(), 0);
}

TEST_F(ReportWindowTest, ReportGrowsAtTheEndAndExitEndsTheProgram) {
  report->appendReport("\r\n#ARTIST: A\r\n");
  report->appendReport("\r\n#ARTIST: B\r\n");
  // Each append adds to the end, and its "\r\n" line ends read back as "\n".
  EXPECT_EQ(report->reportText(), "\n#ARTIST: A\n\n#ARTIST: B\n");
  report->findChild<QAction*>("mnuExit")->trigger();
  EXPECT_FALSE(frame->isVisible());
}

}  // namespace
}  // namespace melvo
