#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "core/text/text_codec.h"

namespace melvo {

// The largest song file the viewer opens (a larger one is refused before it
// is read) and the longest line it opens a file with. Songs take a few
// kilobytes in lines of a few dozen bytes; within these limits a file opens
// in well under a second and every keystroke stays quick, while the editor
// needs seconds for each keystroke in a line of megabytes.
inline constexpr std::size_t kMaxViewerFileBytes = 4 << 20;
inline constexpr std::size_t kMaxViewerLineBytes = 16 << 10;

// The bytes of the longest line (CR, LF or CR LF ends a line).
std::size_t longestLine(std::string_view bytes);
// The most lines the viewer opens a file with: the editor spends microseconds
// and hundreds of bytes on each line, so a file of nothing but line breaks
// within the size limit would take seconds and gigabytes. Songs have a few
// thousand lines at the most.
inline constexpr std::size_t kMaxViewerLines = 100'000;

enum class LineEnding { CrLf, Lf, Cr };

// How a song file was stored, so that saving writes it back the same way.
struct SongTextFormat {
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnding lineEnding = LineEnding::CrLf;
};

// A song file's text for editing: UTF-8 with "\n" line breaks, and the
// bytes it was decoded from, which a save without edits writes back.
struct SongText {
  std::string text;
  SongTextFormat format;
  std::string bytes;
};

// Decodes a song file's bytes in the song's one encoding (the one the list
// and the report use too, see songEncodingOf); every line break (CR LF, LF,
// lone CR) becomes "\n" and the most common one is remembered (CR LF when
// there is none or on a tie).
SongText decodeSongText(std::string_view bytes);

// The bytes to store for edited text: "\n" becomes the remembered line
// ending, then the text is encoded; text the encoding cannot hold fails with
// error 5 naming the first such character, and so does text whose bytes
// would open as other text (error 5 naming why).
std::string encodeSongText(std::string_view text, const SongTextFormat& format);

// Reads a song file for the viewer. A file larger than kMaxViewerFileBytes
// is refused before it is read, one with a line longer than
// kMaxViewerLineBytes or more than kMaxViewerLines lines after (error 6,
// naming the file, the size or count and the limit).
SongText LoadSongTextFile(const std::string& path);

// The local time now, which names the backups of saves.
std::tm localTimeNow();

// The backup name for a save at localTime: path + "." + "yyyymmddhhmmss",
// with "-2", "-3", ... added when that name is taken, so no backup is ever
// overwritten.
std::string backupPathFor(const std::string& songPath, const std::tm& localTime,
                          const std::function<bool(const std::string&)>& taken);

// Saves bytes over the song file: copies the file on disk to its backup,
// then replaces the file atomically. A failed save that left the song
// unchanged removes its backup again. Returns the backup's path.
std::string SaveSongFile(const std::string& path, std::string_view bytes, const std::tm& localTime);

// Saves edited text: encodes it first (nothing is touched when that fails),
// then saves the bytes as SaveSongFile does.
std::string SaveSongTextFile(const std::string& path, std::string_view text, const SongTextFormat& format,
                             const std::tm& localTime);

}  // namespace melvo
