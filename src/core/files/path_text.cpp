/*
 * Splits and joins slash-separated paths as plain text. Trailing separators are trimmed first, so
 * "/a/b/" and "/a/b" give the same parent and name; a path of only slashes counts as "/".
 */
#include "core/files/path_text.h"

namespace melvo {
namespace {

std::string withoutTrailingSeparators(const std::string& path) {
  const std::size_t last = path.find_last_not_of('/');
  // "///" becomes "/", while "" stays empty.
  if (last == std::string::npos) return path.empty() ? path : "/";
  return path.substr(0, last + 1);
}

}  // namespace

std::string parentFolderOf(const std::string& path) {
  const std::string trimmed = withoutTrailingSeparators(path);
  const std::size_t separator = trimmed.rfind('/');
  if (trimmed == "/" || separator == std::string::npos) return "";
  // "/a//b" gives "/a/" and then "/a" after trimming; "/b" has its separator at 0 and gives "/".
  return separator == 0 ? "/" : withoutTrailingSeparators(trimmed.substr(0, separator));
}

std::string fileNameOf(const std::string& path) {
  const std::string trimmed = withoutTrailingSeparators(path);
  if (trimmed == "/") return "";
  // For a bare name, rfind gives npos, and npos + 1 wraps to 0, so the whole name is returned.
  return trimmed.substr(trimmed.rfind('/') + 1);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const bool folderEnds = folder.back() == '/';
  const bool nameStarts = !name.empty() && name.front() == '/';
  // "/a/" and "/b" give "/a/b"; only one of the two separators is dropped.
  if (folderEnds && nameStarts) return folder + name.substr(1);
  if (folderEnds || nameStarts) return folder + name;
  return folder + "/" + name;
}

}  // namespace melvo
