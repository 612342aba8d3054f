/*
 * Opens a folder by path through PathAnchor, so paths longer than the system limit still work, and
 * records its device, inode and times from fstat. A folder built from a known status holds no
 * descriptor, and each call that needs one opens it for that call alone. Listing reads raw
 * getdents64 records, sorts the names into files and sub-folders after following links, and orders
 * each list. ancestors climbs ".." from the folder to the root, and fullFolderPath tidies a path
 * as text only.
 */
#include "core/files/opened_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/base/runtime_error.h"
#include "core/files/path_anchor.h"
#include "core/files/path_text.h"

namespace melvo {
namespace {

// The anchor's descriptor for the last piece stays open until this function returns, so the openat
// below can still use it; O_DIRECTORY makes a path that names no folder fail here.
int openFolder(const std::string& path) {
  const PathAnchor anchor(path);
  if (anchor.error() != 0) throw folderOpenError(anchor.error(), path);
  const int fd = ::openat(anchor.folder(), anchor.rest(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw folderOpenError(errno, path);
  return fd;
}

enum class EntryKind { File, Folder, Other };

// Classifies an entry after following links; the entry's own type is enough
// unless it is a link or the file system does not tell.
EntryKind kindOf(int folder, const dirent64& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::File;
    case DT_DIR:
      return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: {
      struct stat status {};
      // Flag 0 follows links, so a link that leads nowhere fails the fstatat and counts as Other.
      if (::fstatat(folder, entry.d_name, &status, 0) != 0) return EntryKind::Other;
      if (S_ISREG(status.st_mode)) return EntryKind::File;
      return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::Other;
    }
    default:
      return EntryKind::Other;
  }
}

bool isSelfOrParent(const char* name) {
  // Only "." and ".." match exactly; a name such as ".x" or "..x" is kept.
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Absolute, without "." or empty components and without a trailing
// separator: as the folders of a scan are.
bool isFullFolderPath(std::string_view path) {
  // For example, "/a/b" passes, while "a/b", "/a/", "/a/." and "/a//b" go to the slow path.
  if (path == "/") return true;
  if (!path.starts_with('/') || path.ends_with('/') || path.ends_with("/.")) return false;
  return path.find("//") == std::string_view::npos && path.find("/./") == std::string_view::npos;
}

}  // namespace

// The private constructor derives identity and times from status; the descriptor is moved into
// that temporary and brought back by the move assignment.
OpenedFolder::OpenedFolder(const std::string& path) : m_path(path), m_fd(openFolder(path)) {
  struct stat status {};
  if (::fstat(m_fd.get(), &status) != 0) throw errorFromErrno(errno, "Cannot open the folder", path);
  *this = OpenedFolder(path, std::move(m_fd), status);
}

OpenedFolder::OpenedFolder(const std::string& path, FileDescriptor fd, const struct stat& status)
    : m_path(path), m_fd(std::move(fd)), m_device(status.st_dev), m_inode(status.st_ino) {
  const FileStamp stamp = stampOf(status);
  m_modifiedNs = stamp.modifiedNs;
  m_changedNs = stamp.changedNs;
}

OpenedFolder OpenedFolder::known(const std::string& path, const struct stat& status) {
  return OpenedFolder(path, FileDescriptor(), status);
}

int OpenedFolder::descriptor(FileDescriptor& opened) const {
  if (m_fd.isOpen()) return m_fd.get();
  // The caller's opened owns the new descriptor and closes it when it goes out of scope; for a
  // folder held open, opened stays empty.
  opened = FileDescriptor(openFolder(m_path));
  return opened.get();
}

bool OpenedFolder::statEntry(const std::string& name, struct stat& status) const {
  if (m_fd.isOpen()) return ::fstatat(m_fd.get(), name.c_str(), &status, 0) == 0;
  // Without a descriptor the full path goes through PathAnchor, so a deep path still reaches the
  // entry.
  const std::string path = joinPath(m_path, name);
  return PathAnchor(path).stat(status);
}

std::vector<std::pair<dev_t, ino_t>> OpenedFolder::ancestors() const {
  std::vector<std::pair<dev_t, ino_t>> found;
  std::pair<dev_t, ino_t> below(m_device, m_inode);
  FileDescriptor opened;
  // O_PATH is enough, since only fstat and openat of ".." are done. For "/a/b" this finds "/a",
  // then "/", whose parent is itself, so found is ["/a", "/"]; if this first openat fails, found
  // stays empty.
  int folder = ::openat(descriptor(opened), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat status {};
  // The walk ends at the root, which is its own parent.
  while (folder >= 0 && ::fstat(folder, &status) == 0 && std::pair(status.st_dev, status.st_ino) != below) {
    below = {status.st_dev, status.st_ino};
    found.push_back(below);
    // The parent is opened relative to folder, so it must be opened before folder is closed.
    const int parent = ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(folder);
    folder = parent;
  }
  if (folder >= 0) ::close(folder);
  return found;
}

void OpenedFolder::list(std::vector<std::string>& files, std::vector<std::string>& subFolders,
                        std::vector<std::string>* links) const {
  files.clear();
  subFolders.clear();
  if (links) links->clear();
  FileDescriptor opened;
  const int fd = descriptor(opened);
  // Entries are read straight from the system, many per call, into a buffer
  // that costs no allocation.
  alignas(dirent64) char buffer[16384];
  for (;;) {
    // getdents64 moves the descriptor's read position; on the folder's own descriptor, a second
    // listing would start at the end and find nothing.
    const ssize_t filled = ::getdents64(fd, buffer, sizeof buffer);
    if (filled < 0) throw errorFromErrno(errno, "Cannot list the folder", m_path);
    if (filled == 0) break;
    for (ssize_t offset = 0; offset < filled;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      // The offset moves before any entry is skipped, so skipping "." or ".." cannot stall the
      // loop.
      offset += entry->d_reclen;
      if (isSelfOrParent(entry->d_name)) continue;
      if (links && (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)) links->emplace_back(entry->d_name);
      // kindOf is given fd, so its fstatat of a link or an unknown entry is relative to this
      // folder.
      switch (kindOf(fd, *entry)) {
        case EntryKind::File:
          files.emplace_back(entry->d_name);
          break;
        case EntryKind::Folder:
          subFolders.emplace_back(entry->d_name);
          break;
        case EntryKind::Other:
          break;
      }
    }
  }
  // std::string compares like memcmp, so names come out in byte order.
  std::sort(files.begin(), files.end());
  std::sort(subFolders.begin(), subFolders.end());
  if (links) std::sort(links->begin(), links->end());
}

TextStream OpenedFolder::openTextFile(const std::string& name, const std::string& path) const {
  // With a descriptor the bare name is enough; otherwise the joined path goes through an anchor,
  // and its errors are reported under the caller's path.
  if (m_fd.isOpen()) return openTextFileAt(m_fd.get(), name.c_str(), path);
  const std::string full = joinPath(m_path, name);
  const PathAnchor anchor(full);
  if (anchor.error() != 0) throw fileOpenError(anchor.error(), path);
  return openTextFileAt(anchor.folder(), anchor.rest(), path);
}

std::string fullFolderPath(const std::string& path) {
  if (isFullFolderPath(path)) return path;
  std::error_code failure;
  const std::string absolute = std::filesystem::absolute(path, failure).native();
  if (failure) throw errorFromErrno(failure.value(), "Cannot find the folder", path);
  // "." and empty components name nothing; ".." stays, as a link may stand
  // before it.
  std::string full;
  // Running up to size() makes the text after the last separator count as a component. For cwd
  // "/home", "a/./b//" becomes "/home/a/./b//" and then "/home/a/b".
  for (std::size_t start = 0; start <= absolute.size();) {
    const std::size_t end = std::min(absolute.find('/', start), absolute.size());
    const std::string_view component(absolute.data() + start, end - start);
    if (!component.empty() && component != ".") (full += '/') += component;
    start = end + 1;
  }
  // Only an absolute path made of separators and "." leaves full empty.
  return full.empty() ? "/" : full;
}

}  // namespace melvo
