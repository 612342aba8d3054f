#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "common/text_codec.h"
#include "library/file_system.h"

namespace melvo {

// The most of a song's header that is read: a header line that would take
// the header past it ends the header there, so the tags below it are absent.
// Real headers take a few hundred bytes; the limit keeps a hostile file (a
// huge sparse file, an endless /proc file, millions of "#" lines) from
// costing more than about twice this in memory and a read of this size
// (twice this of a UTF-16 file, whose characters take two bytes or more).
inline constexpr std::size_t kMaxHeaderBytes = 1 << 20;

// The encoding of a song file whose bytes are all at hand, decided as
// SongHeader::encoding() decides it when the file is read.
TextEncoding songEncoding(std::string_view fileBytes);

// The tag name as it is looked up: with a leading "#". A name longer than
// 255 characters fails with error 6.
std::string songTagName(const std::string& tagName);

// The header of one open song file. Lines are read only as far as the tags
// asked for need and are kept, so that several tags of a song cost one open
// and one read. Each value and each error is the one GetTagValue gives for
// the same file and tag, apart from the library prefix that GetTagValue puts
// in front of error descriptions. A file that starts with a UTF-16
// byte-order mark is decoded as it is read, only as far as its header goes,
// and read as UTF-8; an 8-bit file is read as the bytes it holds.
class SongHeader {
 public:
  explicit SongHeader(TextStream stream);

  // The value of a tag, "" when the header has no line of it.
  std::string tagValue(const std::string& tagName);
  // The same, telling a missing line apart.
  std::optional<std::string> findTag(const std::string& tagName);

  // The song's one encoding: the one its byte-order mark names, else a
  // known one its #ENCODING tag names, else UTF-8 when its header is valid
  // UTF-8 and Windows-1252 otherwise. Nothing for a file without a header
  // (a text that is no song): its text alone decides. Reads the header to
  // its end.
  std::optional<TextEncoding> encoding();

 private:
  bool readHeaderLine();

  TextStream m_stream;
  std::optional<TextEncoding> m_markEncoding;
  std::string m_lines;   // the header lines read so far, each ended by "\n"
  bool m_ended = false;  // the header's end has been reached
};

}  // namespace melvo
