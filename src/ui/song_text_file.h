#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "common/text_codec.h"

namespace melvo {

enum class LineEnding { CrLf, Lf, Cr };

// How a song file was stored, so that saving writes it back the same way.
struct SongTextFormat {
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnding lineEnding = LineEnding::CrLf;
};

// A song file's text for editing: UTF-8 with "\n" line breaks.
struct SongText {
  std::string text;
  SongTextFormat format;
};

// Decodes stored bytes by the program's text rule; every line break (CR LF,
// LF, lone CR) becomes "\n" and the most common one is remembered (CR LF
// when there is none or on a tie).
SongText decodeSongText(std::string_view bytes);

// The bytes to store for edited text: "\n" becomes the remembered line
// ending, then the text is encoded; text the encoding cannot hold fails with
// error 5 naming the first such character.
std::string encodeSongText(std::string_view text, const SongTextFormat& format);

SongText LoadSongTextFile(const std::string& path);

// The backup name for a save at localTime: path + "." + "yyyymmddhhmmss",
// with "-2", "-3", ... added when that name is taken, so no backup is ever
// overwritten.
std::string backupPathFor(const std::string& songPath, const std::tm& localTime,
                          const std::function<bool(const std::string&)>& taken);

// Saves edited text over the song file: encodes it first (nothing is touched
// when that fails), copies the file on disk to its backup, then replaces the
// file atomically. A failed save that left the song unchanged removes its
// backup again. Returns the backup's path.
std::string SaveSongTextFile(const std::string& path, std::string_view text, const SongTextFormat& format,
                             const std::tm& localTime);

}  // namespace melvo
