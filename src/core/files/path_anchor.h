#pragma once

#include <sys/stat.h>

#include <string>

namespace melvo {

// Lets the *at() system calls reach a path of any length. A path within the
// system's limit is used as it is; a longer one (a very deep folder tree) is
// opened folder by folder in pieces that each fit the limit, and the rest is
// relative to the last piece. The anchor points into the caller's path
// string, which must outlive it.
class PathAnchor {
 public:
  explicit PathAnchor(const std::string& path);
  ~PathAnchor();
  PathAnchor(const PathAnchor&) = delete;
  PathAnchor& operator=(const PathAnchor&) = delete;

  // The folder the rest is relative to (AT_FDCWD for a short path).
  int folder() const { return m_folder; }
  const char* rest() const { return m_rest; }
  // The errno value of a piece that could not be opened; 0 when all went well.
  int error() const { return m_error; }

  // stat() of the path, following links (or not); false when it fails.
  bool stat(struct stat& status, bool followLinks = true) const;

 private:
  int m_folder;
  const char* m_rest;
  int m_error = 0;
};

}  // namespace melvo
