#pragma once

#include <QAbstractTableModel>
#include <array>
#include <optional>
#include <vector>

#include "library/findings_csv.h"
#include "library/song_check.h"

namespace melvo {

// The findings of a library check, in the order of the checked songs, with
// a choice of one kind of problem to show.
class FindingsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Song = 0, Folder, ProblemColumn, Detail };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void clear();
  // Adds the findings of songs checked after those before.
  void addSongs(std::vector<CheckedSong>& songs, std::size_t firstSong);
  // The findings of a song checked again, in its place.
  void replaceSong(std::size_t song, const std::vector<Finding>& findings);
  // The song's fixable findings tell why a fix left them.
  void tellNotFixed(std::size_t song, const std::string& reason);

  // Shows one kind of problem, or all of them.
  void showOnly(std::optional<Problem> problem);
  int count(Problem problem) const { return m_counts[static_cast<std::size_t>(problem)]; }
  int findingCount() const { return static_cast<int>(m_rows.size()); }
  int songsWithFindings() const { return m_songsWithFindings; }

  const FindingRow& rowAt(int shownRow) const { return m_rows[m_shown[static_cast<std::size_t>(shownRow)]]; }
  std::vector<const FindingRow*> shownRows() const;

 private:
  bool passes(const FindingRow& row) const { return !m_only || row.finding.problem == *m_only; }
  // The rows of a song, which lie together.
  std::pair<std::vector<FindingRow>::iterator, std::vector<FindingRow>::iterator> rowsOf(std::size_t song);
  void recount();
  void reshow();

  std::vector<FindingRow> m_rows;  // in song order
  std::vector<std::size_t> m_shown;
  std::array<int, kProblemKinds> m_counts{};
  std::optional<Problem> m_only;
  int m_songsWithFindings = 0;
};

}  // namespace melvo
