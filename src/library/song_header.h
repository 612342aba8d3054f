#pragma once

#include <cstddef>
#include <string>

#include "library/file_system.h"

namespace melvo {

// The most of a song's header that is read: a header line that would take
// the header past it ends the header there, so the tags below it are absent.
// Real headers take a few hundred bytes; the limit keeps a hostile file (a
// huge sparse file, an endless /proc file, millions of "#" lines) from
// costing more than about twice this in memory and a read of this size.
inline constexpr std::size_t kMaxHeaderBytes = 1 << 20;

// The tag name as it is looked up: with a leading "#". A name longer than
// 255 characters fails with error 6.
std::string songTagName(const std::string& tagName);

// The header of one open song file. Lines are read only as far as the tags
// asked for need and are kept, so that several tags of a song cost one open
// and one read. Each value and each error is the one GetTagValue gives for
// the same file and tag, apart from the library prefix that GetTagValue puts
// in front of error descriptions.
class SongHeader {
 public:
  explicit SongHeader(TextStream stream);

  std::string tagValue(const std::string& tagName);

 private:
  bool readHeaderLine();

  TextStream m_stream;
  std::string m_lines;   // the header lines read so far, each ended by "\n"
  bool m_ended = false;  // the header's end has been reached
};

}  // namespace melvo
