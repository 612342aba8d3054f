/*
 * Serves the song list as a Qt table model. Rows stay in m_rows in scan order and are never moved.
 * m_order holds their indices in sort order, m_shown holds the part of m_order the filter passes,
 * and view row numbers index m_shown. Collator sort keys, numbers and search texts are built
 * lazily: for the sort column as rows arrive, for the others by precomputeSortKeys in idle time,
 * or on demand through ensureKeys. Rows from addSong stay out of the view until flushPending
 * appends, sorts and merges them. m_checkedShown caches the count of checked shown rows and is
 * reset whenever m_shown changes.
 */
#include "app/song_list/song_list_model.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/window_system/core_text.h"
#include "core/files/path_text.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

bool isNumeric(int column) { return songField(column).number; }

// A number as songs write years and tempos ("120", "99,5"), or NaN.
double numberIn(const QString& text) {
  bool ok = false;
  // The text is copied before replace, since replace changes the string it works on. "99,5" gives
  // 99.5 and " 120 " gives 120, while text that does not parse gives NaN.
  const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
  return ok ? value : std::nan("");
}

// The user's locale, except that the C locale (no language set) would compare
// code points only, without case folding or natural numbers.
QLocale collationLocale() {
  const QLocale locale;
  return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

}  // namespace

// Case-insensitive with numeric mode, so "Track 2" sorts before "Track 10".
QCollator songListCollator() {
  QCollator collator(collationLocale());
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  return collator;
}

SongListModel::SongListModel(QObject* parent) : QAbstractTableModel(parent), m_collator(songListCollator()) {
  // The starting sort column is marked as kept, so addSong builds its keys as the rows come in.
  m_hasKeys[m_sortColumn] = true;
  // m_shownColumns decides which columns precomputeSortKeys fills in idle time.
  for (const SongFieldInfo& field : kSongFields) m_shownColumns[field.field] = field.shownAtFirst;
}

int SongListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int SongListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : SongRow::kColumns; }

QVariant SongListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const SongRow& row = rowAt(index.row());
  if (role == Qt::DisplayRole) return row.text(index.column());
  if (role == Qt::TextAlignmentRole && isNumeric(index.column())) {
    return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role == Qt::CheckStateRole && index.column() == FileName) return row.checked ? Qt::Checked : Qt::Unchecked;
  return {};
}

bool SongListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != FileName) return false;
  // The view row is mapped through m_shown to the stored row.
  bool& checked = m_rows[m_shown[index.row()]].checked;
  const bool checking = value.toInt() == Qt::Checked;
  // The cached count changes only when it exists and the state really flips; without a cache,
  // checkedCount recounts later.
  if (m_checkedShown && checked != checking) *m_checkedShown += checking ? 1 : -1;
  checked = checking;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags SongListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == FileName) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant SongListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= SongRow::kColumns) return {};
  if (role == Qt::DisplayRole) return coreText(kSongFieldTextContext, songField(section).caption);
  if (role == Qt::UserRole) return QString::fromLatin1(songField(section).settingsKey);
  return {};
}

void SongListModel::clear() {
  beginResetModel();
  m_rows.clear();
  m_order.clear();
  m_shown.clear();
  m_checkedShown.reset();
  m_searchTexts.clear();
  m_searchedAhead = 0;
  for (auto& keys : m_keys) keys.clear();
  for (auto& numbers : m_numbers) numbers.clear();
  // The new rows' keys are worked out for the sort column only, as they
  // come; the other columns wait for idle time again.
  m_hasKeys = {};
  m_hasKeys[m_sortColumn] = true;
  endResetModel();
}

