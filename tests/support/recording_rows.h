#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/files/path_text.h"
#include "core/library/folder_scan.h"

namespace melvo::test {

// A song list in memory for scans run without a window: each row as
// FileName, Path, Artist, Title, Genre, Edition.
class RecordingRows : public SongRowStore {
 public:
  using Row = std::array<std::string, 6>;

  RowHandle addRow(const std::string& text) override {
    changedAfterStop = changedAfterStop || stopped;
    rows.push_back({text});
    return rows.size() - 1;
  }
  // The further sub-items (Language to Version) are not recorded.
  void setSubItem(RowHandle row, int index, const std::string& text) override {
    changedAfterStop = changedAfterStop || stopped;
    if (static_cast<std::size_t>(index) < rows.at(row).size()) rows[row][static_cast<std::size_t>(index)] = text;
  }

  // Each row's song file path: Path, "/", FileName.
  std::vector<std::string> songPaths() const {
    std::vector<std::string> paths;
    for (const Row& row : rows) paths.push_back(joinPath(row[1], row[0]));
    return paths;
  }

  std::vector<Row> rows;
  bool stopped = false;           // the scan has been told to stop
  bool changedAfterStop = false;  // and yet it added or changed a row
};

}  // namespace melvo::test
