/*
 * Table model of check findings with four columns per row. m_rows holds every finding ordered by
 * song index, with each song's rows together, and the lookups by song rely on that order. m_shown
 * holds indexes into m_rows of the rows that pass the current filter, and reshow rebuilds it after
 * any change to m_rows. m_names and m_paths are indexed by song and m_counts by problem. addSongs
 * appends rows and announces the inserted ones; setDuplicates, replaceSong and showOnly rebuild
 * inside a model reset, and tellNotFixed only reports changed Detail cells.
 */
#include "app/check_window/findings_model.h"

#include <QCoreApplication>
#include <algorithm>

#include "app/check_window/translated_detail.h"
#include "app/window_system/core_text.h"
#include "core/files/path_text.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

// Captions in column order; headerData indexes this array by section and translates the caption at
// display time.
constexpr const char* kCaptions[] = {
    QT_TRANSLATE_NOOP("melvo::FindingsModel", "Song"), QT_TRANSLATE_NOOP("melvo::FindingsModel", "Folder"),
    QT_TRANSLATE_NOOP("melvo::FindingsModel", "Problem"), QT_TRANSLATE_NOOP("melvo::FindingsModel", "Detail")};

QString shown(const std::string& bytes) { return QString::fromStdString(displayText(bytes)); }

bool isDuplicate(const FindingRow& row) { return row.finding.problem == Problem::Duplicate; }

// Whether a finding's detail is the song's own text, never to be translated.
bool holdsSongText(Problem problem) {
  for (const Problem value :
       {Problem::MediaCase, Problem::MediaOutside, Problem::TagMissing, Problem::BpmInvalid, Problem::EncodingTag,
        Problem::EncodingInvalid, Problem::EncodingDouble, Problem::Unreadable}) {
    if (problem == value) return true;
  }
  return false;
}

}  // namespace

int FindingsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QString FindingsModel::songText(const FindingRow& row) const {
  const SongName& name = m_names[row.song];
  // If either artist or title is missing, the song is named by its file name.
  if (name.artist.empty() || name.title.empty()) return shown(fileNameOf(row.path));
  return QString::fromStdString(name.artist) + QStringLiteral(" \u2013 ") + QString::fromStdString(name.title);
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  const FindingRow& row = rowAt(index.row());
  const bool tip = role == Qt::ToolTipRole;
  switch (index.column()) {
    case Song:
      return tip ? shown(fileNameOf(row.path)) : songText(row);
    case Folder:
      return shown(parentFolderOf(row.path));
    case ProblemColumn:
      return coreText(kProblemTextContext, problemSentence(row.finding.problem));
    default:
      if (tip && isDuplicate(row)) {
        std::string paths;
        // Joins the other paths one per line: others a and b give a, a newline, then b.
        for (const std::string& other : row.finding.others) (paths += paths.empty() ? "" : "\n") += other;
        return QString::fromStdString(paths);
      }
      // For problems that hold song text, the raw detail is passed as well; for other problems an
      // empty string is passed.
      return translatedDetail(tip ? row.wholeDetail() : row.shownDetail(),
                              holdsSongText(row.finding.problem) ? row.finding.detail : std::string());
  }
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > Detail) return {};
  return QCoreApplication::translate("melvo::FindingsModel", kCaptions[section]);
}

void FindingsModel::clear() {
  beginResetModel();
  m_rows.clear();
  m_shown.clear();
  m_names.clear();
  m_paths.clear();
  m_counts = {};
  endResetModel();
}

void FindingsModel::addSongs(std::vector<CheckedSong>& songs, std::size_t firstSong) {
  // Grows the per-song arrays to cover the new songs, so their paths are known even when they have
  // no findings.
  m_names.resize(firstSong + songs.size());
  m_paths.resize(firstSong + songs.size());
  std::vector<std::size_t> shownNew;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    m_names[firstSong + i] = std::move(songs[i].name);
    m_paths[firstSong + i] = songs[i].path;
    for (Finding& finding : songs[i].findings) {
      ++m_counts[static_cast<std::size_t>(finding.problem)];
      // Appending keeps m_rows ordered by song only if firstSong lies beyond every song already
      // added.
      m_rows.push_back({firstSong + i, songs[i].path, std::move(finding), {}});
      if (passes(m_rows.back())) shownNew.push_back(m_rows.size() - 1);
    }
  }
  if (shownNew.empty()) return;
  // New shown rows only go at the end of m_shown, so they are inserted after the current last row.
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(shownNew.size()) - 1);
  m_shown.insert(m_shown.end(), shownNew.begin(), shownNew.end());
  endInsertRows();
}

