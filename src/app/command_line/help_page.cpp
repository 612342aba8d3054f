#include "app/command_line/help_page.h"

#include <filesystem>
#include <system_error>

namespace melvo {

std::string helpPagePath() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  const fs::path folder = error ? fs::current_path(error) : program.parent_path();
  const fs::path built = folder / "help" / "melvoshelp.html";
  if (fs::exists(built, error)) return built.native();
  // MELVO_INSTALLED_HELP is the installed page's path relative to the
  // installed program's folder.
  return (folder / MELVO_INSTALLED_HELP).lexically_normal().native();
}

}  // namespace melvo
