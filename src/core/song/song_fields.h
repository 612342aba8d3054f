#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "core/files/text_stream.h"
#include "core/text/charsets.h"

namespace melvo {

// The tags the song list shows, for sub-items 2 to 10. The first four, the
// song list's own columns, are read by GetTagValue's rule; the others by
// their whole name, as the song format defines tags.
inline constexpr std::array<const char*, 9> kListedTags = {"#ARTIST", "#TITLE", "#GENRE",   "#EDITION", "#LANGUAGE",
                                                           "#YEAR",   "#BPM",   "#CREATOR", "#VERSION"};
inline constexpr std::size_t kOlderRuleTags = 4;

// A song as a scan read it.
struct SeenSong {
  std::array<std::string, kListedTags.size()> values;
  std::optional<TextEncoding> encoding;
  FileStamp stamp;
};

}  // namespace melvo
