#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/text/charsets.h"

namespace melvo {

// The four exported values of one song list row, bytes as stored, and the
// encoding of the song file they come from, if it is known.
struct SongListHtmlRow {
  std::string artist;
  std::string title;
  std::string genre;
  std::string edition;
  std::optional<TextEncoding> encoding{};
};

// The whole HTML song list document (UTF-8), rows in the given order. Values
// are decoded in their song's encoding (by the program's text rule where
// it is not known) and HTML-escaped.
std::string BuildSongListHtml(const std::vector<SongListHtmlRow>& rows);

}  // namespace melvo
