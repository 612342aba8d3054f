#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/base/runtime_error.h"
#include "core/settings/ini_file.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "support/write_faults.h"

namespace melvo {
namespace {

// The settings before and after the write that the faults meet.
const std::string kOld = "[Position]\r\nLeft=1200\r\n";
const std::string kNew = "[Position]\r\nLeft=1215\r\n";

namespace fs = std::filesystem;
using namespace test;

// Every rewrite of the settings file meets a fault on its way to the disk:
// the old file stays whole, nothing else is left in its folder, and the
// error names the file and the cause. (A read-only folder, and a read-only
// file of the user's own, are in ini_file_test.)
class IniWriteFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { ini = dir.write("melvos.ini", kOld); }

  void expectRefusedWrite(int number, const std::string& cause) {
    try {
      WriteIniValue(ini, "Position", "Left", "1215");
      ADD_FAILURE() << "the write succeeded";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), number);
      EXPECT_NE(e.description().find(ini), std::string::npos) << e.description();
      EXPECT_NE(e.description().find(cause), std::string::npos) << e.description();
    }
    EXPECT_EQ(readFile(ini), kOld);
    EXPECT_EQ(namesIn(dir.path()), Names({"melvos.ini"}));
  }

  test::TempFolder dir;
  std::string ini;
};

TEST_F(IniWriteFaultTest, DiskFullAtEveryStepKeepsTheOldFile) {
  test::forEachFullDiskStep([&](WriteStep failing) {
    SCOPED_TRACE(static_cast<int>(failing));
    expectRefusedWrite(err::DiskFull, "No space left on device");
  });
  WriteIniValue(ini, "Position", "Left", "1215");
  EXPECT_EQ(readFile(ini), kNew);
}

TEST_F(IniWriteFaultTest, AnotherUsersReadOnlyFileIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give the folder to another user";
  test::giveToUnprivilegedUser(dir.path());
  ::chmod(ini.c_str(), 0444);
  test::Unprivileged nobody;
  expectRefusedWrite(err::PermissionDenied, "Operation not permitted");
}

TEST_F(IniWriteFaultTest, SymbolicLinkStaysALinkAndItsTargetGetsTheText) {
  const std::string real = dir.write("config/real.ini", kOld);
  fs::remove(ini);
  fs::create_symlink("config/real.ini", ini);
  WriteIniValue(ini, "Position", "Left", "1215");
  EXPECT_TRUE(fs::is_symlink(ini));
  EXPECT_EQ(readFile(real), kNew);
  EXPECT_EQ(namesIn(dir.at("config")), Names({"real.ini"}));
}

TEST_F(IniWriteFaultTest, SecondHardLinkSeesTheNewText) {
  const std::string other = dir.at("other.ini");
  fs::create_hard_link(ini, other);
  WriteIniValue(ini, "Position", "Left", "1215");
  EXPECT_EQ(readFile(other), kNew);
  EXPECT_EQ(namesIn(dir.path()), Names({"melvos.ini", "other.ini"}));
}

}  // namespace
}  // namespace melvo
