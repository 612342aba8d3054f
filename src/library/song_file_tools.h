#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/charsets.h"
#include "library/song_header.h"

namespace melvo {

inline constexpr const char* kLibraryErrorPrefix = "Error from Functions.BuildFileList ";

// The value of one header tag of a song file: the text after the first ":"
// of the first header line that begins with the tag (case-sensitive), or the
// whole line when it has no ":". Empty when the file does not exist, when
// the header has no such line, or when the file ends inside the header. A
// name without a leading "#" gets one. A UTF-8 byte-order mark at the very
// start of the file is skipped. Failures carry kLibraryErrorPrefix in front
// of their description (error 6 for a name longer than 255 characters or a
// first ":" after position 255).
std::string GetTagValue(const std::string& songFile, const std::string& tagName);

// The values of several tags of one song file, in the order asked, read
// through one opening of the file (each value and each error is the one
// GetTagValue gives for that tag), and the song's encoding when asked for.
struct SongTags {
  std::vector<std::string> values;
  std::optional<TextEncoding> encoding;  // nothing for a file without a header
};
SongTags ReadSongTags(const std::string& songFile, const std::vector<std::string>& tagNames, bool withEncoding);

// The header of a song file, opened, or nothing when no file is there.
// Failures carry no prefix.
std::optional<SongHeader> openSongHeader(const std::string& songFile);

// Whether a file (not a folder) called mediaName lies in the song file's
// folder. A name containing "\" or "/", and an empty name, never count.
bool MediaFileExists(const std::string& songFile, const std::string& mediaName);

}  // namespace melvo
