/*
 * Drives the song list window the way a user does, with three songs on disk, and checks what the
 * filter field, keys, context menu, drag and drop and status bar do. Helpers find widgets by
 * object name and read rows through the model in the order it shows them, so filtering and sorting
 * are seen as the user sees them. Folder scans, validation and export run as background work, so
 * each step that starts one calls waitForWork before its result is checked.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "app/bpm_window/frm_bpm_calc.h"
#include "app/report/frm_response.h"
#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/viewer/frm_txt_viewer.h"
#include "core/settings/ini_file.h"
#include "support/test_time.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

// The song list as a user works it with many songs: the filter field, the
// keyboard, the context menu and the status bar.
class SongListWorkTest : public test::WindowTest {
 protected:
  // The third song sits in a subfolder, so the three rows every test starts from are only there if
  // the scan descends into it; the folder is stored in the ini before start so the frame opens on
  // it.
  void SetUp() override {
    // The string is split after the escape because a C++ hex escape takes every hex digit that
    // follows it, and "e" is one; written together, "\xA9e" would form a single, different escape.
    writeSong("songs/a.txt",
              "#ARTIST:Ren\xC3\xA9"
              "e Duvallon\r\n#TITLE:Caf\xC3\xA9 Lumi\xC3\xA8re\r\n#GENRE:Chanson");
    writeSong("songs/b.txt", "#ARTIST:Juniper Vale\r\n#TITLE:Glass Orchard\r\n#GENRE:Pop");
    writeSong("songs/sub/c.txt", "#ARTIST:Hollow Comet\r\n#TITLE:Satellite Heart\r\n#GENRE:Rock");
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    start();
    // Window-level shortcuts such as Ctrl+F and Ctrl+L reach the frame only while it is the active
    // window.
    QApplication::setActiveWindow(frame.get());
  }

  QLineEdit& filter() { return *frame->findChild<QLineEdit*>("txtFilter"); }
  QTreeView& view() { return *list().findChild<QTreeView*>("FileList1"); }
  QString status() { return frame->statusBar()->findChild<QLabel*>("scanStatus")->text(); }
  // Reads the model's rows, not the files, so the list holds only rows that pass the filter, in
  // the current sort order.
  QStringList artists() {
    QStringList names;
    for (int row = 0; row < list().model().rowCount(); ++row) {
      names << list().model().rowAt(row).text(SongListModel::Artist);
    }
    return names;
  }
  // Making a Title cell current shows that row keys act on the current row, not only on its check
  // box column.
  void selectRow(int row) { view().setCurrentIndex(list().model().index(row, SongListModel::Title)); }
  void typeFilter(const QString& text) {
    filter().setFocus();
    QTest::keyClicks(&filter(), text);
  }
};

TEST_F(SongListWorkTest, TypedWordsFilterTheRowsIgnoringCaseAndAccentsUntilEscClearsThem) {
  // Sent to the frame, not to the filter, so the shortcut must move the focus itself.
  QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(filter().hasFocus()) << "Ctrl+F goes to the filter";
  EXPECT_EQ(filter().placeholderText(), "Filter songs");
  // Both words must match, one in the artist and one in the title, and both match despite the
  // capitals and missing accents.
  QTest::keyClicks(&filter(), "renee CAFE");
  EXPECT_EQ(artists(), QStringList({QString::fromUtf8("Ren\u00E9e Duvallon")}));
  // While a filter hides rows, the status reads "shown of total".
  EXPECT_EQ(status(), "1 of 3 songs");

  // The filter stays for a new folder and lets its arriving rows through.
  writeSong("other/d.txt",
            "#ARTIST:Ren\xC3\xA9"
            "e Again\r\n#TITLE:Caf\xC3\xA9 Noir");
  // This song matches neither word, so it must be hidden as it arrives.
  writeSong("other/e.txt", "#ARTIST:Nobody\r\n#TITLE:Else");
  // Loading another folder keeps the filter text, and rows arriving from the new scan are filtered
  // as they come in.
  list().setSongFolder(dir.at("other/"));
  waitForWork();
  EXPECT_EQ(artists(), QStringList({QString::fromUtf8("Ren\u00E9e Again")}));
  EXPECT_EQ(status(), "1 of 2 songs");

  // Escape in the field clears the filter, which brings back every row and drops the "of" from the
  // status.
  QTest::keyClick(&filter(), Qt::Key_Escape);
  EXPECT_TRUE(filter().text().isEmpty());
  EXPECT_EQ(list().model().rowCount(), 2);
  EXPECT_EQ(status(), "2 songs");
}

TEST_F(SongListWorkTest, SelectAllValidationAndExportTakeTheShownRowsOnly) {
  // Checked before filtering, so this row is hidden but still checked in the steps below.
  list().model().setData(list().model().index(2, 0), Qt::Checked, Qt::CheckStateRole);  // sub/c.txt, Hollow Comet
  // Of the three artists, only Juniper Vale contains "vale".
  typeFilter("vale");
  list().findChild<QAction*>("mnuSelectAll")->trigger();
  // Select All checked only the shown row, and the checked count covers only shown rows, so the
  // hidden checked row is not counted.
  EXPECT_EQ(status(), QString::fromUtf8("1 of 3 songs \u00B7 1 checked"));
  list().validateTags();
  waitForWork();
  // A single "#ARTIST: " entry means validation covered the shown checked row and skipped the
  // hidden one.
  EXPECT_EQ(frame->response()->reportText().count("#ARTIST: "), 1);
  EXPECT_TRUE(frame->response()->reportText().contains("Juniper Vale"));

  // The toolbar's keys work from the filter field, where the user is.
  savedFileName = QString::fromStdString(dir.at("list"));
  filter().setFocus();
  // The export is written to the name the save dialog gives, with ".html" added, as the file read
  // below shows.
  QTest::keyClick(&filter(), Qt::Key_E, Qt::ControlModifier);
  waitForWork();
  const std::string page = test::readFile(dir.at("list.html"));
  EXPECT_NE(page.find("Juniper Vale"), std::string::npos);
  EXPECT_EQ(page.find("Hollow Comet"), std::string::npos) << "a hidden checked row is not exported";
  EXPECT_EQ(frame->statusBar()->currentMessage(), QString::fromStdString("Exported 1 song to " + dir.at("list.html")));

  filter().setFocus();
  QTest::keyClick(&filter(), Qt::Key_Escape);
  // With the filter cleared, both checks count: the one set at the start and the one from Select
  // All.
  EXPECT_EQ(status(), QString::fromUtf8("3 songs \u00B7 2 checked")) << "hidden rows kept their checks";
}

TEST_F(SongListWorkTest, TheListWorksFromTheKeyboard) {
  view().setFocus();
  selectRow(1);
  // Space toggles the current row's check, so the second press below unchecks it.
  QTest::keyClick(&view(), Qt::Key_Space);
  EXPECT_TRUE(list().model().rowAt(1).checked) << "Space checks the current row from any column";
  QTest::keyClick(&view(), Qt::Key_Space);
  EXPECT_FALSE(list().model().rowAt(1).checked);

  // Return opens the current row's song in the text viewer.
  QTest::keyClick(&view(), Qt::Key_Return);
  EXPECT_EQ(frame->txtViewer()->loadedFilePath(), list().model().songFilePath(1));

  writeSong("songs/new.txt", "#ARTIST:Added");
  view().setFocus();
  // F5 rescans the folder, so the song written above becomes a fourth row.
  QTest::keyClick(&view(), Qt::Key_F5);
  waitForWork();
  EXPECT_EQ(list().model().rowCount(), 4);

  // The toolbar's keys work with another child active, and its tips say so.
  frame->mdiArea()->setActiveSubWindow(frame->txtViewer());
  // Ctrl+B is pressed inside the viewer's text box while the viewer is the active child and still
  // reaches the frame's action.
  QTest::keyClick(frame->txtViewer()->findChild<QPlainTextEdit*>("txtBox"), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(frame->bpmCalc()->isVisible());
  // Ctrl+L toggles the song list: this press hides it and the one below shows it again.
  QTest::keyClick(frame.get(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(list().isVisible());
  auto* toolbar = frame->findChild<QToolBar*>("theToolbar");
  // The toolbar button's tip names the action's shortcut.
  EXPECT_EQ(toolbar->widgetForAction(frame->findChild<QAction*>("ShowBPMCalc"))->toolTip(),
            "Show BPM Calculator (Ctrl+B)");

  QTest::keyClick(frame.get(), Qt::Key_L, Qt::ControlModifier);
  selectRow(1);
  // Shift+F10 opens the context menu from the keyboard, for the current row.
  QTest::keyClick(&view(), Qt::Key_F10, Qt::ShiftModifier);
  auto* rowMenu = list().findChild<QMenu*>("mnuEdit");
  ASSERT_TRUE(rowMenu->isVisible()) << "Shift+F10 opens the row's menu";
  EXPECT_TRUE(list().findChild<QAction*>("mnuOpenSong")->isEnabled());
  // With no pointer position, the menu opens at the bottom-left corner of the current cell, mapped
  // to global coordinates.
  EXPECT_EQ(rowMenu->pos(), view().viewport()->mapToGlobal(view().visualRect(view().currentIndex()).bottomLeft()));
}

TEST_F(SongListWorkTest, ClickingACheckBoxMakesItsRowCurrent) {
  const QRect cell = view().visualRect(list().model().index(2, SongListModel::FileName));
  // Nine pixels in from the left edge of the FileName cell lands on its check box, since only that
  // column is checkable.
  QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 9, cell.center().y()));
  EXPECT_TRUE(list().model().rowAt(2).checked);
  EXPECT_EQ(view().currentIndex().row(), 2);
}

TEST_F(SongListWorkTest, ASavedSongShowsItsNewValuesAtOnce) {
  selectRow(0);
  list().openSelectedSong();
  frmTxtViewer* viewer = frame->txtViewer();
  // A fixed clock makes the backup name this save creates the same on every run.
  viewer->localTime = [] { return test::localTimeAt(); };
  auto* box = viewer->findChild<QPlainTextEdit*>("txtBox");
  box->selectAll();
  box->insertPlainText(QStringLiteral("#ARTIST:Aardvark\n#TITLE:First Now\n#GENRE:Jazz\n"));
  // The save updates the listed row at once, with no rescan needed.
  ASSERT_TRUE(viewer->SaveSongText());
  list().model().setSortColumn(SongListModel::Artist);
  EXPECT_EQ(list().model().rowAt(0).text(SongListModel::Artist), "Aardvark");
  EXPECT_EQ(list().model().rowAt(0).text(SongListModel::Title), "First Now");
  // The new text has no edition tag, so the old value must not linger.
  EXPECT_EQ(list().model().rowAt(0).text(SongListModel::Edition), "");
  // The saved song replaces its row and adds none.
  EXPECT_EQ(list().model().rowCount(), 3);
}

TEST_F(SongListWorkTest, TheContextMenuActsOnTheRowUnderThePointer) {
  const QRect cell = view().visualRect(list().model().index(2, SongListModel::Artist));
  // The right button is pressed over row 2, which is not current, so the menu must take the row
  // under the pointer.
  QTest::mousePress(view().viewport(), Qt::RightButton, {}, cell.center());
  auto* menu = list().findChild<QMenu*>("mnuEdit");
  ASSERT_TRUE(menu->isVisible());
  QStringList items;
  for (QAction* action : menu->actions()) items << action->text();
  // The empty entry is the separator between the row actions and the select actions.
  EXPECT_EQ(items, QStringList({"Open", "Open Containing Folder", "Copy Path", "", "Select All", "Deselect All"}));
  menu->close();
  EXPECT_EQ(view().currentIndex().row(), 2) << "the row under the pointer is selected";
  const std::string path = list().model().songFilePath(2);

  list().findChild<QAction*>("mnuCopyPath")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(path));
  // Open Containing Folder opens the row's Path value, the folder, not the song file.
  list().findChild<QAction*>("mnuOpenFolder")->trigger();
  ASSERT_EQ(openedUrls.size(), 1);
  EXPECT_EQ(openedUrls[0],
            QUrl::fromLocalFile(QString::fromStdString(list().model().rowAt(2).value(SongListModel::Path))));
  list().findChild<QAction*>("mnuOpenSong")->trigger();
  EXPECT_EQ(frame->txtViewer()->loadedFilePath(), path);
}

TEST_F(SongListWorkTest, BrowseStartsInTheSongFolderAndADroppedFolderIsListed) {
  pickedFolder = QString();
  // Browse starts the folder picker in the current song folder.
  list().browse();
  EXPECT_EQ(pickerStart, QString::fromStdString(dir.at("songs/")));

  writeSong("dropped/x.txt", "#ARTIST:Dropped");
  QMimeData folder;
  folder.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.at("dropped")))});
  // Without an accepted drag-enter event the widget would not be sent the drop.
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &folder, Qt::LeftButton, {});
  QApplication::sendEvent(&list(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &folder, Qt::LeftButton, {});
  QApplication::sendEvent(&list(), &drop);
  waitForWork();
  EXPECT_EQ(artists(), QStringList({"Dropped"}));
  // The dropped folder becomes the stored last song folder, with a trailing slash added.
  EXPECT_EQ(setting("Folders", "LastSongFolder"), dir.at("dropped/"));
}

// Names that are not UTF-8 reach the desktop, the clipboard and back as
// their exact bytes.
TEST_F(SongListWorkTest, ANameThatIsNotUtf8IsDroppedCopiedAndOpenedByItsBytes) {
  // The folder and file names hold a byte that is not valid UTF-8.
  writeSong("caf\xE9/s\xE9.txt", "#ARTIST:Bytes");
  QMimeData dropped;
  // The URL is built from encoded bytes, so the raw byte is sent percent-encoded, exactly as a
  // desktop would send it.
  dropped.setUrls({QUrl::fromEncoded(QByteArray::fromStdString("file://" + dir.path() + "/caf%E9"))});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, {});
  QApplication::sendEvent(&list(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, {});
  QApplication::sendEvent(&list(), &drop);
  waitForWork();
  ASSERT_EQ(artists(), QStringList({"Bytes"}));
  EXPECT_EQ(setting("Folders", "LastSongFolder"), dir.at("caf\xE9/"));
  selectRow(0);
  list().findChild<QAction*>("mnuCopyPath")->trigger();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  // The plain text is the decoded name as the list shows it, while the URI list below keeps the
  // raw byte percent-encoded.
  EXPECT_EQ(copied->text(), QString::fromUtf8(dir.path() + "/caf\u00E9/s\u00E9.txt")) << "as the list shows it";
  EXPECT_TRUE(copied->data("text/uri-list").contains("/caf%E9/s%E9.txt"));
  list().findChild<QAction*>("mnuOpenFolder")->trigger();
  ASSERT_EQ(openedUrls.size(), 1);
  EXPECT_EQ(openedUrls[0].toEncoded().toStdString(), "file://" + dir.path() + "/caf%E9");
}

TEST_F(SongListWorkTest, TheExportMessageGivesWayAndTheKeysFindTheRows) {
  savedFileName = QString::fromStdString(dir.at("list"));
  frame->findChild<QAction*>("ExportSongList")->trigger();
  waitForWork();
  // The export leaves its message on the status bar.
  EXPECT_FALSE(frame->statusBar()->currentMessage().isEmpty());
  list().findChild<QAction*>("mnuSelectAll")->trigger();
  list().findChild<QAction*>("mnuDeselectAll")->trigger();
  // Any change to the counts removes the export message, so the counts are seen.
  EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty()) << "the counts changed";
  EXPECT_EQ(status(), "3 songs");

  // A row made current by the keyboard, not selected, is the one Space and
  // Enter act on; Down in the filter field selects the first shown row.
  view().setFocus();
  // The Clear flag makes row 1 current while leaving nothing selected.
  view().selectionModel()->setCurrentIndex(list().model().index(1, 0), QItemSelectionModel::Clear);
  QTest::keyClick(&view(), Qt::Key_Space);
  EXPECT_TRUE(list().model().rowAt(1).checked);
  QTest::keyClick(&view(), Qt::Key_Return);
  EXPECT_EQ(frame->txtViewer()->loadedFilePath(), list().model().songFilePath(1));
  typeFilter("vale");
  // Down moves the focus from the filter to the list and selects the first shown row.
  QTest::keyClick(&filter(), Qt::Key_Down);
  EXPECT_TRUE(view().hasFocus());
  ASSERT_EQ(view().selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(list().model().rowAt(view().selectionModel()->selectedRows()[0].row()).text(SongListModel::Artist),
            "Juniper Vale");
}

TEST_F(SongListWorkTest, EveryControlHasAnAccessibleName) {
  // The viewer, response and BPM windows are touched first so they exist when their controls are
  // looked up.
  frame->txtViewer();
  frame->response();
  frame->bpmCalc();
  for (const char* control : {"txtSongFolder", "btnBrowse", "FileList1", "txtFilter", "txtBox", "txtResponse", "rtf1",
                              "Label1", "Label2", "labelMean", "labelBeat"}) {
    const auto* widget = frame->findChild<QWidget*>(control);
    ASSERT_NE(widget, nullptr) << control;
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << control;
  }
}

}  // namespace
}  // namespace melvo
