/*
 * Builds the preview of a song whose encoding was guessed: its non-ASCII lines with their numbers,
 * those lines rendered in a chosen encoding, and the list of encodings to offer.
 */
#include "core/check/encoding_preview.h"

#include <algorithm>

#include "core/files/file_system.h"
#include "core/song/song_header.h"
#include "core/text/text_codec.h"

namespace melvo {

EncodingPreview previewSong(const std::string& path) {
  const std::string bytes = fileSystem().ReadWholeFile(path, kMaxSongBytes);
  EncodingPreview preview{songEncodingOf(bytes), {}, 0};
  std::size_t number = 1;
  for (std::size_t start = 0; start < bytes.size(); ++number) {
    // Lines end at CR, LF or CR LF, and a CR LF counts as one break. A last line without a break
    // ends at the text's end, and a trailing break starts no empty line, since start then reaches
    // or passes the size.
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    const std::string_view line = std::string_view(bytes).substr(start, end - start);
    start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (isAscii(line)) continue;
    // Past kPreviewLines kept lines the rest are only counted: 520 such lines keep 500 and count
    // 20.
    if (preview.lines.size() == kPreviewLines) {
      ++preview.linesLeftOut;
    } else {
      preview.lines.emplace_back(number, line);
    }
  }
  return preview;
}

std::string previewText(const EncodingPreview& preview, TextEncoding encoding) {
  std::string text;
  for (const auto& [number, line] : preview.lines) {
    (text += std::to_string(number) + ": ") += decodeAs(line, encoding);
    text += '\n';
  }
  if (preview.linesLeftOut > 0) text += "... and " + std::to_string(preview.linesLeftOut) + " more lines\n";
  return text;
}

std::vector<TextEncoding> previewEncodings(TextEncoding detected) {
  std::vector<TextEncoding> encodings{detected};
  for (const TextEncoding common :
       {TextEncoding::Windows1252, TextEncoding::Iso8859_15, TextEncoding::Cp1250, TextEncoding::Cp1251,
        TextEncoding::Koi8R, TextEncoding::Cp850, TextEncoding::Cp865}) {
    // The detected encoding appears once, first, even when it is one of the common ones.
    if (common != detected) encodings.push_back(common);
  }
  return encodings;
}

}  // namespace melvo
