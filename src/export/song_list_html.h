#pragma once

#include <string>
#include <vector>

namespace melvo {

// The four exported values of one song list row, bytes as stored.
struct SongListHtmlRow {
  std::string artist;
  std::string title;
  std::string genre;
  std::string edition;
};

// The whole HTML song list document (UTF-8), rows in the given order. Values
// are decoded by the program's text rule and HTML-escaped.
std::string BuildSongListHtml(const std::vector<SongListHtmlRow>& rows);

}  // namespace melvo
