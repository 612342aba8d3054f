#include "app/command_line/help_page.h"

#include <filesystem>
#include <system_error>

namespace melvo {

std::string helpPagePath(const std::string& pageName) {
  namespace fs = std::filesystem;
  std::error_code error;
  // /proc/self/exe gives the running program's path. If it cannot be read, the current directory
  // is used instead.
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  const fs::path folder = error ? fs::current_path(error) : program.parent_path();
  // MELVO_INSTALLED_HELP is the installed help folder's path relative to
  // the installed program's folder.
  for (const fs::path& helpFolder : {folder / "help", (folder / MELVO_INSTALLED_HELP).lexically_normal()}) {
    if (fs::exists(helpFolder / pageName, error)) return (helpFolder / pageName).native();
  }
  // Falls back once to the English page; the English page then falls back to its installed path,
  // even if no file is there.
  if (pageName != kHelpPageName) return helpPagePath(kHelpPageName);
  return ((folder / MELVO_INSTALLED_HELP).lexically_normal() / kHelpPageName).native();
}

}  // namespace melvo
