/*
 * Presents a library check's findings as a Qt table with four columns. Every finding is kept in
 * m_rows, grouped by song in song order. m_shown holds the indexes of the rows that pass the
 * current problem choice, so a view row number maps to a finding through m_shown. addSongs appends
 * findings and inserts only the newly shown rows. replaceSong and showOnly rebuild m_shown inside
 * a model reset, and recount rebuilds the per-problem counts.
 */
#include "library/findings_model.h"

#include <algorithm>

#include "common/path_text.h"
#include "common/text_codec.h"

namespace melvo {
namespace {

// These are in Column order, because headerData indexes them by section.
constexpr const char* kCaptions[] = {"Song", "Folder", "Problem", "Detail"};

QString shown(const std::string& bytes) { return QString::fromStdString(displayText(bytes)); }

}  // namespace

int FindingsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
  // Display and tooltip roles get the same text, so a tooltip repeats its cell.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  const FindingRow& row = rowAt(index.row());
  switch (index.column()) {
    case Song:
      return shown(fileNameOf(row.path));
    case Folder:
      return shown(parentFolderOf(row.path));
    case ProblemColumn:
      return QString::fromUtf8(problemSentence(row.finding.problem));
    // Detail, and any other column, shows the detail together with its not-fixed reason.
    default:
      return QString::fromStdString(row.shownDetail());
  }
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > Detail) return {};
  return QString::fromLatin1(kCaptions[section]);
}

void FindingsModel::clear() {
  beginResetModel();
  m_rows.clear();
  m_shown.clear();
  m_counts = {};
  m_songsWithFindings = 0;
  endResetModel();
}

void FindingsModel::addSongs(std::vector<CheckedSong>& songs, std::size_t firstSong) {
  std::vector<std::size_t> shownNew;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    // A song counts once however many findings it has, and a song without findings adds no rows.
    m_songsWithFindings += songs[i].findings.empty() ? 0 : 1;
    for (Finding& finding : songs[i].findings) {
      m_rows.push_back({firstSong + i, songs[i].path, std::move(finding), {}});
      ++m_counts[static_cast<std::size_t>(finding.problem)];
      // Indexes are collected in rising order, so the new shown rows go after all rows already
      // shown.
      if (passes(m_rows.back())) shownNew.push_back(m_rows.size() - 1);
    }
  }
  if (shownNew.empty()) return;
  // For example, with 3 rows shown and 2 new ones passing, rows 3 to 4 are inserted.
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(shownNew.size()) - 1);
  m_shown.insert(m_shown.end(), shownNew.begin(), shownNew.end());
  endInsertRows();
}

std::pair<std::vector<FindingRow>::iterator, std::vector<FindingRow>::iterator> FindingsModel::rowsOf(
    std::size_t song) {
  // This relies on m_rows being sorted by song. lower_bound finds the first row of the song, or
  // the first row after it, and find_if ends the song's run.
  const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), song,
                                      [](const FindingRow& row, std::size_t s) { return row.song < s; });
  return {first, std::find_if(first, m_rows.end(), [song](const FindingRow& row) { return row.song != song; })};
}

void FindingsModel::replaceSong(std::size_t song, const std::vector<Finding>& findings) {
  const auto [first, last] = rowsOf(song);
  // Only a song that already has rows is replaced, so a song that had no findings gets none added
  // here.
  if (first == last) return;
  const std::string path = first->path;
  std::vector<FindingRow> replacement;
  for (const Finding& finding : findings) replacement.push_back({song, path, finding, {}});
  beginResetModel();
  // The song had findings, so it stops counting only when its new check finds none.
  m_songsWithFindings -= replacement.empty() ? 1 : 0;
  m_rows.insert(m_rows.erase(first, last), replacement.begin(), replacement.end());
  // Counts and shown indexes are rebuilt from scratch, because every row after the song may have
  // moved.
  recount();
  reshow();
  endResetModel();
}

void FindingsModel::tellNotFixed(std::size_t song, const std::string& reason) {
  const auto [first, last] = rowsOf(song);
  for (auto row = first; row != last; ++row) {
    if (row->finding.fixable()) row->notFixedBecause = reason;
  }
  // The whole Detail column is reported as changed, since the song's rows are not mapped back to
  // shown row numbers.
  if (rowCount() > 0) emit dataChanged(index(0, Detail), index(rowCount() - 1, Detail), {Qt::DisplayRole});
}

void FindingsModel::showOnly(std::optional<Problem> problem) {
  beginResetModel();
  m_only = problem;
  reshow();
  endResetModel();
}


std::vector<const FindingRow*> FindingsModel::shownRows() const {
  std::vector<const FindingRow*> rows;
  // These pointers into m_rows stay valid only until m_rows next changes.
  for (const std::size_t index : m_shown) rows.push_back(&m_rows[index]);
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
