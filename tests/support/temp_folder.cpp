/*
 * Creates a uniquely named folder under the system temporary folder and lets tests fill it through
 * paths relative to it. When the object is destroyed, the folder is removed with everything below
 * it. Before removal, owner permissions are restored throughout the tree, because a test may have
 * closed folders that removal could not otherwise enter or empty. Free functions read back a
 * file's bytes, its permission bits or a folder's listing for checks.
 */
#include "support/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace melvo::test {
namespace {

// Adds owner read, write and search to root and everything below it so that a recursive removal
// can enter and empty each folder; errors stay in ec and are never thrown.
void makeRemovable(const fs::path& root) {
  std::error_code ec;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // A failed step ends the walk, and what lies beyond it keeps its permissions.
    if (ec) break;
    // Setting permissions through a link would change its target, which may lie outside the
    // folder.
    if (it->is_symlink(ec)) continue;
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
}

}  // namespace

TempFolder::TempFolder() {
  // mkdtemp replaces the six X characters in place, so pattern then holds the created folder's
  // path.
  std::string pattern = (fs::temp_directory_path() / "melvo-test-XXXXXX").native();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // Open to every user, so that a subject run as an unprivileged user can
  // reach the files the test made for it.
  ::chmod(pattern.c_str(), 0755);
  m_path = pattern;
}

TempFolder::~TempFolder() {
  makeRemovable(m_path);
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

std::string TempFolder::at(std::string_view relative) const { return m_path + "/" + std::string(relative); }

std::string TempFolder::write(std::string_view relative, std::string_view bytes) const {
  const std::string path = at(relative);
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string TempFolder::makeFolder(std::string_view relative) const {
  const std::string path = at(relative);
  fs::create_directories(path);
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

unsigned modeOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) throw std::runtime_error("cannot stat " + path);
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits, e.g.
  // a regular file 0100644 gives 0644.
  return status.st_mode & 07777;
}

Names namesIn(const std::string& folder) {
  Names names;
  // Only the last name of each entry is kept; the set sorts them.
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().native());
  return names;
}

}  // namespace melvo::test
