#include "core/files/text_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "core/base/runtime_error.h"
#include "core/files/atomic_file.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

// A file may carry any time; one beyond what nanoseconds hold (after the
// year 2262) is held as the last moment they do.
std::int64_t nanosecondsOf(const struct timespec& time) {
  constexpr std::int64_t kPerSecond = 1'000'000'000;
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / kPerSecond - 1;
  const std::int64_t seconds = std::clamp<std::int64_t>(time.tv_sec, -kMost, kMost);
  return seconds * kPerSecond + time.tv_nsec;
}

RuntimeError notAFile(const std::string& path) {
  return RuntimeError(err::PathFileAccess, "Cannot open \"" + path + "\": not a file");
}

// Big enough for most whole songs in one read: where the header does not
// decide a song's encoding, the whole file does, and it is at hand then.
constexpr std::size_t kReadChunk = 16 << 10;
constexpr std::size_t kWholeFileReadChunk = 64 << 10;

}  // namespace

TextStream::TextStream(int fd, std::string path) : m_fd(fd), m_path(std::move(path)), m_buffer(kReadChunk) {}

void TextStream::Close() {
  m_fd.reset();
  m_pos = m_end = 0;
}

// Refills the buffer once it has been used up; false at the end of the file.
bool TextStream::fill() {
  if (m_utf16BigEndian) return fillDecoded();
  if (!m_fd.isOpen() || m_eof) return false;
  ssize_t n;
  do {
    n = ::read(m_fd.get(), m_buffer.data(), m_buffer.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) throw errorFromErrno(errno, "Cannot read", m_path);
  m_bufferAtStart = !m_readAny;
  m_readAny = true;
  m_pos = 0;
  m_end = static_cast<std::size_t>(n);
  m_eof = n == 0;
  return n > 0;
}

// Appends the next read of the file; false at its end.
bool TextStream::readRaw(std::string& into) {
  if (!m_fd.isOpen() || m_eof) return false;
  char chunk[kReadChunk];
  ssize_t n;
  do {
    n = ::read(m_fd.get(), chunk, sizeof chunk);
  } while (n < 0 && errno == EINTR);
  if (n < 0) throw errorFromErrno(errno, "Cannot read", m_path);
  m_eof = n == 0;
  into.append(chunk, static_cast<std::size_t>(n));
  return n > 0;
}

// Reads and decodes until some text comes or the file ends.
bool TextStream::fillDecoded() {
  std::string text;
  for (bool last = false;;) {
    m_undecoded.erase(0, decodeUtf16Piece(m_undecoded, *m_utf16BigEndian, last, text));
    if (!text.empty() || last) break;
    last = !readRaw(m_undecoded);
  }
  m_buffer.assign(text.begin(), text.end());
  m_pos = 0;
  m_end = m_buffer.size();
  return m_end > 0;
}

void TextStream::DecodeUtf16(bool bigEndian) {
  m_undecoded.assign(m_buffer.data() + m_pos, m_end - m_pos);
  m_pos = m_end = 0;
  m_utf16BigEndian = bigEndian;
}

std::uint64_t TextStream::Size() const {
  struct stat status {};
  if (::fstat(m_fd.get(), &status) != 0) throw errorFromErrno(errno, "Cannot read", m_path);
  return static_cast<std::uint64_t>(status.st_size);
}

bool TextStream::AtEndOfStream() { return m_pos == m_end && !fill(); }

void TextStream::skipLineFeed() {
  if ((m_pos < m_end || fill()) && m_buffer[m_pos] == '\n') ++m_pos;
}

std::optional<std::string> TextStream::ReadLineUpTo(std::size_t maxLength) {
  if (AtEndOfStream()) throw RuntimeError(err::PastEndOfFile, "Input past end of file \"" + m_path + "\"");
  std::string line;
  if (!readLineInto(line, maxLength)) return std::nullopt;
  return line;
}

// Appends the rest of the current line to line and moves past its line
// break; false when more than maxLength bytes would come before the break
// (the stream then stands inside the line).
bool TextStream::readLineInto(std::string& line, std::size_t maxLength) {
  while (m_pos < m_end || fill()) {
    const char* begin = m_buffer.data() + m_pos;
    const char* end = m_buffer.data() + m_end;
    const char* lineBreak = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    const auto length = static_cast<std::size_t>(lineBreak - begin);
    const std::size_t room = maxLength - line.size();
    if (length > room) {
      line.append(begin, room);
      m_pos += room;
      return false;
    }
    line.append(begin, length);
    m_pos += length;
    if (lineBreak != end) {
      ++m_pos;
      if (*lineBreak == '\r') skipLineFeed();
      return true;
    }
  }
  return true;
}

std::string TextStream::ReadAll(std::size_t maxBytes) {
  // A whole file is read in large pieces: fewer calls to the system.
  if (m_buffer.size() < kWholeFileReadChunk) m_buffer.resize(kWholeFileReadChunk);
  std::string text;
  for (std::string_view block; !(block = ReadBlock()).empty();) {
    if (block.size() > maxBytes - text.size()) {
      throw RuntimeError(err::Overflow, "\"" + m_path + "\" is larger than " + std::to_string(maxBytes) +
                                            " bytes, the most that is read of it");
    }
    text += block;
  }
  return text;
}

std::string TextStream::ReadUpTo(std::size_t maxBytes) {
  std::string text;
  while (text.size() < maxBytes && (m_pos < m_end || fill())) {
    const std::size_t taken = std::min(m_end - m_pos, maxBytes - text.size());
    text.append(m_buffer.data() + m_pos, taken);
    m_pos += taken;
  }
  return text;
}

std::string_view TextStream::Peek() {
  if (m_pos == m_end) fill();
  return {m_buffer.data() + m_pos, m_end - m_pos};
}

TextStream TextStream::FromText(std::string text, std::string path) {
  TextStream stream(-1, std::move(path));
  stream.m_buffer.assign(text.begin(), text.end());
  stream.m_end = stream.m_buffer.size();
  stream.m_eof = true;
  stream.m_inMemory = true;
  return stream;
}

std::string_view TextStream::ReadBlock() {
  if (m_pos == m_end && !fill()) return {};
  const std::string_view block(m_buffer.data() + m_pos, m_end - m_pos);
  m_pos = m_end;
  return block;
}

std::string TextStream::FromStart(std::size_t maxBytes) {
  if (m_inMemory) return std::string(m_buffer.data(), std::min(m_end, maxBytes));
  // A small file came whole with the first read.
  if (m_bufferAtStart && m_end >= m_openedStamp.size) return std::string(m_buffer.data(), std::min(m_end, maxBytes));
  std::string bytes;
  char chunk[kWholeFileReadChunk];
  while (bytes.size() < maxBytes) {
    ssize_t n;
    do {
      n = ::pread(m_fd.get(), chunk, std::min(sizeof chunk, maxBytes - bytes.size()), static_cast<off_t>(bytes.size()));
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw errorFromErrno(errno, "Cannot read", m_path);
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

FileMetadata TextStream::Metadata() const { return metadataOf(m_fd.get()); }

FileStamp stampOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_size), nanosecondsOf(status.st_mtim),
          static_cast<std::uint64_t>(status.st_ino), nanosecondsOf(status.st_ctim)};
}

void refuseUnlessRegularFile(int folder, const char* relative, const std::string& path) {
  struct stat status {};
  if (::fstatat(folder, relative, &status, 0) != 0) throw fileOpenError(errno, path);
  if (!S_ISREG(status.st_mode)) throw notAFile(path);
}

TextStream openTextFileAt(int folder, const char* relative, const std::string& path) {
  // Non-blocking, so that a FIFO put in a file's place since it was looked
  // at cannot hang the open; what was opened is checked once more.
  struct stat status {};
  const int fd = ::openat(folder, relative, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw fileOpenError(errno, path);
  TextStream stream(fd, path);
  if (::fstat(fd, &status) != 0) throw errorFromErrno(errno, "Cannot open", path);
  if (!S_ISREG(status.st_mode)) throw notAFile(path);
  stream.m_openedStamp = stampOf(status);
  return stream;
}

}  // namespace melvo
