#include "core/settings/ini_location.h"

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "core/files/path_text.h"

namespace melvo {
namespace {

// The per-user configuration folder: $XDG_CONFIG_HOME when it is an
// absolute path (a relative one is ignored, as the base-directory rules
// say), otherwise ~/.config.
std::string userConfigFolder(const std::string& programFolder, const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return xdgConfigHome;
  if (home == nullptr || *home == '\0') {
    throw RuntimeError(err::PathNotFound, "No folder for the settings file: the program folder \"" + programFolder +
                                              "\" is not writable and HOME is not set");
  }
  return joinPath(home, ".config");
}

}  // namespace

std::string decideIniFilePath(const std::string& programFolder, const char* xdgConfigHome, const char* home) {
  const FileSystem& files = fileSystem();
  if (files.MayWriteIn(programFolder)) return files.BuildPath(programFolder, kIniFileName);
  const std::string folder = files.BuildPath(userConfigFolder(programFolder, xdgConfigHome, home), "melvo-studio");
  files.CreateFolders(folder);
  return files.BuildPath(folder, kIniFileName);
}

}  // namespace melvo
