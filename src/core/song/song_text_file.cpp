/*
 * Reads and writes song files for the viewer. Loading checks a file against size, line-length and
 * line-count limits and decodes it in the encoding that songEncodingOf picks. It then turns every
 * line break into "\n" and records the encoding and the most common break in a SongTextFormat.
 * Saving runs the other way: encodeSongText restores the breaks, encodes the text and refuses
 * bytes that would not decode back to the same text. SaveSongFile then copies the file to a
 * time-stamped backup before overwriting it, and removes that backup only when a failed write left
 * the file as it was.
 */
#include "core/song/song_text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "core/song/song_header.h"

namespace melvo {
namespace {

// A CR LF is counted once and its LF is skipped, so it is not also counted as a lone LF.
LineEnding mostCommonLineEnding(std::string_view bytes) {
  std::size_t crlf = 0, lf = 0, cr = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++crlf;
        ++i;
      } else {
        ++cr;
      }
    } else if (bytes[i] == '\n') {
      ++lf;
    }
  }
  // CR LF wins ties, and LF wins a tie with CR: 3 LF, 3 CR and 1 CR LF give Lf, while 2 of each
  // give CrLf.
  if (lf > crlf && lf >= cr) return LineEnding::Lf;
  if (cr > crlf && cr > lf) return LineEnding::Cr;
  return LineEnding::CrLf;
}

// A CR LF and a lone CR each become one "\n"; an LF on its own is kept.
std::string withNewlines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// CrLf, and any value outside the three named ones, give "\r\n".
std::string_view lineBreak(LineEnding ending) {
  switch (ending) {
    case LineEnding::Lf:
      return "\n";
    case LineEnding::Cr:
      return "\r";
    case LineEnding::CrLf:
      break;
  }
  return "\r\n";
}

// A save that failed and left the song as it was leaves no backup behind.
// One that changed it (a file overwritten in place) keeps the backup, the
// only copy of the text before.
void discardBackupOfUnchangedSong(const std::string& path, const std::string& backup) {
  try {
    const FileSystem& files = fileSystem();
    // The backup is kept unless the file and the backup read back equal, which is the case when
    // the write left the song untouched.
    if (files.ReadWholeFile(path, kMaxViewerFileBytes) != files.ReadWholeFile(backup, kMaxViewerFileBytes)) return;
  } catch (const RuntimeError&) {
    return;  // the save's own error is the one the caller reports
  }
  try {
    fileSystem().DeleteFile(backup);
  } catch (const RuntimeError&) {
    // A backup that cannot be removed is only one file too many.
  }
}

// The backup's name must fit the file system; checked before anything is
// written.
void checkBackupNameFits(const std::string& songPath, const std::string& backup) {
  const FileSystem& files = fileSystem();
  const std::size_t length = files.GetFileName(backup).size();
  // The limit is taken from the folder the backup goes in, and only the name is measured, not the
  // whole path.
  const std::size_t limit = files.MaxNameLength(files.GetParentFolderName(backup));
  if (length <= limit) return;
  throw RuntimeError(err::PathFileAccess, "\"" + songPath + "\" cannot be saved: the name of its backup would be " +
                                              std::to_string(length) + " bytes long, and the file system allows " +
                                              std::to_string(limit));
}

RuntimeError tooLarge(const std::string& path, const std::string& what, std::size_t limit,
                      const std::string& unit = "bytes") {
  return RuntimeError(err::Overflow, "\"" + path + "\" " + what + "; the viewer opens no more than " +
                                         std::to_string(limit) + " " + unit);
}

// Bytes that would open as other text than was saved are never written: an
// edit of the #ENCODING line, or one that makes an 8-bit header valid UTF-8,
// changes how the whole file is read, and bytes that stood apart may join
// into a character once the text between them is gone.
void refuseUnlessReadBackAsIs(std::string_view text, std::string_view bytes, TextEncoding encoding) {
  // The bytes are decoded just as a later load would decode them, encoding detection included, so
  // any difference found here would show when the file is reopened.
  const SongText readBack = decodeSongText(bytes);
  if (readBack.text == text) return;
  if (readBack.format.encoding != encoding) {
    throw RuntimeError(err::InvalidArgument, "Saved as " + encodingName(encoding) +
                                                 ", the text would be read back as " +
                                                 encodingName(readBack.format.encoding) + " and so differ from it");
  }
  throw RuntimeError(err::InvalidArgument, "Saved, the text would read back differently: bytes that " +
                                               encodingName(encoding) +
                                               " cannot decode would join into other characters");
}

}  // namespace

