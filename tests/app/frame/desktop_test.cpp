#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/settings/ini_file.h"
#include "core/text/number_text.h"
#include "support/temp_folder.h"
#include "support/virtual_desktop.h"

namespace melvo {
namespace {

using test::RunningProgram;
using test::TempFolder;
using test::VirtualDesktop;

constexpr float kTwipsPerPixel = 15;

// The real program, run from a folder of the test's own, on a 1600 x 1000
// desktop with a window manager.
class DesktopTest : public ::testing::Test {
 protected:
  std::array<std::string, 4> placement() const {
    std::array<std::string, 4> values;
    for (int i = 0; const char* key : {"Left", "Top", "Height", "Width"}) values[i++] = setting("Position", key);
    return values;
  }
  std::string setting(const std::string& section, const std::string& key) const {
    return ReadIniValue(ini, section, key);
  }
  void storePlacement(const char* left, const char* top, const char* height, const char* width) const {
    for (const auto& [key, value] : {std::pair("Left", left), {"Top", top}, {"Height", height}, {"Width", width}}) {
      WriteIniValue(ini, "Position", key, value);
    }
  }
  // Whether the window's title becomes title within five seconds.
  bool waitForTitle(const std::string& window, const std::string& title) const {
    for (int i = 0; i < 100; ++i) {
      if (desktop.run({"xdotool", "getwindowname", window}) == title + "\n") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Starts the program, waits for its window and leaves it with File > Exit.
  void startAndExit(std::vector<std::string> environment = {}) {
    RunningProgram melvo(desktop, program, std::move(environment));
    ASSERT_TRUE(melvo.waitForMainWindow()) << "no window";
    melvo.exitFromMenu();
    EXPECT_EQ(melvo.waitForExit(), 0);
  }

  VirtualDesktop desktop;
  TempFolder dir;
  std::string program = test::copyOfProgram(dir.path());
  std::string ini = dir.at("melvos.ini");
};

TEST_F(DesktopTest, PlacementSurvivesRestartsExactly) {
  storePlacement("1200", "900", "12750", "19500");
  std::array<std::string, 4> first;
  for (int round = 0; round < 5; ++round) {
    startAndExit();
    if (round == 0) {
      first = placement();
      EXPECT_EQ(first, (std::array<std::string, 4>{"1200", "900", "12750", "19500"}));
    } else {
      EXPECT_EQ(placement(), first) << "after start " << round + 1;
    }
  }
}

TEST_F(DesktopTest, ExitingMaximisedKeepsTheLastNormalPlacement) {
  storePlacement("1200", "900", "12750", "19500");
  RunningProgram melvo(desktop, program);
  const std::optional<std::string> window = melvo.waitForMainWindow();
  ASSERT_TRUE(window);
  // A double-click on the title bar (at 80 + 300, 60 + 10) maximises.
  desktop.run({"xdotool", "mousemove", "380", "70", "click", "--repeat", "2", "--delay", "80", "1"});
  bool maximised = false;
  for (int i = 0; i < 100 && !maximised; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    maximised = desktop.run({"xdotool", "getwindowgeometry", *window}).find("Geometry: 1600x") != std::string::npos;
  }
  ASSERT_TRUE(maximised) << desktop.run({"xdotool", "getwindowgeometry", *window});
  melvo.exitFromMenu();
  EXPECT_EQ(melvo.waitForExit(), 0);
  EXPECT_EQ(placement(), (std::array<std::string, 4>{"1200", "900", "12750", "19500"}));

  RunningProgram again(desktop, program);
  const std::optional<std::string> restored = again.waitForMainWindow();
  ASSERT_TRUE(restored);
  for (int i = 0; i < 100 && !maximised; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    maximised = desktop.run({"xdotool", "getwindowgeometry", *restored}).find("Geometry: 1600x") != std::string::npos;
  }
  EXPECT_TRUE(maximised) << "the next start is maximised again";
  again.exitFromMenu();
  EXPECT_EQ(again.waitForExit(), 0);
}

TEST_F(DesktopTest, AFirstStartCoversMostOfTheScreenCentred) {
  startAndExit();
  // 80% of 1600 x 1000, centred, in twips, within the pixel of a border.
  const std::array<float, 4> expected{2400, 1500, 12000, 19200};
  for (int i = 0; const std::string& value : placement()) {
    EXPECT_NEAR(parseSingle(value).value_or(0), expected[i++], kTwipsPerPixel);
  }
}

// A song list maximised at the last exit comes back maximised, and the
// windows shown over it come up maximised too, where they were once placed
// beside it out of sight.
TEST_F(DesktopTest, AMaximisedSongListIsRestoredAndTheWindowsShownOverItAreInSight) {
  RunningProgram melvo(desktop, program);
  const std::optional<std::string> window = melvo.waitForMainWindow();
  ASSERT_TRUE(window) << "no window";
  // The song list's title bar, 104 pixels below the first start's frame.
  desktop.run({"xdotool", "mousemove", "460", "204", "click", "--repeat", "2", "--delay", "80", "1"});
  ASSERT_TRUE(waitForTitle(*window, "Melvo Studio - [Song File List]"));
  melvo.exitFromMenu();
  EXPECT_EQ(melvo.waitForExit(), 0);

  RunningProgram again(desktop, program);
  const std::optional<std::string> restored = again.waitForMainWindow();
  ASSERT_TRUE(restored);
  EXPECT_TRUE(waitForTitle(*restored, "Melvo Studio - [Song File List]"));
  desktop.run({"xdotool", "windowactivate", "--sync", *restored, "key", "ctrl+b"});
  EXPECT_TRUE(waitForTitle(*restored, "Melvo Studio - [BPM Calculator]"));

  // The Window menu's keys, as the desktop sends them.
  desktop.run({"xdotool", "key", "ctrl+Tab"});
  EXPECT_TRUE(waitForTitle(*restored, "Melvo Studio - [Song File List]")) << "Ctrl+Tab";
  desktop.run({"xdotool", "key", "ctrl+shift+Tab"});
  EXPECT_TRUE(waitForTitle(*restored, "Melvo Studio - [BPM Calculator]")) << "Ctrl+Shift+Tab";
  desktop.run({"xdotool", "key", "ctrl+w"});
  EXPECT_TRUE(waitForTitle(*restored, "Melvo Studio - [Song File List]")) << "Ctrl+W";
  again.exitFromMenu();
  EXPECT_EQ(again.waitForExit(), 0);
}

TEST_F(DesktopTest, StoredPlacementsAreFittedToTheScreen) {
  storePlacement("-49995000", "-49995000", "99999999", "99999999");
  WriteIniValue(ini, "Position", "FileWidth", "3e38");
  startAndExit();
  const auto fits = [this](int screenWidth, int screenHeight) {
    const std::array<std::string, 4> stored = placement();
    EXPECT_GE(parseSingle(stored[0]).value_or(-1), 0);
    EXPECT_GE(parseSingle(stored[1]).value_or(-1), 0);
    EXPECT_LE(parseSingle(stored[2]).value_or(1e9f), screenHeight * kTwipsPerPixel);
    EXPECT_LE(parseSingle(stored[3]).value_or(1e9f), screenWidth * kTwipsPerPixel);
  };
  fits(1600, 1000);
  const float fileWidth = parseSingle(setting("Position", "FileWidth")).value_or(0);
  EXPECT_GT(fileWidth, 0);
  EXPECT_LE(fileWidth, 1600 * kTwipsPerPixel);

  // At twice the scale the screen holds half as many device-independent
  // pixels; an ordinary placement must shrink to fit them.
  storePlacement("1200", "900", "12750", "19500");
  startAndExit({"QT_SCALE_FACTOR=2"});
  fits(800, 500);
}

TEST_F(DesktopTest, TheToolbarKeysWorkWhileTheFocusIsInTheFilterField) {
  dir.write("songs/a.txt", "#ARTIST:A\r\n#TITLE:T\r\n");
  WriteIniValue(ini, "Folders", "LastSongFolder", dir.at("songs/"));
  RunningProgram melvo(desktop, program);
  const std::optional<std::string> window = melvo.waitForMainWindow();
  ASSERT_TRUE(window) << "no window";
  // On this desktop a text field takes Ctrl+E as "to the end of the line".
  desktop.run({"xdotool", "windowactivate", "--sync", *window, "key", "--delay", "80", "ctrl+f", "a", "ctrl+e"});
  bool asked = false;
  for (int i = 0; i < 100 && !asked; ++i) {
    asked = !desktop.windowsNamed("Save As...").empty();
    if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(asked) << "Ctrl+E in the filter field did not ask where to export";
  desktop.run({"xdotool", "key", "Escape"});
  melvo.exitFromMenu();
  EXPECT_EQ(melvo.waitForExit(), 0);
}

TEST_F(DesktopTest, WithoutAPlaceForSettingsTheProgramStartsAndSaysWhyOnce) {
  // Neither the program's folder nor a home folder can hold the settings.
  const std::string folder = dir.makeFolder("readonly");
  const std::string readonlyProgram = test::copyOfProgram(folder);
  ::chmod(folder.c_str(), 0555);
  RunningProgram melvo(desktop, readonlyProgram, {"HOME=/nonexistent", "XDG_CONFIG_HOME="}, true);
  ASSERT_TRUE(melvo.waitForMainWindow()) << "no window";
  // The frame and one message, both titled "Melvo Studio".
  for (int i = 0; i < 100 && desktop.windowsNamed("Melvo Studio").size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(desktop.windowsNamed("Melvo Studio").size(), 2u);
  melvo.exitFromMenu();
  EXPECT_EQ(melvo.waitForExit(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "/melvos.ini"));
}

}  // namespace
}  // namespace melvo
