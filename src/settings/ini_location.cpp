#include "settings/ini_location.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "common/runtime_error.h"

namespace fs = std::filesystem;

namespace melvo {
namespace {

// The per-user configuration folder: $XDG_CONFIG_HOME when it is an
// absolute path (a relative one is ignored, as the base-directory rules
// say), otherwise ~/.config.
fs::path userConfigFolder(const std::string& programFolder, const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome != nullptr && fs::path(xdgConfigHome).is_absolute()) return xdgConfigHome;
  if (home == nullptr || *home == '\0') {
    throw RuntimeError(err::PathNotFound, "No folder for the settings file: the program folder \"" + programFolder +
                                              "\" is not writable and HOME is not set");
  }
  return fs::path(home) / ".config";
}

}  // namespace

std::string decideIniFilePath(const std::string& programFolder, const char* xdgConfigHome, const char* home) {
  if (::faccessat(AT_FDCWD, programFolder.c_str(), W_OK, AT_EACCESS) == 0) return (fs::path(programFolder) / kIniFileName).native();
  const fs::path folder = userConfigFolder(programFolder, xdgConfigHome, home) / "melvo-studio";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw errorFromErrno(ec.value(), "Cannot create the settings folder", folder.native());
  return (folder / kIniFileName).native();
}

}  // namespace melvo
