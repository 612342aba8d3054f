#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/base/file_descriptor.h"
#include "core/files/text_stream.h"

namespace melvo {

// A folder held open while its entries are listed and its files are opened,
// so that each file is reached by its name alone.
class OpenedFolder {
 public:
  // A path that names no folder fails with 76, any other failure with the
  // system's reason (70 for no permission).
  explicit OpenedFolder(const std::string& path);
  // A folder that a look at path (following links) found as status, not
  // opened: its entries are reached by their full paths, and it is opened
  // only to be listed. For a folder whose listing is known, where opening
  // it would cost more than what is done in it.
  static OpenedFolder known(const std::string& path, const struct stat& status);

  // The path it was opened with.
  const std::string& path() const { return m_path; }
  // Device and inode tell one folder from another, also when it is reached
  // through a link.
  dev_t device() const { return m_device; }
  ino_t inode() const { return m_inode; }
  // When its entries last changed (nanoseconds since 1970).
  std::int64_t modifiedNs() const { return m_modifiedNs; }
  // When it, its permissions among it, last changed.
  std::int64_t changedNs() const { return m_changedNs; }

  // The device and inode of every folder above this one, up to the root
  // "/", nearest first; the walk up ends early at a folder that cannot be
  // looked into.
  std::vector<std::pair<dev_t, ino_t>> ancestors() const;

  // The names of the regular files and of the folders inside (both after
  // following links), each list in byte order; everything else is left out.
  // Lists once: the folder's entries are read as they are listed. Where
  // links is given, it gets the names of the symbolic links, whatever they
  // lead to (a link can change what it leads to without its folder
  // changing), and of the entries whose kind the file system did not tell
  // (they may be links).
  void list(std::vector<std::string>& files, std::vector<std::string>& subFolders,
            std::vector<std::string>* links = nullptr) const;
  // What an entry is (after following links); false when it cannot be told.
  bool statEntry(const std::string& name, struct stat& status) const;

  // Opens the regular file called name inside this folder; path is its full
  // path, for messages.
  TextStream openTextFile(const std::string& name, const std::string& path) const;

 private:
  OpenedFolder(const std::string& path, FileDescriptor fd, const struct stat& status);
  // The folder's descriptor: its own, or one opened for the caller.
  int descriptor(FileDescriptor& opened) const;

  std::string m_path;
  FileDescriptor m_fd;  // closed for a known folder
  dev_t m_device = 0;
  ino_t m_inode = 0;
  std::int64_t m_modifiedNs = 0;
  std::int64_t m_changedNs = 0;
};

// The full path of a folder: made absolute (links are not resolved), without
// "." components, repeated or trailing separators (the root stays "/");
// ".." components are kept.
std::string fullFolderPath(const std::string& path);

}  // namespace melvo
