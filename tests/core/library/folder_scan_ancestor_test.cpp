#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/library/folder_scan.h"
#include "support/recording_rows.h"
#include "support/temp_folder.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;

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
  test::RecordingRows rows;
  // Far more yields than the library needs: a walk of the machine stops here.
  int yields = 0;
  const ScanResult result = BuildFileList(dir.at("lib"), rows, [&] { return ++yields < 1000; });
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(rows.songPaths(), std::vector<std::string>{dir.at("lib/song.txt")});
  EXPECT_TRUE(result.skipped.empty());
}

}  // namespace
}  // namespace melvo
