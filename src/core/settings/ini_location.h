#pragma once

#include <string>

namespace melvo {

inline constexpr const char* kIniFileName = "melvos.ini";

// Where the settings file lives: "melvos.ini" in the program folder when
// that folder is writable (a portable copy, a build tree), otherwise
// $XDG_CONFIG_HOME/melvo-studio/melvos.ini (default ~/.config/...), whose
// folder is created. xdgConfigHome and home may be null.
std::string decideIniFilePath(const std::string& programFolder, const char* xdgConfigHome, const char* home);

}  // namespace melvo
