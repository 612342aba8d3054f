/*
 * Checks how the frame lays out its MDI children. The song list, BPM calculator and library check
 * must lie inside the area's viewport when shown and after the frame shrinks, and the viewer must
 * open large enough for 80 by 30 characters. The window keys and the Window menu must move between
 * children, list them and close the active one. start() opens the frame with its song list, and
 * each test shows further children itself.
 */
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include "app/bpm_window/frm_bpm_calc.h"
#include "app/check_window/frm_library_check.h"
#include "app/song_list/frm_file_list.h"
#include "app/viewer/frm_txt_viewer.h"
#include "core/settings/ini_file.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

class WindowLayoutTest : public test::WindowTest {
 protected:
  // A subwindow's geometry is in the MDI area's viewport coordinates, so it lies inside when the
  // viewport rectangle wholly contains it.
  bool liesInside(const QWidget& child) const {
    return frame->mdiArea()->viewport()->rect().contains(child.geometry());
  }
};

TEST_F(WindowLayoutTest, ChildrenAreBroughtInsideTheFrameWhenShownAndWhenItShrinks) {
  // A song list once maximised left a width as wide as the frame, so the
  // windows placed beside it lay out of sight.
  WriteIniValue(iniPath, "Position", "FileWidth", "90000");
  frmMain& frame = start();
  frame.bpmCalc()->showInFront();
  frame.libraryCheck()->showInFront();
  // The same check runs twice: first on the sizes as shown, then after the frame is halved in both
  // directions.
  for (const bool shrunk : {false, true}) {
    if (shrunk) frame.resize(frame.width() / 2, frame.height() / 2);
    // Lets the resize and show events reach the children before their geometry is read.
    QApplication::processEvents();
    for (const QWidget* child : {static_cast<QWidget*>(&list()), static_cast<QWidget*>(frame.bpmCalc()),
                                 static_cast<QWidget*>(frame.libraryCheck())}) {
      EXPECT_TRUE(liesInside(*child)) << child->windowTitle().toStdString() << (shrunk ? ", frame shrunk" : "");
    }
  }
  // Maps the list's bottom edge into frame coordinates; it must not reach below the top of the
  // status bar.
  EXPECT_LE(list().mapTo(&frame, QPoint(0, list().height())).y(), frame.statusBar()->y())
      << "the song list ends above the status bar";
}

TEST_F(WindowLayoutTest, TheViewerOpensAtEightyColumnsByThirtyLinesWithinTheFrame) {
  const std::string song = dir.write("songs/a.txt", "#TITLE:A\r\n");
  frmMain& frame = start();
  // A frame this large leaves room for 80 by 30 characters, so a smaller box cannot be put down to
  // a small frame.
  frame.resize(1500, 1100);
  QApplication::processEvents();
  frame.txtViewer()->openSong("a.txt", song);
  const QPlainTextEdit& box = *frame.txtViewer()->findChild<QPlainTextEdit*>("txtBox");
  const QFontMetrics metrics(box.font());
  // Both sizes are measured with the text box's own font: 80 average character widths across and
  // 30 line spacings down.
  EXPECT_GE(box.viewport()->width(), 80 * metrics.averageCharWidth());
  EXPECT_GE(box.viewport()->height(), 30 * metrics.lineSpacing());
  EXPECT_TRUE(liesInside(*frame.txtViewer()));
}

TEST_F(WindowLayoutTest, TheWindowMenuMovesBetweenTheWindowsListsThemAndClosesTheActiveOne) {
  frmMain& frame = start();
  frame.bpmCalc()->showInFront();
  QMdiArea& area = *frame.mdiArea();
  // Keys go to the focused widget, or to the frame when nothing has focus, as a real key press
  // would.
  const auto press = [&frame](QKeyCombination key) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &frame, key.key(),
                    key.keyboardModifiers());
  };
  // bpmCalc was shown last and is active, so one step leads to the list; Ctrl+F6 steps on to the
  // calculator and Ctrl+Shift+Backtab steps back.
  press(Qt::CTRL | Qt::Key_Tab);
  EXPECT_EQ(area.activeSubWindow(), &list());
  press(Qt::CTRL | Qt::Key_F6);
  EXPECT_EQ(area.activeSubWindow(), frame.bpmCalc());
  press(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
  EXPECT_EQ(area.activeSubWindow(), &list());

  auto* menu = frame.findChild<QMenu*>("mnuWindow");
  ASSERT_TRUE(frame.menuBar()->actions().contains(menu->menuAction()));
  // Emitting aboutToShow makes the menu build its window entries without opening it.
  emit menu->aboutToShow();
  QStringList listed;
  for (QAction* item : menu->actions()) {
    // Only the window entries are checkable, and the checked one marks the active window.
    if (item->isCheckable()) listed << item->text() + (item->isChecked() ? " (active)" : "");
  }
  EXPECT_EQ(listed, QStringList({"&1 Song File List (active)", "&2 BPM Calculator"}));

  press(Qt::CTRL | Qt::Key_W);
  settle();
  // Ctrl+W closed the active song list, so the frame no longer holds one and the calculator
  // becomes active.
  EXPECT_EQ(frame.existingFileList(), nullptr);
  EXPECT_EQ(area.activeSubWindow(), frame.bpmCalc());
}

}  // namespace
}  // namespace melvo
