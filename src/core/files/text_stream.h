#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_descriptor.h"
#include "core/files/atomic_file.h"

struct stat;

namespace melvo {

// What tells a file changed without reading it: its size, its modification
// time (nanoseconds), its inode, and when its status last changed (a file
// whose permissions changed may no longer be readable).
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t inode = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp a file's status gives.
FileStamp stampOf(const struct stat& status);

// Reads a file line by line. CR LF, LF and a lone CR each end a line.
class TextStream {
 public:
  explicit TextStream(int fd, std::string path);
  // A stream over text already in memory (a song decoded from UTF-16).
  static TextStream FromText(std::string text, std::string path);
  TextStream(TextStream&& other) noexcept = default;
  TextStream& operator=(TextStream&&) noexcept = default;
  TextStream(const TextStream&) = delete;

  // The next line without its line break, when it has at most maxLength
  // bytes; nothing for a longer one, of which no more than maxLength bytes
  // are read. Past the end it fails with error 62.
  std::optional<std::string> ReadLineUpTo(std::size_t maxLength);
  // Everything from the current position to the end of the file; a file
  // with more than maxBytes left fails with error 6 and is not read further.
  std::string ReadAll(std::size_t maxBytes = std::string::npos);
  // At most maxBytes from the current position on, without an error for a
  // file that goes on.
  std::string ReadUpTo(std::size_t maxBytes);
  // The bytes that come next, as many as one read brings; empty at the end.
  // They stay valid until the next read.
  std::string_view ReadBlock();
  // The bytes that come next, as far as they are read already (a whole read
  // at the start of the file), without moving on.
  std::string_view Peek();
  // The file's first maxBytes (all of a smaller file), wherever the stream
  // stands, without moving it; of a stream over text, its text.
  std::string FromStart(std::size_t maxBytes);
  // From here on, hands out the rest of the file, UTF-16 in the given byte
  // order, as UTF-8 text, decoding each read as it comes: a header is
  // decoded only as far as it is read.
  void DecodeUtf16(bool bigEndian);
  // The file's permission bits, group and extended attributes.
  FileMetadata Metadata() const;
  bool AtEndOfStream();
  // The size of the file as it is now.
  std::uint64_t Size() const;
  // The file's stamp when it was opened.
  FileStamp Stamp() const { return m_openedStamp; }
  void Close();
  // The path the stream was opened with, for messages.
  const std::string& path() const { return m_path; }

 private:
  bool fill();
  bool fillDecoded();
  bool readRaw(std::string& into);
  void skipLineFeed();
  bool readLineInto(std::string& line, std::size_t maxLength);

  FileDescriptor m_fd;
  std::string m_path;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  bool m_eof = false;
  bool m_inMemory = false;  // a stream over text, which m_buffer holds
  bool m_readAny = false;
  bool m_bufferAtStart = false;          // m_buffer holds the file from its first byte on
  std::optional<bool> m_utf16BigEndian;  // set while UTF-16 is decoded
  std::string m_undecoded;               // UTF-16 read and not decoded yet
  FileStamp m_openedStamp;

  friend TextStream openTextFileAt(int folder, const char* relative, const std::string& path);
};

// Opens a regular file for reading, relative to folder (AT_FDCWD or an open
// folder). Missing: 53; not a regular file (after following links): 75; no
// permission: 70.
TextStream openTextFileAt(int folder, const char* relative, const std::string& path);

// Fails as openTextFileAt does for a path that is no regular file, without
// opening it: a FIFO or a device is never touched. (A folder's listing has
// told its files apart already.)
void refuseUnlessRegularFile(int folder, const char* relative, const std::string& path);

}  // namespace melvo
