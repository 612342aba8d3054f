#pragma once

#include <optional>
#include <string>

#include "core/song/song_fields.h"
#include "core/song/song_header.h"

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

// What the song list shows of a song file, read from its open stream: the
// listed tags (the song list's own four by GetTagValue's rule, the others
// by their whole name), the song's encoding and its stamp.
SeenSong readListedSong(TextStream stream);

// The header of a song file, opened, or nothing when no file is there.
// Failures carry no prefix.
std::optional<SongHeader> openSongHeader(const std::string& songFile);

// Whether a file (not a folder) called mediaName lies in the song file's
// folder. A name containing "\" or "/", and an empty name, never count.
bool MediaFileExists(const std::string& songFile, const std::string& mediaName);

}  // namespace melvo
