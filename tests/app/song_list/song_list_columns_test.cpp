#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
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
    writeSong("songs/c.txt", "#ARTIST:C\r\n#YEAR:unknown\r\n#BPM:100");
    writeSong("songs/d.txt", "#ARTIST:D\r\n#YEAR:985\r\n#BPM:fast");
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    start();
  }
  QHeaderView& header() { return *list().findChild<QTreeView*>("FileList1")->header(); }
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
  emit header().customContextMenuRequested(QPoint(10, 5));
  auto* menu = list().findChild<QMenu*>("mnuColumns");
  ASSERT_TRUE(menu->isVisible());
  QStringList shown, hidden;
  for (QAction* item : menu->actions()) (item->isChecked() ? shown : hidden) << item->text();
  EXPECT_EQ(shown, QStringList({"Path", "Artist", "Title", "Genre", "Edition"}));
  EXPECT_EQ(hidden, QStringList({"Language", "Year", "BPM", "Creator", "Version", "Encoding", "Modified"}));
  for (QAction* item : menu->actions()) {
    if (hidden.contains(item->text())) item->trigger();
  }
  menu->close();
  clickHeader(SongListModel::Year);
  EXPECT_EQ(column(SongListModel::Year), QStringList({"985", "1999", "2001", "unknown"}));
  clickHeader(SongListModel::Bpm);
  EXPECT_EQ(column(SongListModel::Bpm), QStringList({"99.5", "100", "120,5", "fast"}));
  EXPECT_EQ(column(SongListModel::Encoding), QStringList({"UTF-8", "UTF-8", "UTF-8", "UTF-8"}));
  EXPECT_TRUE(column(SongListModel::Modified)[0].contains(
      QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))));

  header().moveSection(header().visualIndex(SongListModel::Year), 1);
  ASSERT_TRUE(waitUntil([&] { return setting("Columns", "songYear") == "1,1440,1"; }))
      << setting("Columns", "songYear");
  EXPECT_EQ(setting("Columns", "songPath"), "2,1440,1");
  frame.reset();
  start();
  EXPECT_FALSE(header().isSectionHidden(SongListModel::Year));
  EXPECT_EQ(header().visualIndex(SongListModel::Year), 1);
}

TEST_F(SongListColumnsTest, FieldsAreSearchedShownOrNotAndAnUnknownFieldSaysSoAndMatchesNothing) {
  auto* filter = frame->findChild<QLineEdit*>("txtFilter");
  filter->setText(QStringLiteral("year:1990..2005 -language:german"));
  EXPECT_EQ(column(SongListModel::Artist), QStringList({"B"}));
  filter->setText(QStringLiteral("colour:red"));
  EXPECT_EQ(list().model().rowCount(), 0);
  EXPECT_TRUE(filter->toolTip().contains(QStringLiteral("colour"))) << filter->toolTip().toStdString();
  filter->clear();
  EXPECT_EQ(list().model().rowCount(), 4);
  EXPECT_FALSE(filter->toolTip().contains(QStringLiteral("colour")));
}

}  // namespace
}  // namespace melvo
