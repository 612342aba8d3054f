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

  // The further values (Language to Version) are not recorded.
  void addSong(IndexedSong song) override {
    changedAfterStop = changedAfterStop || stopped;
    const auto& values = song.song.values;
    rows.push_back({song.name, song.folder, values[0], values[1], values[2], values[3]});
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
