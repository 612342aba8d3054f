/*
 * Tests ReadIniValue and WriteIniValue against real files in a temporary folder. It checks the
 * layout a series of writes produces, case-blind lookup, and that a read creates a missing file.
 * File-system failures must surface as RuntimeError numbers, which errorNumberOf pulls out.
 * Several cases hand files to the unprivileged user and run inside a test::Unprivileged scope to
 * meet permission checks. Whenever a write is refused, for permissions, a line break in the value
 * or the kMaxSettingsFileBytes limit, the old file must stay byte for byte, and writing an
 * unchanged value must not replace the file.
 */
#include "core/settings/ini_file.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/base/runtime_error.h"
#include "support/error_number.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace melvo {
namespace {

using test::errorNumberOf;
using test::giveToUnprivilegedUser;
using test::readFile;
using test::TempFolder;

TEST(IniFile, WritesFromNothingGiveTheDocumentedLayout) {
  TempFolder dir;
  const std::string ini = dir.at("melvos.ini");
  WriteIniValue(ini, "Folders", "LastSongFolder", "C:\\Songs\\");
  WriteIniValue(ini, "Position", "FileWidth", "4800");
  WriteIniValue(ini, "Position", "Left", "1200");
  WriteIniValue(ini, "Position", "Top", "900");
  WriteIniValue(ini, "Position", "Height", "7200");
  WriteIniValue(ini, "Position", "Width", "9600");
  // New keys go to the top of their section, so the five Position writes read back in reverse
  // order, Width first and FileWidth last, and a single blank line separates the two sections.
  const std::string expected =
      "[Folders]\r\nLastSongFolder=C:\\Songs\\\r\n\r\n"
      "[Position]\r\nWidth=9600\r\nHeight=7200\r\nTop=900\r\nLeft=1200\r\nFileWidth=4800\r\n";
  EXPECT_EQ(readFile(ini), expected);

  WriteIniValue(ini, "Position", "Left", "1215");
  std::string changed = expected;
  // 9 is the length of "Left=1200": only the value changes, and the entry keeps its place among
  // the others.
  changed.replace(changed.find("Left=1200"), 9, "Left=1215");
  EXPECT_EQ(readFile(ini), changed);
  // Section and key match whatever their case, so "position" and "LEFT" find the entry written as
  // "Position" and "Left".
  EXPECT_EQ(ReadIniValue(ini, "position", "LEFT"), "1215");
  EXPECT_EQ(ReadIniValue(ini, "Folders", "LastSongFolder"), "C:\\Songs\\");
}

TEST(IniFile, ReadingCreatesAMissingFileAndFindsNothing) {
  TempFolder dir;
  const std::string ini = dir.at("melvos.ini");
  // A read of a missing file returns empty and leaves a zero-byte regular file behind.
  EXPECT_EQ(ReadIniValue(ini, "Position", "Left"), "");
  EXPECT_TRUE(fs::is_regular_file(ini));
  EXPECT_EQ(fs::file_size(ini), 0u);
}

TEST(IniFile, ReadOnlySettingsFileBecomesWritableAndIsRewritten) {
  TempFolder dir;
  const std::string folder = dir.makeFolder("program");
  const std::string ini = dir.write("program/melvos.ini", "[S]\r\nK=1\r\n");
  giveToUnprivilegedUser(folder);
  giveToUnprivilegedUser(ini);
  ::chmod(ini.c_str(), 0444);
  {
    test::Unprivileged nobody;
    EXPECT_EQ(ReadIniValue(ini, "S", "K"), "1");
    // The file is 0444, but both it and its folder belong to the unprivileged user, so the write
    // still succeeds.
    WriteIniValue(ini, "S", "K", "2");
  }
  EXPECT_EQ(readFile(ini), "[S]\r\nK=2\r\n");
  // The 0444 mode ends as owner read and write plus group and others read, that is 0644.
  EXPECT_EQ(fs::status(ini).permissions() & fs::perms::all,
            fs::perms::owner_write | fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(IniFile, WriteInAFolderThatIsNotWritableFailsAndKeepsTheOldFile) {
  TempFolder dir;
  const std::string ini = dir.write("melvos.ini", "[S]\r\nK=1\r\n");
  giveToUnprivilegedUser(ini);
  int number = 0;
  {
    test::Unprivileged nobody;
    // Only the file is handed over and the folder stays with the test's user, so the write is
    // refused.
    number = errorNumberOf([&] { WriteIniValue(ini, "S", "K", "2"); });
  }
  EXPECT_EQ(number, err::PermissionDenied);
  EXPECT_EQ(readFile(ini), "[S]\r\nK=1\r\n");
  // A count of one entry shows that the refused write left no other file beside melvos.ini.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(IniFile, FileSystemFailuresReachTheCaller) {
  TempFolder dir;
  // A missing parent folder gives PathNotFound, while a folder or a FIFO standing where the file
  // should be gives PathFileAccess.
  EXPECT_EQ(errorNumberOf([&] { ReadIniValue(dir.at("missing/melvos.ini"), "S", "K"); }), err::PathNotFound);
  EXPECT_EQ(errorNumberOf([&] { WriteIniValue(dir.makeFolder("folder.ini"), "S", "K", "1"); }), err::PathFileAccess);
  const std::string fifo = dir.at("fifo.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(errorNumberOf([&] { ReadIniValue(fifo, "S", "K"); }), err::PathFileAccess);
}

TEST(IniFile, ALinkToAFifoOrDeviceIsNeverOpened) {
  TempFolder dir;
  const std::string fifo = dir.at("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The watch queues an IN_OPEN event if anything opens the FIFO. The nonblocking read below fails
  // when no event is queued, which shows the links were checked without opening their targets.
  const int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
  fs::create_symlink(fifo, dir.at("melvos.ini"));
  fs::create_symlink("/dev/null", dir.at("device.ini"));
  EXPECT_EQ(errorNumberOf([&] { ReadIniValue(dir.at("melvos.ini"), "S", "K"); }), err::PathFileAccess);
  EXPECT_EQ(errorNumberOf([&] { WriteIniValue(dir.at("melvos.ini"), "S", "K", "1"); }), err::PathFileAccess);
  EXPECT_EQ(errorNumberOf([&] { ReadIniValue(dir.at("device.ini"), "S", "K"); }), err::PathFileAccess);
  char events[256];
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "the FIFO was opened";
  ::close(watch);
}

TEST(IniFile, AValueWithALineBreakIsNeverWritten) {
  TempFolder dir;
  const std::string ini = dir.at("melvos.ini");
  WriteIniValue(ini, "Folders", "LastSongFolder", "/music/");
  const std::string before = readFile(ini);
  // A value holding CR LF could inject a new section and entry into the file. It is refused with
  // InvalidArgument, as is a lone LF, and the file keeps its old text.
  EXPECT_EQ(errorNumberOf([&] { WriteIniValue(ini, "Folders", "LastSongFolder", "/new\r\n[Position]\r\nLeft=-4"); }),
            err::InvalidArgument);
  EXPECT_EQ(errorNumberOf([&] { WriteIniValue(ini, "Folders", "LastSongFolder", "/a\nb/"); }), err::InvalidArgument);
  EXPECT_EQ(readFile(ini), before);
}

TEST(IniFile, AWriteThatWouldPassTheReadLimitIsRefusedAndLeavesTheFile) {
  TempFolder dir;
  std::string full = "[Position]\r\nLeft=1\r\n[Pad]\r\n";
  // Pads the Pad section so that the file, final CR LF included, is exactly kMaxSettingsFileBytes
  // long: the padding is the limit minus the prefix minus the 2 bytes of CR LF.
  full += std::string(kMaxSettingsFileBytes - full.size() - 2, 'x') + "\r\n";
  const std::string ini = dir.write("melvos.ini", full);
  EXPECT_EQ(ReadIniValue(ini, "Position", "Left"), "1");
  // The file at the limit still reads, but adding "FileWidth=9300" would push it past the limit,
  // so the write throws Overflow.
  EXPECT_EQ(errorNumberOf([&] { WriteIniValue(ini, "Position", "FileWidth", "9300"); }), err::Overflow);
  EXPECT_EQ(readFile(ini), full);
}

TEST(IniFile, WritingTheValueTheFileHoldsWritesNothing) {
  TempFolder dir;
  const std::string ini = dir.at("melvos.ini");
  WriteIniValue(ini, "Position", "FileWidth", "9300");
  struct stat first {
  }, after{};
  ::stat(ini.c_str(), &first);
  for (int i = 0; i < 3; ++i) WriteIniValue(ini, "Position", "FileWidth", "9300");
  ::stat(ini.c_str(), &after);
  // An unchanged inode shows that the three repeated writes of the same value did not replace the
  // file.
  EXPECT_EQ(after.st_ino, first.st_ino) << "the file was replaced";
}

}  // namespace
}  // namespace melvo
