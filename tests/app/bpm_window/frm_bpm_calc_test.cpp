/*
 * Drives the BPM calculator window through the main frame. The window is opened from the toolbar
 * action, fed Enter key clicks timed by a test clock, and checked through its text area and
 * labels. Taps give a line of BPM and running average from the third tap on, and Esc starts a new
 * series. The series survives a close in modBPM, which is why SetUp clears its taps before the
 * frame starts.
 */
#include "app/bpm_window/frm_bpm_calc.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include "app/song_list/frm_file_list.h"
#include "app/window_system/twips.h"
#include "core/bpm/mod_bpm.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

// Sizes are kept in twips but laid out in whole pixels, so twip checks allow one pixel's worth of
// difference.
constexpr float kOnePixel = kTwipsPerPixel;

class BPMCalcTest : public test::WindowTest {
 protected:
  void SetUp() override {
    modBPM::ClearTaps();
    start();
  }

  // Shows the calculator from the toolbar and gives it the test clock.
  frmBPMCalc& open() {
    frame->findChild<QAction*>("ShowBPMCalc")->trigger();
    QApplication::processEvents();
    frmBPMCalc& calc = *frame->bpmCalc();
    // Replaces the window's clock, so each tap is timed at the fixture's now, which tapAt sets.
    calc.clock = [this] { return now; };
    return calc;
  }

  // Looked up on each call, because a close deletes the window and a reopen makes a new one.
  QPlainTextEdit& rtf1() { return *frame->bpmCalc()->findChild<QPlainTextEdit*>("rtf1"); }
  QString text() { return rtf1().toPlainText(); }
  QString label(const char* name) { return frame->bpmCalc()->findChild<QLabel*>(name)->text(); }

  void tapAt(double seconds, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    now = seconds;
    QTest::keyClick(&rtf1(), Qt::Key_Return, modifiers);
  }

  double now = 0;
};

TEST_F(BPMCalcTest, LoadsHiddenBesideTheSongListWithItsControls) {
  frmBPMCalc& calc = *frame->bpmCalc();
  EXPECT_FALSE(calc.isVisible());
  EXPECT_EQ(calc.windowTitle(), "BPM Calculator");
  // Placed just right of the song list, at the list's width.
  EXPECT_NEAR(calc.leftTwips(), list().widthTwips(), kOnePixel);
  EXPECT_NEAR(calc.widthTwips(), 4000, kOnePixel);
  EXPECT_NEAR(calc.heightTwips(), 5000, kOnePixel);
  // Before any resize, the text area is as tall as the whole contents.
  EXPECT_NEAR(toTwips(rtf1().height()), toTwips(calc.contentsRect().height()), kOnePixel);
  EXPECT_EQ(label("Label2"), "    BPM   :  Av.BPM");
  EXPECT_EQ(label("Label1"), "Tap ENTER to calculate BPM. Hit ESC to clear the window.");
  EXPECT_EQ(label("labelMean"), "Mean: ");
  EXPECT_EQ(label("labelBeat"), "");
  EXPECT_EQ(calc.findChild<QLabel*>("labelMean")->geometry(),
            QRect(toPixels(2040), toPixels(1200), toPixels(1720), 17));
  EXPECT_EQ(text(), "");
  EXPECT_TRUE(calc.childMenus().isEmpty()) << "the frame's menus stay while the calculator is active";
}

