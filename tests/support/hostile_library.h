#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "support/deep_tree.h"
#include "support/temp_folder.h"

namespace melvo::test {

// A library of a few hundred good songs among every hostile file, name,
// link and permission, below dir/lib: what a scan must list (with the
// values, bytes as stored) and what it must skip (with the error number).
class HostileLibrary {
 public:
  using Tags = std::array<std::string, 4>;  // Artist, Title, Genre, Edition

  explicit HostileLibrary(const TempFolder& dir);

  const std::string& path() const { return m_lib; }
  // A file and a folder that go while a scan runs, at the yield after its
  // first song: they are to be skipped then. The file is the root's third
  // song, so a scan that reads at most one song ahead has not read it yet.
  void removeVanishingItems() const;

  std::map<std::string, Tags> expected;  // song file path -> listed values
  std::map<std::string, int> skipped;    // path -> error number, once the vanishing items have gone

 private:
  void song(const std::string& relative, const std::string& bytes, const Tags& tags);
  void writeGoodSongs();
  void writeHostileSongs();
  void writeHostileEntries();

  const TempFolder& m_dir;
  std::string m_lib;
  std::optional<DeepTree> m_deep;
};

}  // namespace melvo::test
