/*
 * Builds and removes a chain of folders named d that is deeper than one path can name. Every call
 * works relative to an open descriptor of the current level (mkdirat, openat, renameat), so no
 * call ever needs the full path. The constructor descends level by level and writes s.txt wherever
 * songAt gives bytes.
 */
#include "support/deep_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace melvo::test {

DeepTree::DeepTree(const std::string& root, int depth,
                   const std::function<std::optional<std::string>(int level)>& songAt)
    : m_root(root), m_bottom(root) {
  // Each next level is opened before the current descriptor is closed, so exactly one descriptor
  // is held at a time.
  int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 1; level <= depth; ++level) {
    if (::mkdirat(folder, "d", 0755) != 0) throw std::runtime_error("cannot make level " + std::to_string(level));
    const int next = ::openat(folder, "d", O_RDONLY | O_DIRECTORY);
    ::close(folder);
    folder = next;
    // The bottom path grows by /d per level; with depth 3 it is root/d/d/d.
    m_bottom += "/d";
    const std::optional<std::string> song = songAt(level);
    if (!song) continue;
    const int file = ::openat(folder, "s.txt", O_WRONLY | O_CREAT, 0644);
    // A short write counts as a failure.
    const bool written = ::write(file, song->data(), song->size()) == static_cast<ssize_t>(song->size());
    ::close(file);
    if (!written) throw std::runtime_error("cannot write the song of level " + std::to_string(level));
  }
  ::close(folder);
}

// Each next level is moved up beside the first, so that no path gets long.
DeepTree::~DeepTree() {
  const int top = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY);
  std::string name = "d";
  // On each pass the child d of the current folder becomes top/levelN. The now-empty current
  // folder is removed, and the loop stops when there is no child left to move.
  for (int level = 0;; ++level) {
    const int folder = ::openat(top, name.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) break;
    const std::string next = "level" + std::to_string(level);
    const bool deeper = ::renameat(folder, "d", top, next.c_str()) == 0;
    ::unlinkat(folder, "s.txt", 0);
    ::close(folder);
    ::unlinkat(top, name.c_str(), AT_REMOVEDIR);
    if (!deeper) break;
    name = next;
  }
  ::close(top);
}

}  // namespace melvo::test
