/*
 * Starts a copy of the program on a library mounted through a slow share whose read of one song
 * never returns, and checks that File > Exit still ends the process. The settings file in the
 * program copy's folder names the mount point as the last song folder, so the startup scan walks
 * the share. The menu is used only once the share reports a read stuck in hangs.txt, and a zero
 * exit code within ten seconds passes the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/settings/ini_file.h"
#include "support/slow_share.h"
#include "support/temp_folder.h"
#include "support/virtual_desktop.h"

namespace melvo {
namespace {

using namespace std::chrono_literals;

// The program scans a share that stops answering in the middle of a song;
// File > Exit still ends it at once.
TEST(HungShareTest, ExitEndsTheProgramWhileAScanIsBlockedInARead) {
  test::TempFolder dir;
  dir.write("library/a/first.txt", "#ARTIST:First\r\n");
  dir.write("library/b/hangs.txt", "#ARTIST:Never\r\n");
  const std::string mountPoint = dir.makeFolder("share");
  const test::SlowShare share(dir.at("library"), mountPoint, 0us, "hangs.txt");
  // Where the share cannot be mounted, the test skips with the share's own error instead of
  // failing.
  if (!share.mounted()) GTEST_SKIP() << share.error();
  const std::string program = test::copyOfProgram(dir.path());
  WriteIniValue(dir.at("melvos.ini"), "Folders", "LastSongFolder", mountPoint + "/");

  const test::VirtualDesktop desktop;
  test::RunningProgram melvo(desktop, program);
  ASSERT_TRUE(melvo.waitForMainWindow()) << "no window: the scan holds up the window";
  // Polls every 10 ms for up to 20 s. The assertion after the loop tells a scan that never reached
  // hangs.txt apart from a program that fails to exit.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (share.hangingReads() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  ASSERT_GT(share.hangingReads(), 0) << "the scan never reached the hanging song";
  melvo.exitFromMenu();
  EXPECT_EQ(melvo.waitForExit(10s), 0);
}

}  // namespace
}  // namespace melvo