void FindingsModel::setDuplicates(Duplicates duplicates) {
  std::vector<FindingRow> merged;
  merged.reserve(m_rows.size() + duplicates.size());
  auto next = duplicates.begin();
  // Adds the pending duplicates of songs below song, taking each path from m_paths. A song's
  // duplicates therefore follow its other rows: rows A of song 2 and B of song 5, with duplicates
  // for both, give A, duplicate of 2, B, duplicate of 5.
  const auto addUpTo = [&](std::size_t song) {
    // Assumes the duplicates come in ascending song order, as the rows do.
    for (; next != duplicates.end() && next->first < song; ++next) {
      merged.push_back({next->first, m_paths[next->first], std::move(next->second), {}});
    }
  };
  for (FindingRow& row : m_rows) {
    addUpTo(row.song);
    // Old duplicate rows are dropped, so the new set replaces all of them.
    if (!isDuplicate(row)) merged.push_back(std::move(row));
  }
  // Flushes the remaining duplicates; any whose song index is past the end of m_paths are left
  // out.
  addUpTo(m_paths.size());
  beginResetModel();
  m_rows = std::move(merged);
  recount();
  reshow();
  endResetModel();
}

std::pair<std::vector<FindingRow>::const_iterator, std::vector<FindingRow>::const_iterator> FindingsModel::rowsOf(
    std::size_t song) const {
  // The binary search needs m_rows sorted by song; a song with no rows gives an empty range.
  const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), song,
                                      [](const FindingRow& row, std::size_t s) { return row.song < s; });
  return {first, std::find_if(first, m_rows.end(), [song](const FindingRow& row) { return row.song != song; })};
}

void FindingsModel::replaceSong(const CheckedSong& checked, std::size_t song) {
  const auto [first, last] = rowsOf(song);
  std::vector<FindingRow> replacement;
  for (const Finding& finding : checked.findings) replacement.push_back({song, checked.path, finding, {}});
  // The song's duplicate rows are kept and placed after its new findings, where setDuplicates also
  // puts them.
  std::copy_if(first, last, std::back_inserter(replacement), isDuplicate);
  beginResetModel();
  m_names[song] = checked.name;
  // erase returns the position the old rows held, so inserting there keeps the order by song.
  m_rows.insert(m_rows.erase(first, last), replacement.begin(), replacement.end());
  recount();
  reshow();
  endResetModel();
}

void FindingsModel::tellNotFixed(std::size_t song, const std::string& reason, bool everyRow) {
  auto first = std::lower_bound(m_rows.begin(), m_rows.end(), song,
                                [](const FindingRow& row, std::size_t s) { return row.song < s; });
  for (; first != m_rows.end() && first->song == song; ++first) {
    // Unless everyRow is set, only fixable findings take the reason.
    if (everyRow || first->finding.fixable()) first->notFixedBecause = reason;
  }
  // Reports the whole Detail column as changed instead of locating this song's shown rows; skipped
  // with no rows, where the last index would be -1.
  if (rowCount() > 0) emit dataChanged(index(0, Detail), index(rowCount() - 1, Detail), {Qt::DisplayRole});
}

void FindingsModel::showOnly(std::optional<Problem> problem) {
  beginResetModel();
  m_only = problem;
  reshow();
  endResetModel();
}

int FindingsModel::songsWithFindings() const {
  int songs = 0;
  // Counts each place where the song index changes; since each song's rows are together, songs 1,
  // 1, 4 give 2.
  for (std::size_t i = 0; i < m_rows.size(); ++i) songs += i == 0 || m_rows[i].song != m_rows[i - 1].song ? 1 : 0;
  return songs;
}

// The pointers point into m_rows and stay valid only until m_rows next changes.
std::vector<const FindingRow*> FindingsModel::shownRows() const {
  std::vector<const FindingRow*> rows;
  for (const std::size_t index : m_shown) rows.push_back(&m_rows[index]);
  return rows;
}

std::vector<const FindingRow*> FindingsModel::rowsOfSong(std::size_t song) const {
  const auto [first, last] = rowsOf(song);
  std::vector<const FindingRow*> rows;
  for (auto row = first; row != last; ++row) rows.push_back(&*row);
  return rows;
}

void FindingsModel::recount() {
  m_counts = {};
  for (const FindingRow& row : m_rows) ++m_counts[static_cast<std::size_t>(row.finding.problem)];
}

void FindingsModel::reshow() {
  m_shown.clear();
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (passes(m_rows[i])) m_shown.push_back(i);
  }
}

}  // namespace melvo
