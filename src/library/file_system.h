#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"

namespace melvo {

// A file or folder directly inside a folder.
struct FolderEntry {
  std::string name;  // the name only
  std::string path;  // the folder's path, "/", the name
};

// What a folder holds when it is looked up.
struct Folder {
  std::string path;  // full path, no trailing separator (except the root "/")
  dev_t device = 0;  // device and inode tell one folder from another,
  ino_t inode = 0;   // also when it is reached through a link
  std::vector<FolderEntry> files;       // regular files (after following links), byte order of names
  std::vector<FolderEntry> subFolders;  // folders (after following links), byte order of names
};

// Reads a file line by line. CR LF, LF and a lone CR each end a line.
class TextStream {
 public:
  explicit TextStream(int fd, std::string path);
  TextStream(TextStream&& other) noexcept;
  TextStream& operator=(TextStream&&) = delete;
  TextStream(const TextStream&) = delete;
  ~TextStream();

  // The next line without its line break; past the end fails with error 62.
  std::string ReadLine();
  // The same for a line of at most maxLength bytes; nothing for a longer
  // one, of which no more than maxLength bytes are read.
  std::optional<std::string> ReadLineUpTo(std::size_t maxLength);
  // Everything from the current position to the end of the file; a file
  // with more than maxBytes left fails with error 6 and is not read further.
  std::string ReadAll(std::size_t maxBytes = std::string::npos);
  // The bytes that come next, as many as one read brings; empty at the end.
  // They stay valid until the next read.
  std::string_view ReadBlock();
  // The file's permission bits, group and extended attributes.
  FileMetadata Metadata() const;
  bool AtEndOfStream();
  // The size of the file as it is now.
  std::uint64_t Size() const;
  void Close();
  // The path the stream was opened with, for messages.
  const std::string& path() const { return m_path; }

 private:
  bool fill();
  void skipLineFeed();
  bool readLineInto(std::string& line, std::size_t maxLength);

  int m_fd;
  std::string m_path;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  bool m_eof = false;
};

// The one service through which the program reaches files and folders.
// Failures are RuntimeErrors whose description names the path and the
// operating system's reason.
class FileSystem {
 public:
  // True only for an existing regular file (after following links).
  bool FileExists(const std::string& path) const;
  // True only for an existing folder (after following links).
  bool FolderExists(const std::string& path) const;
  // True for anything at the path, a dangling link too.
  bool PathExists(const std::string& path) const;
  // The longest name the file system of a folder allows.
  std::size_t MaxNameLength(const std::string& folder) const;

  // Opens an existing regular file for reading; never creates one.
  // Missing: 53; not a regular file: 75; no permission: 70.
  TextStream OpenTextFile(const std::string& path) const;

  // The path without its last component and without a trailing separator.
  std::string GetParentFolderName(const std::string& path) const;
  // The last component of a path.
  std::string GetFileName(const std::string& path) const;
  // Folder and name joined with one "/".
  std::string BuildPath(const std::string& folder, const std::string& name) const;

  // An empty path fails with 5, a path that names no folder with 76,
  // a folder that cannot be listed with 70 (or the system's number).
  Folder GetFolder(const std::string& path) const;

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
