#pragma once

#include <QAbstractTableModel>
#include <array>
#include <optional>
#include <vector>

#include "core/check/findings_csv.h"
#include "core/check/library_check.h"

namespace melvo {

// The findings of a library check, in the order of the checked songs, with
// a choice of one kind of problem to show. A song is named by its artist
// and title, or its file name where either is empty.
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
  // Puts the duplicates in place of those shown, each song's last.
  void setDuplicates(Duplicates duplicates);
  // A song checked again: its findings but its duplicates, and its name.
  void replaceSong(const CheckedSong& checked, std::size_t song);
  // The song's fixable findings (or all of them) tell why a fix left them.
  void tellNotFixed(std::size_t song, const std::string& reason, bool everyRow);

  // Shows one kind of problem, or all of them.
  void showOnly(std::optional<Problem> problem);
  int count(Problem problem) const { return m_counts[static_cast<std::size_t>(problem)]; }
  int findingCount() const { return static_cast<int>(m_rows.size()); }
  int songsWithFindings() const;
  std::size_t songCount() const { return m_paths.size(); }

  const FindingRow& rowAt(int shownRow) const { return m_rows[m_shown[static_cast<std::size_t>(shownRow)]]; }
  std::vector<const FindingRow*> shownRows() const;
  // Every finding of a song.
  std::vector<const FindingRow*> rowsOfSong(std::size_t song) const;
  // The checked songs' names and paths, in list order.
  const std::vector<SongName>& songNames() const { return m_names; }
  const std::vector<std::string>& songPaths() const { return m_paths; }

 private:
  bool passes(const FindingRow& row) const { return !m_only || row.finding.problem == *m_only; }
  // The rows of a song, which lie together.
  std::pair<std::vector<FindingRow>::const_iterator, std::vector<FindingRow>::const_iterator> rowsOf(
      std::size_t song) const;
  QString songText(const FindingRow& row) const;
  void recount();
  void reshow();

  std::vector<FindingRow> m_rows;  // in song order
  std::vector<std::size_t> m_shown;
  std::vector<SongName> m_names;  // of every checked song
  std::vector<std::string> m_paths;
  std::array<int, kProblemKinds> m_counts{};
  std::optional<Problem> m_only;
};

}  // namespace melvo
