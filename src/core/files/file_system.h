#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/opened_folder.h"
#include "core/files/text_stream.h"

namespace melvo {

// The one service through which the program reaches files and folders.
// Failures are RuntimeErrors whose description names the path and the
// operating system's reason.
class FileSystem {
 public:
  // True only for an existing regular file (after following links).
  bool FileExists(const std::string& path) const;
  // True only for an existing folder (after following links).
  bool FolderExists(const std::string& path) const;
  // The stamp of the file at path (after following links).
  FileStamp Stamp(const std::string& path) const;
  // True for anything at the path, a dangling link too.
  bool PathExists(const std::string& path) const;
  // Whether this program may create files in a folder.
  bool MayWriteIn(const std::string& folder) const;
  // Creates a folder and the folders above it that are missing.
  void CreateFolders(const std::string& folder) const;
  // The longest name the file system of a folder allows.
  std::size_t MaxNameLength(const std::string& folder) const;

  // Opens a regular file for reading; a missing one is created empty when
  // create is true. Missing: 53; not a regular file: 75 (it is not opened);
  // no permission: 70.
  TextStream OpenTextFile(const std::string& path, bool create = false) const;
  // Gives a file's owner the permission to write it, when it lacks that.
  void MakeWritable(const std::string& path) const;

  // The path without its last component and without a trailing separator.
  std::string GetParentFolderName(const std::string& path) const;
  // The last component of a path.
  std::string GetFileName(const std::string& path) const;
  // Folder and name joined with one "/".
  std::string BuildPath(const std::string& folder, const std::string& name) const;

  // The folder at a path, opened, with its full path (see fullFolderPath).
  // An empty path fails with 5, a path that names no folder with 76, a
  // folder that cannot be opened with 70 (or the system's number).
  OpenedFolder GetFolder(const std::string& path) const;

  // A file with more than maxBytes fails with error 6.
  std::string ReadWholeFile(const std::string& path, std::size_t maxBytes = std::string::npos) const;
  // A byte-for-byte copy; an existing destination is replaced only when
  // overwrite is true, otherwise it fails with error 58. A new destination
  // gets the source's permission bits.
  void CopyFile(const std::string& source, const std::string& destination, bool overwrite = true) const;
  // Removes a file; a missing one is no failure.
  void DeleteFile(const std::string& path) const;
  // Replaces the file's content atomically (see replaceFileContents).
  void WriteWholeFile(const std::string& path, std::string_view bytes) const;
};

// The shared service, created on first use and kept until the program ends.
FileSystem& fileSystem();

}  // namespace melvo
