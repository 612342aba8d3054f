#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/folder_scan.h"
#include "support/temp_folder.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;

class SongPaths : public SongRowStore {
 public:
  RowHandle addRow(const std::string& text) override {
    names.push_back(text);
    return names.size() - 1;
  }
  void setSubItem(RowHandle row, int index, const std::string& text) override {
    if (index == 1) names.at(row) = text + "/" + names.at(row);
  }
  std::vector<std::string> names;
};

// A link up to a folder above the chosen one leads back into the library or
// out over the whole machine ("/"): it is not followed.
TEST(BuildFileListAncestors, LinksToTheParentAnAncestorOrTheRootAreNotFollowed) {
  test::TempFolder dir;
  dir.write("beside.txt", "#TITLE:outside the library\r\n");
  dir.write("lib/song.txt", "#TITLE:in\r\n");
  dir.makeFolder("lib/sub");
  fs::create_directory_symlink("..", dir.at("lib/sub/parent"));
  fs::create_directory_symlink(dir.path(), dir.at("lib/sub/ancestor"));
  fs::create_directory_symlink("/", dir.at("lib/sub/root"));
  SongPaths rows;
  // Far more yields than the library needs: a walk of the machine stops here.
  int yields = 0;
  const ScanResult result = BuildFileList(dir.at("lib"), rows, [&] { return ++yields < 1000; });
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(rows.names, std::vector<std::string>{dir.at("lib/song.txt")});
  EXPECT_TRUE(result.skipped.empty());
}

}  // namespace
}  // namespace melvo
