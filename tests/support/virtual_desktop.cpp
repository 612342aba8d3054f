/*
 * Starts an Xvfb display and an openbox window manager as child processes. It runs commands such
 * as xdotool against that display and starts the real program on it with a prepared environment.
 * Each child leads its own process group, so stopping it also kills what it started.
 * VirtualDesktop is complete only once the window manager reports it is ready; RunningProgram then
 * uses its display and cache folder. RunningProgram learns of its window and its exit by polling,
 * and leaves through the File menu with synthetic key presses.
 */
#include "support/virtual_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/process_environment.h"

namespace melvo::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starts a command; the child's standard output goes to outputFd when one
// is given, to /dev/null otherwise, and keepFd stays open in it.
pid_t spawn(std::vector<std::string> command, const std::vector<std::string>& environment, int outputFd = -1,
            int keepFd = -1) {
  std::vector<std::string> env = environmentWith(environment);
  const std::vector<char*> argv = pointersTo(command);
  const std::vector<char*> envp = pointersTo(env);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // The child leads a new process group. Its standard error goes to /dev/null, and every
  // descriptor from 3 to 1023 except keepFd is closed.
  if (pid == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(outputFd >= 0 ? outputFd : quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != keepFd) ::close(fd);
    }
    ::setpgid(0, 0);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Kills the process group first, then the process itself, and reaps it; pid becomes -1, so a
// second call does nothing.
void stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

// Reads one line from fd, waiting at most until deadline.
std::string readLine(int fd, Clock::time_point deadline) {
  // Reads one byte at a time so nothing after the newline is taken from the pipe, polling in 100
  // ms steps to check the deadline; end of file or a read error returns what was read so far, e.g.
  // "5\n" gives "5".
  std::string line;
  char c = 0;
  while (Clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    if (::read(fd, &c, 1) != 1 || c == '\n') return line;
    line += c;
  }
  return line;
}

// Checks every 50 ms until the check holds or the limit passes, then checks once more so a
// condition met right at the deadline still counts.
template <typename Check>
bool waitUntil(Check check, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return check();
}

}  // namespace

VirtualDesktop::VirtualDesktop(int width, int height) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  // Xvfb picks a free display itself and writes its number when it is ready.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The write end's number goes to Xvfb as -displayfd and survives spawn's closing loop as keepFd;
  // the parent then closes its own copy so that readLine sees end of file if Xvfb exits without
  // writing.
  m_server = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {},
                   -1, pipeFds[1]);
  ::close(pipeFds[1]);
  // Xvfb writing "1\n" gives the display ":1"; an empty line means no number came within 20
  // seconds or Xvfb closed the pipe.
  const std::string number = readLine(pipeFds[0], Clock::now() + 20s);
  ::close(pipeFds[0]);
  if (number.empty()) {
    stop(m_server);
    throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
  }
  m_display = ":" + number;
  // A window shown before the window manager has finished starting may
  // never be managed; openbox runs its start-up command once it has.
  const std::string ready = m_folder.at("window-manager-ready");
  // openbox runs "touch <ready>" once it has started, so the file's appearance marks the point
  // from which windows are managed.
  m_windowManager = spawn({"openbox", "--startup", "touch " + ready}, {"DISPLAY=" + m_display});
  if (!waitUntil([&ready] { return std::filesystem::exists(ready); }, 20s)) {
    throw std::runtime_error("openbox did not start (are the packages openbox and xdotool installed?)");
  }
}

// The window manager is stopped before the display it runs on.
VirtualDesktop::~VirtualDesktop() {
  stop(m_windowManager);
  stop(m_server);
}

std::string VirtualDesktop::run(const std::vector<std::string>& command) const {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  // The parent closes its write end before reading; otherwise the read would never see end of
  // file. Reading to the end and then reaping the child returns its complete output.
  pid_t pid = spawn(command, {"DISPLAY=" + m_display}, pipeFds[1]);
  ::close(pipeFds[1]);
  std::string output;
  char block[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], block, sizeof block)) > 0;) output.append(block, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(pid, nullptr, 0);
  return output;
}

std::vector<std::string> VirtualDesktop::windowsNamed(const std::string& title) const {
  std::vector<std::string> ids;
  // The title is a regular expression anchored at both ends, so only a whole-title match counts;
  // characters in title keep their regex meaning. xdotool prints one window id per line.
  std::istringstream lines(run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}));
  for (std::string id; std::getline(lines, id);) ids.push_back(id);
  return ids;
}

