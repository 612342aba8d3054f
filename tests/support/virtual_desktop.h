#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace melvo::test {

// A virtual display (Xvfb) with a window manager (openbox) on it, for the
// tests of what only a real desktop shows: window frames, placements that
// survive restarts, maximising. Both end when the object goes.
class VirtualDesktop {
 public:
  explicit VirtualDesktop(int width = 1600, int height = 1000);
  ~VirtualDesktop();
  VirtualDesktop(const VirtualDesktop&) = delete;
  VirtualDesktop& operator=(const VirtualDesktop&) = delete;

  // The DISPLAY value, ":n".
  const std::string& display() const { return m_display; }
  // Runs a command (xdotool, ...) on this display and returns what it printed.
  std::string run(const std::vector<std::string>& command) const;
  // The ids of the visible windows whose title is exactly title.
  std::vector<std::string> windowsNamed(const std::string& title) const;
  // The cache folder of the programs started on it (their song index).
  std::string cacheHome() const { return m_folder.at("cache"); }

 private:
  TempFolder m_folder;
  std::string m_display;
  pid_t m_server = -1;
  pid_t m_windowManager = -1;
};

// The real program started as a process on a desktop, as a user starts it.
// It is killed when the object goes while it still runs.
class RunningProgram {
 public:
  // Extra environment entries are "NAME=value"; unprivileged runs it as the
  // user "nobody" when the test runs as root.
  RunningProgram(const VirtualDesktop& desktop, const std::string& program, std::vector<std::string> environment = {},
                 bool unprivileged = false);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The id of its main window once it is shown, or nothing in time.
  std::optional<std::string> waitForMainWindow();
  // Its exit status once it has ended, or nothing in time.
  std::optional<int> waitForExit(std::chrono::seconds limit = std::chrono::seconds(20));
  // File > Exit from the keyboard, as a user does it.
  void exitFromMenu();

 private:
  const VirtualDesktop& m_desktop;
  pid_t m_pid = -1;
  std::optional<int> m_status;
  std::string m_window;
};

// The built program, copied into folder so that its settings file
// ("melvos.ini" beside it) is the test's own; returns the copy's path.
std::string copyOfProgram(const std::string& folder);

}  // namespace melvo::test
