/*
 * Tests decideIniFilePath, which chooses where melvos.ini lives from a program folder, a
 * configuration-home path and a home folder. A program folder the caller can write to holds the
 * file. Otherwise the file goes under "<config path>/melvo-studio", or under
 * "home/.config/melvo-studio" when that path is null, empty or relative, and the chosen folder is
 * created. When no usable folder exists, it throws RuntimeError. The fixture's decideUnprivileged
 * makes the call inside test::Unprivileged, where the program folder is not writable.
 */
#include "core/settings/ini_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/base/runtime_error.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace melvo {
namespace {

using test::TempFolder;

// The program folder belongs to the test's user; the home folder is open to
// the unprivileged user that the fallback cases run as.
class IniLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    program = dir.makeFolder("program");
    home = dir.makeFolder("home");
    // All permission bits on home let the unprivileged user create configuration folders inside
    // it.
    fs::permissions(home, fs::perms::all);
  }

  std::string decideUnprivileged(const char* xdgConfigHome, const char* homeFolder) {
    test::Unprivileged nobody;
    return decideIniFilePath(program, xdgConfigHome, homeFolder);
  }

  TempFolder dir;
  std::string program;
  std::string home;
};

TEST_F(IniLocation, WritableProgramFolderHoldsTheSettingsFile) {
  EXPECT_EQ(decideIniFilePath(program, nullptr, home.c_str()), program + "/melvos.ini");
  // A trailing slash on the program folder does not produce a doubled separator.
  EXPECT_EQ(decideIniFilePath(program + "/", nullptr, home.c_str()), program + "/melvos.ini");
  // With a writable program folder, no configuration folder is created.
  EXPECT_FALSE(fs::exists(home + "/.config"));
}

TEST_F(IniLocation, OtherwiseTheUserConfigFolderIsUsedAndCreated) {
  const std::string xdg = home + "/xdg";
  EXPECT_EQ(decideUnprivileged(xdg.c_str(), home.c_str()), xdg + "/melvo-studio/melvos.ini");
  EXPECT_TRUE(fs::is_directory(xdg + "/melvo-studio"));

  const std::string fallback = home + "/.config/melvo-studio/melvos.ini";
  EXPECT_EQ(decideUnprivileged(nullptr, home.c_str()), fallback);
  EXPECT_EQ(decideUnprivileged("", home.c_str()), fallback);
  EXPECT_EQ(decideUnprivileged("relative/xdg", home.c_str()), fallback);
  EXPECT_TRUE(fs::is_directory(home + "/.config/melvo-studio"));
}

TEST_F(IniLocation, NoUsableFolderIsAnError) {
  // A null or empty home, with no configuration path, leaves no place to fall back to.
  EXPECT_THROW(decideUnprivileged(nullptr, nullptr), RuntimeError);
  EXPECT_THROW(decideUnprivileged(nullptr, ""), RuntimeError);
  // A configuration folder that cannot be created.
  EXPECT_THROW(decideUnprivileged((program + "/xdg").c_str(), home.c_str()), RuntimeError);
}

}  // namespace
}  // namespace melvo