namespace {

// A sanitizer's options (LSAN_OPTIONS, TSAN_OPTIONS) with its suppressions
// copied where the user "nobody" can read them: a checkout may lie in a
// folder closed to other users, and a sanitizer that cannot read them
// reports what they suppress, or stops.
std::optional<std::string> optionsForNobody(const VirtualDesktop& desktop, const std::string& variable) {
  // Takes the value after "suppressions=" up to the next space, colon or end. For example,
  // "suppressions=/src/lsan.supp:verbosity=1" gives "/src/lsan.supp". That file is copied into the
  // desktop's folder as "<variable>.supp", readable by everyone, and its new path replaces the old
  // one in the options.
  const char* found = std::getenv(variable.c_str());
  const std::string key = "suppressions=";
  std::string options = found ? found : "";
  const std::size_t start = options.find(key) == std::string::npos ? options.size() : options.find(key) + key.size();
  // An unset variable, or one without the key, returns nothing and leaves the environment
  // unchanged.
  if (start == options.size()) return std::nullopt;
  const std::size_t end = std::min(options.find_first_of(" :", start), options.size());
  // The parent of cacheHome is the desktop's own temporary folder, opened with mode 0755.
  const std::string copy = (std::filesystem::path(desktop.cacheHome()).parent_path() / (variable + ".supp")).native();
  std::filesystem::copy_file(options.substr(start, end - start), copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::others_read |
                                         std::filesystem::perms::group_read);
  return variable + "=" + options.replace(start, end - start, copy);
}

}  // namespace

RunningProgram::RunningProgram(const VirtualDesktop& desktop, const std::string& program,
                               std::vector<std::string> environment, bool unprivileged)
    : m_desktop(desktop) {
  std::vector<std::string> command{program};
  // setpriv sets the real and effective user and group to 65534 and clears supplementary groups
  // before running the program; this happens only when the test runs as root.
  if (unprivileged && ::geteuid() == 0) {
    command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    for (const char* variable : {"LSAN_OPTIONS", "TSAN_OPTIONS"}) {
      if (std::optional<std::string> options = optionsForNobody(desktop, variable)) environment.push_back(*options);
    }
  }
  // An XDG_CACHE_HOME the caller gave is kept; otherwise the desktop's cache folder holds the
  // program's index.
  const auto setsCache = [](const std::string& entry) { return entry.starts_with("XDG_CACHE_HOME="); };
  if (std::none_of(environment.begin(), environment.end(), setsCache)) {
    environment.push_back("XDG_CACHE_HOME=" + desktop.cacheHome());
  }
  environment.push_back("DISPLAY=" + desktop.display());
  // Qt's X11 platform plugin makes the program draw on DISPLAY.
  environment.push_back("QT_QPA_PLATFORM=xcb");
  m_pid = spawn(command, environment);
}

RunningProgram::~RunningProgram() {
  // Only a process not yet reaped is killed.
  if (!m_status) stop(m_pid);
}

// A maximised child window adds its title to the frame's.
std::optional<std::string> RunningProgram::waitForMainWindow() {
  // Matches "Melvo Studio" alone or followed by " - [...]", e.g. "Melvo Studio - [song.txt]".
  const std::string frame = "Melvo Studio( - \\[.*\\])?";
  // The wait also ends when the program has already exited, so a crash does not cost the full 20
  // seconds; the windows are then looked up again.
  waitUntil([&] { return !m_desktop.windowsNamed(frame).empty() || waitForExit(0s); }, 20s);
  const std::vector<std::string> windows = m_desktop.windowsNamed(frame);
  if (windows.empty()) return std::nullopt;
  m_window = windows.front();
  return m_window;
}

std::optional<int> RunningProgram::waitForExit(std::chrono::seconds limit) {
  waitUntil(
      [this] {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs; the status is recorded once,
        // and later calls only report it.
        if (!m_status && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
          m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return m_status.has_value();
      },
      limit);
  return m_status;
}

// Each attempt sends Escape to close any open menu, activates the window and waits until it is
// active, opens File with alt+f, and picks Exit with x 300 ms later. There are at most three
// attempts, and they stop once the program has ended.
void RunningProgram::exitFromMenu() {
  // A key pressed before the menu has opened is lost; then try again.
  for (int attempt = 0; attempt < 3 && !waitForExit(0s); ++attempt) {
    m_desktop.run({"xdotool", "key", "Escape"});
    m_desktop.run({"xdotool", "windowactivate", "--sync", m_window});
    m_desktop.run({"xdotool", "key", "--clearmodifiers", "alt+f"});
    std::this_thread::sleep_for(300ms);
    m_desktop.run({"xdotool", "key", "x"});
    waitForExit(std::chrono::seconds(5));
  }
}

std::string copyOfProgram(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path copy = fs::path(folder) / "melvo-studio";
  // An existing copy is overwritten.
  fs::copy_file(MELVO_PROGRAM_PATH, copy, fs::copy_options::overwrite_existing);
  return copy.native();
}

}  // namespace melvo::test
