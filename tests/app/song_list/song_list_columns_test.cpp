/*
 * Checks the optional song list columns: the header context menu that shows and hides them,
 * number-aware sorting of Year and BPM, and the column and sort settings kept across a restart. It
 * also covers right alignment of numbers, tool tips on cut text and field queries in the filter
 * box. SetUp writes four songs whose years and tempos sort differently as numbers and as text, and
 * starts with their folder stored. view, column and clickHeader work like the song list test's
 * helpers.
 */
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "core/settings/ini_file.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

// Songs whose years and tempos sort differently as numbers and as text.
class SongListColumnsTest : public test::WindowTest {
 protected:
  void SetUp() override {
    writeSong("songs/a.txt", "#ARTIST:A\r\n#YEAR:1999\r\n#BPM:99.5\r\n#LANGUAGE:German");
    writeSong("songs/b.txt", "#ARTIST:B\r\n#YEAR:2001\r\n#BPM:120,5");
    // "unknown" here and "fast" below are not numbers, so they sort after every number.
    writeSong("songs/c.txt", "#ARTIST:C\r\n#YEAR:unknown\r\n#BPM:100");
    writeSong("songs/d.txt", "#ARTIST:D\r\n#YEAR:985\r\n#BPM:fast");
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    start();
  }
  QTreeView& view() { return *list().findChild<QTreeView*>("FileList1"); }
  QHeaderView& header() { return *view().header(); }
  QStringList column(int c) {
    QStringList texts;
    for (int row = 0; row < list().model().rowCount(); ++row) texts << list().model().rowAt(row).text(c);
    return texts;
  }
  void clickHeader(int c) {
    const QPoint centre(header().sectionViewportPosition(c) + header().sectionSize(c) / 2, header().height() / 2);
    QTest::mouseClick(header().viewport(), Qt::LeftButton, {}, centre);
  }
};

TEST_F(SongListColumnsTest, TheHeaderMenuShowsColumnsThatSortByNumberAndAreRemembered) {
  // Emitting the signal opens the column menu as a right click on the header would.
  emit header().customContextMenuRequested(QPoint(10, 5));
  auto* menu = list().findChild<QMenu*>("mnuColumns");
  ASSERT_TRUE(menu->isVisible());
  QStringList shown, hidden;
  for (QAction* item : menu->actions()) {
    // Only checkable entries are columns, and each entry's check shows whether that column is
    // visible.
    if (item->isCheckable()) (item->isChecked() ? shown : hidden) << item->text();
  }
  EXPECT_EQ(shown, QStringList({"Path", "Artist", "Title", "Genre", "Edition"}));
  EXPECT_EQ(hidden, QStringList({"Language", "Year", "BPM", "Creator", "Version", "Encoding", "Modified"}));
  for (QAction* item : menu->actions()) {
    // Triggers each hidden column's entry, so all twelve columns are shown.
    if (hidden.contains(item->text())) item->trigger();
  }
  menu->close();
  clickHeader(SongListModel::Year);
  // Years ascend by value, 985 before 1999, with the non-number last.
  EXPECT_EQ(column(SongListModel::Year), QStringList({"985", "1999", "2001", "unknown"}));
  clickHeader(SongListModel::Bpm);
  // Both a dot and a comma decimal read as numbers, so 120,5 sorts after 100.
  EXPECT_EQ(column(SongListModel::Bpm), QStringList({"99.5", "100", "120,5", "fast"}));
  EXPECT_EQ(column(SongListModel::Encoding), QStringList({"UTF-8", "UTF-8", "UTF-8", "UTF-8"}));
  EXPECT_TRUE(column(SongListModel::Modified)[0].contains(
      QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))));

  header().moveSection(header().visualIndex(SongListModel::Year), 1);
  // The setting may be written after the move returns, so it is waited for; Year at visual
  // position 1 pushes Path from 1 to 2.
  ASSERT_TRUE(waitUntil([&] { return setting("Columns", "songYear") == "1,1440,1"; }))
      << setting("Columns", "songYear");
  EXPECT_EQ(setting("Columns", "songPath"), "2,1440,1");
  // Recreating the frame reads the column layout back from the settings.
  frame.reset();
  start();
  EXPECT_FALSE(header().isSectionHidden(SongListModel::Year));
  EXPECT_EQ(header().visualIndex(SongListModel::Year), 1);
}

