#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/song_list/song_row.h"
#include "core/library/folder_scan.h"
#include "core/song/song_fields.h"
#include "core/song/song_query.h"
#include "core/text/charsets.h"

namespace melvo {

// How the song list compares texts: case-insensitive, locale-aware, numbers
// in natural order. One for each thread that sorts.
QCollator songListCollator();

// The rows of the song list, kept sorted ascending by the sort column
// (case-insensitive, locale-aware, numbers in natural order; Year and BPM
// by their value where it is a number; equal keys in scan order). Rows from a scan wait until flushPending() puts them
// into the list with one insertion; their sort keys are worked out as they arrive, so that the insertion itself costs
// little.
class SongListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // A column is its field (SongListModel::Artist, ...).
  using enum SongField;

  explicit SongListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void clear();
  int sortColumn() const { return m_sortColumn; }
  Qt::SortOrder sortOrder() const { return m_sortOrder; }
  // Shows only the rows the query in text matches (see SongQuery); an
  // empty text shows every row. Rows that come in later are filtered too.
  // Returns why the query matches nothing, or nothing.
  std::optional<std::string> setFilter(const QString& text);
  bool isFiltered() const { return m_query.isActive(); }
  // Which columns are shown: only their sort keys are worked out ahead.
  void setColumnShown(int column, bool shown);
  // Sorts by column ascending, at once when that is a change.
  void setSortColumn(int column);
  // Sorts by column in order, at once when that is a change; equal values
  // keep the scan order in either direction.
  void setSort(int column, Qt::SortOrder order);

  // Where the scan adds its rows; a song of the scan's library may also be
  // added as it is, shared.
  SongRowStore& rowStore() { return m_store; }
  void addSong(SharedSong song);
  void flushPending();
  // Works ahead, up to budget keys, on the sort keys of the columns that are
  // not sorted by yet and then on the filter's texts, so that a later
  // header click sorts and a filter filters at once. Returns whether all is
  // there.
  bool precomputeSortKeys(int budget);
  // Rows in the list, shown or not, plus rows waiting for the next insertion.
  int songCount() const;

  // The row at a place in the list (display order, the shown rows only).
  const SongRow& rowAt(int row) const;
  // The rows of the list in the order it shows them when sorted by column,
  // without changing the list.
  std::vector<const SongRow*> rowsSortedBy(int column);
  // Copies of the shown rows in scan order (the order of equal keys), which
  // share their songs with the list; and their sort keys by keyColumn when
  // the list has them all, else none.
  struct RowsCopy {
    std::vector<SongRow> rows;
    std::vector<QCollatorSortKey> keys;
  };
  RowsCopy shownRowsInScanOrder(int keyColumn) const;
  // The song file path of a row: Path, "/", FileName.
  std::string songFilePath(int row) const;
  // Checks or unchecks the shown rows.
  void setAllChecked(bool checked);
  // How many shown rows are checked.
  int checkedCount() const;
  // Takes the rows of fresh in place of its own, sorted and filtered as its
  // own were, keeping the checks of the songs that are in both; fresh is
  // left with the rows it had before.
  void takeRowsOf(SongListModel& fresh);
  // The place of the song file at path among the shown rows.
  std::optional<int> placeOf(const std::string& path) const;
  // The rows of the song file at path get new values for Artist to
  // Version, encoding and modification time, and move to their places.
  void updateSong(const std::string& path, const std::array<std::string, kListedTags.size()>& tags,
                  std::optional<TextEncoding> encoding, std::int64_t modifiedNs);

 private:
  class PendingStore : public SongRowStore {
   public:
    explicit PendingStore(SongListModel& model) : m_model(model) {}
    void addSong(IndexedSong song) override;

   private:
    SongListModel& m_model;
  };

  bool rowLess(int a, int b) const;
  bool rowLessBy(int column, int a, int b) const;
  int compareBy(int column, int a, int b) const;
  void ensureKeys(int column);
  void addKey(int column, std::size_t row);
  void ensureKeptKeys();
  void reorder(const std::function<void()>& sortOrder);
  void renewKeys(std::size_t row);
  const SearchText& searchText(int row);
  bool passesFilter(int row);
  int listedCount() const { return static_cast<int>(m_order.size()); }

  // Scan order: the rows in the list, then the rows waiting. A deque, so
  // that growing it never moves the rows already there (moving tens of
  // thousands of rows held up the list for 40 ms).
  std::deque<SongRow> m_rows;
  std::vector<int> m_order;                   // the rows in the list, in sort order (index in m_rows)
  std::vector<int> m_shown;                   // place in the list -> index in m_rows: the rows the filter lets through
  mutable std::optional<int> m_checkedShown;  // how many of them are checked; worked out when asked
  std::array<std::vector<QCollatorSortKey>, SongRow::kColumns> m_keys;  // by index in m_rows
  std::array<std::vector<double>, SongRow::kColumns> m_numbers;         // Year and BPM; NaN for text
  std::array<bool, SongRow::kColumns> m_hasKeys{};
  std::array<bool, SongRow::kColumns> m_shownColumns{};
  QCollator m_collator;
  int m_sortColumn = FileName;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
  QString m_filterText;
  SongQuery m_query;
  std::vector<SearchText> m_searchTexts;  // by index in m_rows; empty until made
  std::size_t m_searchedAhead = 0;        // rows whose search texts idle time has made
  PendingStore m_store{*this};
};

}  // namespace melvo