TEST_F(BPMCalcTest, TapsGiveALineFromTheThirdOnWithTheRunningMean) {
  open();
  // Two taps give no line. The third, 0.5 s after the second, gives 60 / 0.5 = 120 and a mean of
  // 120. The fourth, 0.75 s later, gives 80 and a mean of (120 + 80) / 2 = 100.
  tapAt(90.0);
  tapAt(100.0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(label("labelMean"), "Mean: ");
  tapAt(100.5);
  EXPECT_EQ(text(), "120.000 : 120.000\n");
  EXPECT_EQ(label("labelMean"), "Mean: 120.000");
  tapAt(101.25);
  EXPECT_EQ(text(), "120.000 : 120.000\n80.000 : 100.000\n");
  EXPECT_EQ(label("labelMean"), "Mean: 100.000");
  EXPECT_EQ(rtf1().textCursor().position(), text().size());
}

TEST_F(BPMCalcTest, NumbersUseTheLocaleDecimalSeparator) {
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  open();
  // The third tap comes 120 s after the second: 60 / 120 = 0.5, shown with the German comma and no
  // leading zero.
  tapAt(1);
  tapAt(2);
  tapAt(122);
  QLocale::setDefault(previous);
  EXPECT_EQ(text(), ",500 : ,500\n");
}

TEST_F(BPMCalcTest, BeatShowsFromEnterDownToTheNextKeyUp) {
  open();
  QTest::keyPress(&rtf1(), Qt::Key_Return);
  EXPECT_EQ(label("labelBeat"), "BEAT");
  QTest::keyRelease(&rtf1(), Qt::Key_Return);
  EXPECT_EQ(label("labelBeat"), "");

  QTest::keyPress(&rtf1(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(label("labelBeat"), "BEAT");
  // A key click is a press and a release. The release ends the beat, and the letter is not typed
  // into the text area.
  QTest::keyClick(&rtf1(), Qt::Key_A);
  EXPECT_EQ(label("labelBeat"), "") << "any key-up ends the beat";
  EXPECT_EQ(text(), "");
}

TEST_F(BPMCalcTest, EveryRepeatedPressOfAHeldEnterIsATap) {
  open();
  const auto send = [this](bool press, bool repeat, double at) {
    now = at;
    QTest::simulateEvent(&rtf1(), press, Qt::Key_Return, Qt::NoModifier, "\r", repeat);
  };
  // Taps fall at 1, 2 and 2.5 s, so the last gap of 0.5 s gives the 120 line.
  send(true, false, 1);
  // The releases some systems send between repeated presses do not end the beat.
  send(false, true, 2);
  send(true, true, 2);
  send(false, true, 2.5);
  EXPECT_EQ(label("labelBeat"), "BEAT");
  send(true, true, 2.5);
  EXPECT_EQ(text(), "120.000 : 120.000\n");
  send(false, false, 3);
  EXPECT_EQ(label("labelBeat"), "");
}

TEST_F(BPMCalcTest, ModifiersAreIgnoredAndEveryControlPassesTheKeysOn) {
  frmBPMCalc& calc = open();
  tapAt(90.0, Qt::ShiftModifier);
  tapAt(100.0, Qt::ControlModifier);
  tapAt(100.5, Qt::AltModifier);
  EXPECT_EQ(text(), "120.000 : 120.000\n");
  QTest::keyClick(&rtf1(), Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_EQ(text(), "");

  // The window, its central widget and a label each pass Enter and Esc on to the calculator.
  for (QWidget* target : {static_cast<QWidget*>(&calc), calc.widget(), calc.findChild<QWidget*>("labelMean")}) {
    SCOPED_TRACE(target->objectName().toStdString());
    for (const double at : {1.0, 2.0, 2.5}) {
      now = at;
      QTest::keyClick(target, Qt::Key_Return);
    }
    EXPECT_EQ(text(), "120.000 : 120.000\n");
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(text(), "");
  }
}

TEST_F(BPMCalcTest, EnterStillEndsAMoveFromTheSystemMenu) {
  frmBPMCalc& calc = open();
  QAction* move = nullptr;
  for (QAction* item : calc.systemMenu()->actions()) {
    if (item->text() == "&Move") move = item;
  }
  ASSERT_NE(move, nullptr);
  // Move makes the window grab the mouse. The Enter that ends the move is not a tap, so no beat is
  // shown.
  move->trigger();
  ASSERT_EQ(QWidget::mouseGrabber(), &calc);
  QTest::keyClick(&calc, Qt::Key_Return);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_EQ(label("labelBeat"), "");
}

TEST_F(BPMCalcTest, EscStartsANewSeriesAndKeepsTheLastMeanShown) {
  open();
  for (const double at : {90.0, 100.0, 100.5, 101.25}) tapAt(at);
  QTest::keyClick(&rtf1(), Qt::Key_Escape);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(label("labelMean"), "Mean: 100.000");
  // After Esc, a series again needs three taps before its first line.
  tapAt(200);
  tapAt(201);
  EXPECT_EQ(text(), "");
  tapAt(201.5);
  EXPECT_EQ(text(), "120.000 : 120.000\n");
}

TEST_F(BPMCalcTest, ClosingAndReopeningKeepsTheSeries) {
  frmBPMCalc& first = open();
  for (const double at : {90.0, 100.0, 100.5, 101.25}) tapAt(at);
  const QPointer<frmBPMCalc> closed(&first);
  first.close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(closed.isNull());

  frmBPMCalc& second = open();
  EXPECT_TRUE(second.isVisible());
  EXPECT_EQ(text(), "");
  EXPECT_EQ(label("labelMean"), "Mean: ");
  // The reopened window shows no lines, yet the tap at 102 follows the one at 101.25: 60 / 0.75 =
  // 80, and the mean of 120, 80 and 80 is 93.333.
  tapAt(102.0);
  EXPECT_EQ(text(), "80.000 : 93.333\n") << "the mean includes the lines shown before the close";
}

TEST_F(BPMCalcTest, ToolbarBringsAShownCalculatorToTheFrontWithoutReloadingIt) {
  frmBPMCalc& calc = open();
  EXPECT_TRUE(calc.isVisible());
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), &calc);
  for (const double at : {90.0, 100.0, 100.5}) tapAt(at);
  calc.move(7, 9);
  frame->mdiArea()->setActiveSubWindow(&list());

  // open returns the same window, raised and activated, at the position set before.
  EXPECT_EQ(&open(), &calc);
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), &calc);
  EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), &calc);
  EXPECT_EQ(calc.pos(), QPoint(7, 9)) << "a reload would place it beside the song list again";
  EXPECT_EQ(text(), "120.000 : 120.000\n");
}

TEST_F(BPMCalcTest, TheTextAreaFillsTheHeightBelowItsHeader) {
  frmBPMCalc& calc = open();
  const QRect before = rtf1().geometry();
  calc.setHeightTwips(6000);
  QApplication::processEvents();
  // After a resize, the text area is the contents' height less 255 twips for the header, at the
  // same place and width.
  EXPECT_NEAR(toTwips(rtf1().height()), toTwips(calc.contentsRect().height()) - 255, kOnePixel);
  EXPECT_EQ(rtf1().pos(), before.topLeft());
  EXPECT_EQ(rtf1().width(), before.width());

  // Too low for the header: the text area keeps its height.
  const int height = rtf1().height();
  // Leaves 10 pixels of contents, less than the 255 twips of the header.
  calc.resize(calc.width(), calc.height() - calc.contentsRect().height() + 10);
  QApplication::processEvents();
  ASSERT_LT(toTwips(calc.contentsRect().height()), 255);
  EXPECT_EQ(rtf1().height(), height);
}

}  // namespace
}  // namespace melvo