TEST_F(SongListColumnsTest, TheHeaderMenuSortsEitherWayWithTheArrowAndTheSortIsKept) {
  // A header click always sorts ascending; only the menu sorts descending.
  EXPECT_EQ(header().sortIndicatorSection(), SongListModel::FileName) << "a first start sorts by FileName";
  const int artist = header().sectionViewportPosition(SongListModel::Artist) + 5;
  // The menu is opened over the Artist section, so its sort entries apply to Artist.
  emit header().customContextMenuRequested(QPoint(artist, 5));
  list().findChild<QAction*>("mnuSortDescending")->trigger();
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"D", "C", "B", "A"}));
  EXPECT_EQ(header().sortIndicatorSection(), SongListModel::Artist);
  EXPECT_EQ(header().sortIndicatorOrder(), Qt::DescendingOrder);
  ASSERT_TRUE(waitUntil([&] { return setting("Columns", "SortOrder") == "descending"; }));
  EXPECT_EQ(setting("Columns", "SortColumn"), "songArtist");

  frame.reset();
  start();
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"D", "C", "B", "A"}));
  EXPECT_EQ(header().sortIndicatorOrder(), Qt::DescendingOrder);
  clickHeader(SongListModel::Artist);
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"A", "B", "C", "D"})) << "a header click sorts ascending";
  clickHeader(SongListModel::Artist);
  EXPECT_EQ(header().sortIndicatorOrder(), Qt::AscendingOrder) << "and a second click changes nothing";
}

TEST_F(SongListColumnsTest, NumbersLineUpRightTheDateFitsAndACutNameShowsWhole) {
  const QModelIndex year = list().model().index(0, SongListModel::Year);
  // Year holds numbers and is aligned right; text columns return no alignment, leaving the view's
  // default.
  EXPECT_EQ(year.data(Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(list().model().index(0, SongListModel::Artist).data(Qt::TextAlignmentRole), QVariant());
  for (QAction* item : list().findChild<QMenu*>("mnuColumns")->actions()) {
    if (item->text() == "Modified") item->trigger();
  }
  const QFontMetrics metrics(view().font());
  // Shown Modified columns are wide enough for their date text.
  EXPECT_GT(header().sectionSize(SongListModel::Modified),
            metrics.horizontalAdvance(column(SongListModel::Modified)[0]));

  // Sends a tool tip event at the cell's centre and returns the tip that shows, or an empty string
  // when none does.
  const auto tipAt = [&](int c) {
    QToolTip::hideText();
    const QRect cell = view().visualRect(list().model().index(0, c));
    QHelpEvent help(QEvent::ToolTip, cell.center(), view().viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(view().viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tipAt(SongListModel::FileName), QString()) << "a name that fits has no tip";
  // Narrowing Path to 30 pixels cuts its text, so its tip shows the full value.
  header().resizeSection(SongListModel::Path, 30);
  EXPECT_EQ(tipAt(SongListModel::Path), column(SongListModel::Path)[0]);
}

TEST_F(SongListColumnsTest, FieldsAreSearchedShownOrNotAndAnUnknownFieldSaysSoAndMatchesNothing) {
  auto* filter = frame->findChild<QLineEdit*>("txtFilter");
  // Only B passes: A is German, C has no numeric year, and D's 985 is outside the range.
  filter->setText(QStringLiteral("year:1990..2005 -language:german"));
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"B"}));
  // An unknown field matches no row and is named in the filter's tool tip until the filter is
  // cleared.
  filter->setText(QStringLiteral("colour:red"));
  EXPECT_EQ(list().model().rowCount(), 0);
  EXPECT_TRUE(filter->toolTip().contains(QStringLiteral("colour"))) << filter->toolTip().toStdString();
  filter->clear();
  EXPECT_EQ(list().model().rowCount(), 4);
  EXPECT_FALSE(filter->toolTip().contains(QStringLiteral("colour")));
}

}  // namespace
}  // namespace melvo
