#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/text/charsets.h"

namespace melvo {

// What the user sees of a song whose encoding was guessed before it is
// converted: its lines that hold more than ASCII, as stored.
struct EncodingPreview {
  SongEncoding decided;
  std::vector<std::pair<std::size_t, std::string>> lines;  // number (from 1) and bytes
  std::size_t linesLeftOut = 0;                            // such lines beyond kPreviewLines
};

// The most lines a preview shows.
inline constexpr std::size_t kPreviewLines = 500;

// Reads the song at path (at most kMaxSongBytes of it) for its preview;
// fails as reading it fails.
EncodingPreview previewSong(const std::string& path);

// The preview's lines decoded in encoding, each as "number: text", one a
// line.
std::string previewText(const EncodingPreview& preview, TextEncoding encoding);

// The encodings a preview offers: the detected one first, then the common
// ones of song files made on other systems.
std::vector<TextEncoding> previewEncodings(TextEncoding detected);

}  // namespace melvo
