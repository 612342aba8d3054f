/*
 * Tests SongListModel on its own, with no window. New rows wait in the row store until
 * flushPending places each batch at its sorted position; rows with equal keys keep the order they
 * were scanned in. updateSong changes a listed row's tags and moves it at once, and checks and
 * selections travel with their rows when the sort changes.
 */
#include "app/song_list/song_list_model.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QPersistentModelIndex>

namespace melvo {
namespace {

void addSong(SongListModel& model, const std::string& name, const std::string& artist) {
  IndexedSong song{"/songs", name, {}};
  // Value slot 0 is the artist, as the Artist column reads it.
  song.song.values[0] = artist;
  model.rowStore().addSong(std::move(song));
}

// The path is built from the same folder addSong uses, so it names a row added through addSong.
void setTags(SongListModel& model, const std::string& name, const std::string& artist, const std::string& title) {
  std::array<std::string, kListedTagCount> tags;
  tags[0] = artist;
  tags[1] = title;
  model.updateSong("/songs/" + name, tags, std::nullopt, 0);
}

QStringList column(const SongListModel& model, int c) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row) texts << model.rowAt(row).text(c);
  return texts;
}

TEST(SongListModel, BatchesGoToTheirSortedPlaceAndEqualKeysKeepScanOrder) {
  SongListModel model;
  addSong(model, "b.txt", "x");
  addSong(model, "d.txt", "y");
  EXPECT_EQ(model.rowCount(), 0) << "rows wait for the slice";
  EXPECT_EQ(model.songCount(), 2);
  model.flushPending();
  addSong(model, "c.txt", "x");
  addSong(model, "a.txt", "y");
  // Differs from b.txt only in case, so its sort key ties with it and scan order decides; b.txt
  // was scanned first.
  addSong(model, "B.TXT", "x");
  model.flushPending();
  EXPECT_EQ(column(model, SongListModel::FileName), QStringList({"a.txt", "b.txt", "B.TXT", "c.txt", "d.txt"}));
  model.setSortColumn(SongListModel::Artist);
  // By artist, the x songs come in scan order b, c, B, then the y songs d, a.
  EXPECT_EQ(column(model, SongListModel::FileName), QStringList({"b.txt", "c.txt", "B.TXT", "d.txt", "a.txt"}));
}

TEST(SongListModel, AValueChangedAfterItsRowWasCompleteStillSortsRight) {
  SongListModel model;
  model.setSortColumn(SongListModel::Artist);
  addSong(model, "a.txt", "a");
  addSong(model, "b.txt", "m");  // the first row's keys are made here
  model.flushPending();
  EXPECT_EQ(column(model, SongListModel::FileName), QStringList({"a.txt", "b.txt"}));
  setTags(model, "a.txt", "zz", "");
  EXPECT_EQ(column(model, SongListModel::FileName), QStringList({"b.txt", "a.txt"})) << "a listed row moves at once";

  // A 5000-character title is shown as its first 4096 characters plus an ellipsis.
  setTags(model, "a.txt", "zz", std::string(5000, 'y'));
  EXPECT_EQ(model.rowAt(1).text(SongListModel::Title), QString(4096, QLatin1Char('y')) + QChar(0x2026));
  setTags(model, "a.txt", "zz", "short");
  EXPECT_EQ(model.rowAt(1).text(SongListModel::Title), "short") << "a long value replaced by a short one";
  // The stored value is the full text, unlike the shown text above.
  EXPECT_EQ(model.rowAt(1).value(SongListModel::Title), "short");
}

TEST(SongListModel, SelectAllChecksOnlyTheListedRowsAndANewListStartsTheIdleKeysAgain) {
  SongListModel model;
  addSong(model, "a.txt", "x");
  model.flushPending();
  EXPECT_TRUE(model.precomputeSortKeys(100));
  addSong(model, "b.txt", "y");
  // Only flushed rows are checked; b.txt is still pending here.
  model.setAllChecked(true);
  model.flushPending();
  EXPECT_TRUE(model.rowAt(0).checked);
  EXPECT_FALSE(model.rowAt(1).checked) << "a row the user has not seen yet";

  model.clear();
  addSong(model, "c.txt", "z");
  model.flushPending();
  // After clear, the new list's other columns have no keys yet, so a call with 0 reports false;
  // with 100 it reports true.
  EXPECT_FALSE(model.precomputeSortKeys(0)) << "only the sort column's keys are made during a scan";
  EXPECT_TRUE(model.precomputeSortKeys(100));
  model.setSortColumn(SongListModel::Artist);
  EXPECT_EQ(column(model, SongListModel::FileName), QStringList({"c.txt"}));
}

// Names and tags hold a single byte, not UTF-8: the list shows them decoded, while value and
// songFilePath keep the bytes.
TEST(SongListModel, DecodedTextsAreShownAndBytesKept) {
  SongListModel model;
  addSong(model, "caf\xE9.txt",
          "Ren\xE9"
          "e");
  model.flushPending();
  EXPECT_EQ(model.rowAt(0).text(SongListModel::Artist), QString::fromUtf8("Ren\u00E9e"));
  EXPECT_EQ(model.rowAt(0).value(SongListModel::Artist),
            "Ren\xE9"
            "e");
  EXPECT_EQ(model.songFilePath(0), "/songs/caf\xE9.txt");
  EXPECT_EQ(model.data(model.index(0, SongListModel::FileName), Qt::DisplayRole).toString(),
            QString::fromUtf8("caf\u00E9.txt"));
}

TEST(SongListModel, SelectionAndChecksFollowTheirRowThroughResorts) {
  SongListModel model;
  // The artists "za.txt" to "zc.txt" follow "a", so sorting by artist moves d.txt to the top and
  // b.txt from row 1 to row 2.
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) addSong(model, name, std::string("z") + name);
  addSong(model, "d.txt", "a");
  model.flushPending();
  QItemSelectionModel selection(&model);
  selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
  model.setSortColumn(SongListModel::Artist);
  ASSERT_EQ(selection.selectedRows().size(), 1);
  EXPECT_EQ(model.rowAt(selection.selectedRows()[0].row()).text(0), "b.txt");
  EXPECT_TRUE(model.rowAt(selection.selectedRows()[0].row()).checked);
  // Row 0 is now d.txt, so the check did not stay on its old row number.
  EXPECT_FALSE(model.rowAt(0).checked);
}

TEST(SongListModel, HeadersCarryCaptionsAndKeys) {
  SongListModel model;
  addSong(model, "a.txt", "A");
  model.flushPending();
  const char* keys[] = {"songFileName", "songPath", "songArtist", "songTitle", "songGenre", "songEdition"};
  const char* captions[] = {"FileName", "Path", "Artist", "Title", "Genre", "Edition"};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
    EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::UserRole).toString(), keys[c]);
  }
  // Only column 0 carries the check box.
  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
}

}  // namespace
}  // namespace melvo