std::size_t longestLine(std::string_view bytes) {
  std::size_t longest = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    // Each CR and each LF ends a line, so a CR LF leaves an empty line between its two bytes,
    // which cannot raise the maximum. "ab\r\ncde" gives lines of 2, 0 and 3 bytes, so the result
    // is 3.
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

SongText decodeSongText(std::string_view bytes) {
  const TextEncoding encoding = songEncodingOf(bytes).encoding;
  const std::string text = decodeAs(bytes, encoding);
  // The line ending is counted in the decoded text, and the raw bytes are kept so that a save
  // without edits can write them back unchanged.
  return {withNewlines(text), {encoding, mostCommonLineEnding(text)}, std::string(bytes)};
}

std::string encodeSongText(std::string_view text, const SongTextFormat& format) {
  const std::string_view newline = lineBreak(format.lineEnding);
  std::string withBreaks;
  // Reserves about one extra byte for every 16 characters, for "\n" growing into "\r\n".
  withBreaks.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') {
      withBreaks += newline;
    } else {
      withBreaks += c;
    }
  }
  std::string bytes = encodeText(withBreaks, format.encoding);
  // The check runs on the exact bytes that will be written, and it throws before anything reaches
  // the disk.
  refuseUnlessReadBackAsIs(text, bytes, format.encoding);
  return bytes;
}

SongText LoadSongTextFile(const std::string& path) {
  TextStream stream = fileSystem().OpenTextFile(path);
  const std::uint64_t size = stream.Size();
  // The size is checked on the stream before reading, so an oversized file is never loaded.
  if (size > kMaxViewerFileBytes)
    throw tooLarge(path, "is " + std::to_string(size) + " bytes long", kMaxViewerFileBytes);
  const std::string bytes = stream.ReadAll(kMaxViewerFileBytes);
  // Line length is measured on the raw bytes, before decoding.
  if (const std::size_t line = longestLine(bytes); line > kMaxViewerLineBytes) {
    throw tooLarge(path, "has a line of " + std::to_string(line) + " bytes", kMaxViewerLineBytes);
  }
  SongText song = decodeSongText(bytes);
  // Lines are counted as breaks plus one, so an empty file has one line and a text ending in "\n"
  // counts the empty line after it.
  if (const auto lines = static_cast<std::size_t>(std::count(song.text.begin(), song.text.end(), '\n')) + 1;
      lines > kMaxViewerLines) {
    throw tooLarge(path, "has " + std::to_string(lines) + " lines", kMaxViewerLines, "lines");
  }
  return song;
}

std::tm localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct rather than a shared one.
  localtime_r(&now, &local);
  return local;
}

std::string backupPathFor(const std::string& songPath, const std::tm& localTime,
                          const std::function<bool(const std::string&)>& taken) {
  char stamp[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets. The stamp is 14 digits with the
  // year first, so backups sort by time.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", localTime.tm_year + 1900, localTime.tm_mon + 1,
                localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
  const std::string base = songPath + "." + stamp;
  std::string candidate = base;
  // The first candidate has no suffix; when it is taken the loop tries -2, then -3, and so on
  // until taken says no.
  for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

std::string SaveSongTextFile(const std::string& path, std::string_view text, const SongTextFormat& format,
                             const std::tm& localTime) {
  // Encoding happens before SaveSongFile is called, so an encoding error leaves the file unchanged
  // and makes no backup.
  return SaveSongFile(path, encodeSongText(text, format), localTime);
}

std::string SaveSongFile(const std::string& path, std::string_view bytes, const std::tm& localTime) {
  const std::string backup =
      backupPathFor(path, localTime, [](const std::string& candidate) { return fileSystem().PathExists(candidate); });
  // The name is checked before the copy, so a name that is too long for the file system throws
  // before anything is written.
  checkBackupNameFits(path, backup);
  // The copy is made before the write, so the backup holds the text as it was before this save.
  fileSystem().CopyFile(path, backup, false);
  try {
    fileSystem().WriteWholeFile(path, bytes);
  } catch (...) {
    discardBackupOfUnchangedSong(path, backup);
    throw;
  }
  return backup;
}

}  // namespace melvo
