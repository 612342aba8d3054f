/*
 * Splits a path of PATH_MAX bytes or more at separators. Each piece is opened with O_PATH relative
 * to the one before, which is then closed, until the remainder fits. Failures leave their errno,
 * or ENAMETOOLONG, in m_error.
 */
#include "core/files/path_anchor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace melvo {

PathAnchor::PathAnchor(const std::string& path) : m_folder(AT_FDCWD), m_rest(path.c_str()) {
  std::size_t pos = 0;
  while (path.size() - pos >= PATH_MAX) {
    // Searching back from pos + PATH_MAX - 1 keeps each piece below PATH_MAX; cut <= pos means no
    // usable separator fits in that window.
    const std::size_t cut = path.rfind('/', pos + PATH_MAX - 1);
    if (cut == std::string::npos || cut <= pos) {
      m_error = ENAMETOOLONG;
      return;
    }
    const int piece = ::openat(m_folder, path.substr(pos, cut - pos).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (piece < 0) {
      m_error = errno;
      return;
    }
    if (m_folder != AT_FDCWD) ::close(m_folder);
    m_folder = piece;
    pos = cut + 1;
  }
  // The rest points into the caller's string, whose buffer must outlive the anchor.
  m_rest = path.c_str() + pos;
}

PathAnchor::~PathAnchor() {
  if (m_folder != AT_FDCWD) ::close(m_folder);
}

bool PathAnchor::stat(struct stat& status, bool followLinks) const {
  return m_error == 0 && ::fstatat(m_folder, m_rest, &status, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace melvo