// Numbers come before text and sort by their value.
int SongListModel::compareBy(int column, int a, int b) const {
  // Modification times compare by their nanosecond stamps, not by their text.
  if (column == Modified) {
    const std::int64_t x = m_rows[a].modifiedNs(), y = m_rows[b].modifiedNs();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (isNumeric(column)) {
    const double x = m_numbers[column][a], y = m_numbers[column][b];
    // NaN marks text that is not a number, and it sorts after every number. Two equal numbers, or
    // two NaNs, fall through to the text keys, so "120" and "120.0" are ordered by their text.
    if (std::isnan(x) != std::isnan(y)) return std::isnan(x) ? 1 : -1;
    if (!std::isnan(x) && x != y) return x < y ? -1 : 1;
  }
  return m_keys[column][a].compare(m_keys[column][b]);
}

// Equal keys keep the scan order, in either direction.
bool SongListModel::rowLessBy(int column, int a, int b) const {
  const int order = compareBy(column, a, b);
  return order < 0 || (order == 0 && a < b);
}

bool SongListModel::rowLess(int a, int b) const {
  const int ascending = compareBy(m_sortColumn, a, b);
  // Only the comparison is negated. The tie-break on the stored index is not, so rows with equal
  // keys keep scan order in both directions.
  const int order = m_sortOrder == Qt::DescendingOrder ? -ascending : ascending;
  return order < 0 || (order == 0 && a < b);
}

// A row's key for a column: its number too where the column holds numbers.
void SongListModel::addKey(int column, std::size_t row) {
  const QString text = m_rows[row].text(column);
  // Numbers and keys are pushed together, so m_keys[column].size() tells how many rows have keys
  // for that column.
  if (isNumeric(column)) m_numbers[column].push_back(numberIn(text));
  m_keys[column].push_back(m_collator.sortKey(text));
}

void SongListModel::ensureKeys(int column) {
  // This resumes after the last row that has a key and marks the column as kept, so addSong and
  // flushPending keep it complete from then on.
  for (std::size_t i = m_keys[column].size(); i < m_rows.size(); ++i) addKey(column, i);
  m_hasKeys[column] = true;
}

// Brings the keys of every column that keeps them up to the last row.
void SongListModel::ensureKeptKeys() {
  for (int column = 0; column < SongRow::kColumns; ++column) {
    if (m_hasKeys[column]) ensureKeys(column);
  }
}

const SearchText& SongListModel::searchText(int row) {
  // The first row past the end grows the cache to every row. A text left empty is made now and
  // kept; renewKeys empties it to force a rebuild.
  if (m_searchTexts.size() <= static_cast<std::size_t>(row)) m_searchTexts.resize(m_rows.size());
  SearchText& search = m_searchTexts[row];
  if (search.text.empty()) {
    std::array<std::string, kQueryFields> fields;
    // The search text is built from the first kQueryFields columns.
    for (int field = 0; field < kQueryFields; ++field) fields[field] = m_rows[row].text(field).toStdString();
    search = makeSearchText(fields);
  }
  return search;
}

bool SongListModel::passesFilter(int row) { return !m_query.isActive() || m_query.matches(searchText(row)); }

// Puts the rows in their new order (and the filter's choice among them),
// keeping the view's current and selected rows where they are still shown.
void SongListModel::reorder(const std::function<void()>& sortOrder) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The view's persistent indexes, meaning its current and selected rows, are saved as stored-row
  // numbers before the order changes. They are mapped back to their new places after sortOrder
  // runs.
  const QModelIndexList before = persistentIndexList();
  std::vector<int> rowsBefore;
  rowsBefore.reserve(before.size());
  for (const QModelIndex& index : before) rowsBefore.push_back(m_shown[index.row()]);
  sortOrder();
  m_shown.clear();
  m_checkedShown.reset();
  for (const int row : m_order) {
    if (passesFilter(row)) m_shown.push_back(row);
  }
  // This maps each stored row to its place in the view, or to -1 when the filter hides it, in
  // which case its persistent index becomes invalid.
  std::vector<int> placeOf(m_rows.size(), -1);
  for (std::size_t place = 0; place < m_shown.size(); ++place) placeOf[m_shown[place]] = static_cast<int>(place);
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i) {
    const int place = placeOf[rowsBefore[i]];
    after.push_back(place < 0 ? QModelIndex() : index(place, before[i].column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::optional<std::string> SongListModel::setFilter(const QString& text) {
  m_filterText = text;
  m_query = SongQuery(text.toStdString());
  // The step is empty, so the sort order stays as it is and only the filter is applied again.
  reorder([] {});
  // An empty error text means the query is sound.
  if (m_query.error().empty()) return std::nullopt;
  return m_query.error();
}

void SongListModel::setColumnShown(int column, bool shown) {
  if (column >= 0 && column < SongRow::kColumns) m_shownColumns[column] = shown;
}

void SongListModel::setSortColumn(int column) { setSort(column, Qt::AscendingOrder); }

void SongListModel::setSort(int column, Qt::SortOrder order) {
  // The same column and order do nothing, so clicking a sorted header again costs no work.
  if (column < 0 || column >= SongRow::kColumns || (column == m_sortColumn && order == m_sortOrder)) return;
  m_sortColumn = column;
  m_sortOrder = order;
  // The keys must be complete before sorting, because compareBy reads them for every row.
  ensureKeys(column);
  reorder([this] { std::sort(m_order.begin(), m_order.end(), [this](int a, int b) { return rowLess(a, b); }); });
}

void SongListModel::flushPending() {
  // Rows past the first listedCount() are appended to m_order here.
  const int first = listedCount();
  const int total = static_cast<int>(m_rows.size());
  if (first == total) return;
  // The new rows need keys before rowLess can compare them.
  ensureKeptKeys();
  std::vector<int> shown;
  for (int row = first; row < total; ++row) {
    m_order.push_back(row);
    if (passesFilter(row)) shown.push_back(row);
  }
  // The new rows first enter the view at its end as an insertion; reorder then moves them to their
  // sorted places as a layout change.
  if (!shown.empty()) {
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(shown.size()) - 1);
    m_shown.insert(m_shown.end(), shown.begin(), shown.end());
    endInsertRows();
  }
  reorder([this, first] {
    const auto less = [this](int a, int b) { return rowLess(a, b); };
    const auto middle = m_order.begin() + first;
    // Only the new tail is sorted, and it is then merged into the head that is already sorted.
    // With 10,000 listed rows and 200 new ones, 200 are sorted and one linear merge follows.
    std::sort(middle, m_order.end(), less);
    std::inplace_merge(m_order.begin(), middle, m_order.end(), less);
  });
}

// budget is the number of keys and search texts this call may make, and it returns false while
// work remains. For example, with a budget of 500, a column missing 300 keys uses 300 and the next
// column gets the other 200.
bool SongListModel::precomputeSortKeys(int budget) {
  for (int column = 0; column < SongRow::kColumns; ++column) {
    // A hidden column that was never sorted on is skipped.
    if (!m_shownColumns[column] && !m_hasKeys[column]) continue;
    std::vector<QCollatorSortKey>& keys = m_keys[column];
    for (; keys.size() < m_rows.size() && budget > 0; --budget) addKey(column, keys.size());
    if (keys.size() < m_rows.size()) return false;
    m_hasKeys[column] = true;
  }
  // Then the filter's texts, so that the first word typed filters at once.
  m_searchTexts.resize(m_rows.size());
  // m_searchedAhead remembers how far idle time has gone, so the next call continues from there.
  for (; m_searchedAhead < m_rows.size() && budget > 0; ++m_searchedAhead, --budget) {
    searchText(static_cast<int>(m_searchedAhead));
  }
  return m_searchedAhead == m_rows.size();
}

int SongListModel::songCount() const { return static_cast<int>(m_rows.size()); }

// view row → stored row.
const SongRow& SongListModel::rowAt(int row) const { return m_rows[m_shown[row]]; }

// Sorts the shown rows ascending by any column, with ties in scan order, without changing the
// view. The pointers stay valid only while m_rows is neither added to nor swapped.
std::vector<const SongRow*> SongListModel::rowsSortedBy(int column) {
  ensureKeys(column);
  std::vector<int> order = m_shown;
  std::sort(order.begin(), order.end(), [this, column](int a, int b) { return rowLessBy(column, a, b); });
  std::vector<const SongRow*> rows;
  rows.reserve(order.size());
  for (const int index : order) rows.push_back(&m_rows[index]);
  return rows;
}

// The shown rows are copied in stored order, which is scan order. The key column's keys are copied
// only when they exist for every row; otherwise keys stays empty.
SongListModel::RowsCopy SongListModel::shownRowsInScanOrder(int keyColumn) const {
  std::vector<int> order = m_shown;
  std::sort(order.begin(), order.end());
  RowsCopy copy;
  copy.rows.reserve(order.size());
  for (const int index : order) copy.rows.push_back(m_rows[index]);
  if (m_keys[keyColumn].size() == m_rows.size()) {
    copy.keys.reserve(order.size());
    for (const int index : order) copy.keys.push_back(m_keys[keyColumn][index]);
  }
  return copy;
}

std::string SongListModel::songFilePath(int row) const {
  const SongRow& song = rowAt(row);
  return joinPath(song.value(Path), song.value(FileName));
}

void SongListModel::setAllChecked(bool checked) {
  // Rows still waiting come in unchecked, as the user has not seen them, and
  // so do rows the filter hides.
  for (const int row : m_shown) m_rows[row].checked = checked;
  // The count is set directly, since every shown row now has the same state.
  m_checkedShown = checked ? static_cast<int>(m_shown.size()) : 0;
  // Only the FileName column, which holds the check boxes, is reported as changed.
  if (rowCount() > 0) emit dataChanged(index(0, FileName), index(rowCount() - 1, FileName), {Qt::CheckStateRole});
}

int SongListModel::checkedCount() const {
  // The cache is filled by counting the first time the count is asked after m_shown changed.
  if (!m_checkedShown) {
    m_checkedShown = static_cast<int>(
        std::count_if(m_shown.begin(), m_shown.end(), [this](int row) { return m_rows[row].checked; }));
  }
  return *m_checkedShown;
}

// fresh holds a new scan's rows. It is given this model's sort and filter and flushed, so its
// orders are complete, and then everything is swapped in under one reset; fresh receives the old
// rows in return.
void SongListModel::takeRowsOf(SongListModel& fresh) {
  fresh.setSort(m_sortColumn, m_sortOrder);
  if (fresh.m_filterText != m_filterText) fresh.setFilter(m_filterText);
  fresh.flushPending();
  std::unordered_set<std::string> checked;
  for (const SongRow& row : m_rows) {
    // Checks are remembered by full path, so they follow a song to its new row.
    if (row.checked) checked.insert(joinPath(row.value(Path), row.value(FileName)));
  }
  beginResetModel();
  std::swap(m_rows, fresh.m_rows);
  std::swap(m_order, fresh.m_order);
  std::swap(m_shown, fresh.m_shown);
  m_checkedShown.reset();
  std::swap(m_keys, fresh.m_keys);
  std::swap(m_numbers, fresh.m_numbers);
  std::swap(m_hasKeys, fresh.m_hasKeys);
  std::swap(m_searchTexts, fresh.m_searchTexts);
  std::swap(m_searchedAhead, fresh.m_searchedAhead);
  // When no old row was checked, the new rows keep the check state they came with.
  if (!checked.empty()) {
    for (SongRow& row : m_rows) row.checked = checked.contains(joinPath(row.value(Path), row.value(FileName)));
  }
  endResetModel();
}

std::optional<int> SongListModel::placeOf(const std::string& path) const {
  const std::string folder = parentFolderOf(path);
  const std::string name = fileNameOf(path);
  for (std::size_t place = 0; place < m_shown.size(); ++place) {
    const SongRow& row = m_rows[m_shown[place]];
    // Searches only the shown rows, so a song the filter hides gives nullopt.
    if (row.value(FileName) == name && row.value(Path) == folder) return static_cast<int>(place);
  }
  return std::nullopt;
}

void SongListModel::updateSong(const std::string& path, const std::array<std::string, kListedTags.size()>& tags,
                               std::optional<TextEncoding> encoding, std::int64_t modifiedNs) {
  bool changed = false;
  for (const int row : m_order) {
    SongRow& shown = m_rows[row];
    if (joinPath(shown.value(Path), shown.value(FileName)) != path) continue;
    // The stored song is shared and const, so a changed copy is made with the new tags, encoding
    // and time, and the row is rebuilt from it. Every row with this path is updated, and each
    // keeps its check state.
    auto song = std::make_shared<IndexedSong>(shown.song());
    song->song.values = tags;
    song->song.encoding = encoding;
    song->song.stamp.modifiedNs = modifiedNs;
    const bool checked = shown.checked;
    shown = SongRow(std::move(song));
    shown.checked = checked;
    renewKeys(row);
    changed = true;
  }
  if (!changed) return;
  // The changed values may move rows, so the whole order is sorted again before columns Artist
  // through Modified are repainted.
  reorder([this] { std::sort(m_order.begin(), m_order.end(), [this](int a, int b) { return rowLess(a, b); }); });
  emit dataChanged(index(0, Artist), index(rowCount() - 1, Modified), {Qt::DisplayRole});
}

// A row's values changed: its sort keys and its search text are made anew.
void SongListModel::renewKeys(std::size_t row) {
  const SongRow& changed = m_rows.at(row);
  for (int column = 0; column < SongRow::kColumns; ++column) {
    // Only keys and numbers that already exist are redone; the missing ones are built later from
    // the new text.
    if (row < m_keys[column].size()) m_keys[column][row] = m_collator.sortKey(changed.text(column));
    if (row < m_numbers[column].size()) m_numbers[column][row] = numberIn(changed.text(column));
  }
  // Emptying the search text makes searchText build it again on its next use.
  if (row < m_searchTexts.size()) m_searchTexts[row].text.clear();
}

void SongListModel::PendingStore::addSong(IndexedSong song) {
  // The song is wrapped in a shared const pointer and handed to the model.
  m_model.addSong(std::make_shared<const IndexedSong>(std::move(song)));
}

void SongListModel::addSong(SharedSong song) {
  // The scan has filled the row before this one: its keys are made now,
  // while its values are fresh in the cache.
  ensureKeptKeys();
  // The row goes into m_rows only. It is in neither m_order nor the view until flushPending runs.
  m_rows.emplace_back(std::move(song));
}

}  // namespace melvo
