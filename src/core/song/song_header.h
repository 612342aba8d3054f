#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/text_stream.h"
#include "core/text/charsets.h"

namespace melvo {

// The most of a song's header that is read: a header line that would take
// the header past it ends the header there, so the tags below it are absent.
// Real headers take a few hundred bytes; the limit keeps a hostile file (a
// huge sparse file, an endless /proc file, millions of "#" lines) from
// costing more than about twice this in memory and a read of this size
// (twice this of a UTF-16 file, whose characters take two bytes or more).
inline constexpr std::size_t kMaxHeaderBytes = 1 << 20;

// The most of a song file that is read whole: the check, the fixes and the
// viewer read no more, and a song's encoding is decided from its first this
// many bytes. Songs take a few kilobytes.
inline constexpr std::size_t kMaxSongBytes = 4 << 20;

// The encoding of a song file whose bytes are all at hand, decided as
// SongHeader::encoding() decides it when the file is read.
SongEncoding songEncodingOf(std::string_view fileBytes);

// The tag name as it is looked up: with a leading "#". A name longer than
// 255 characters fails with error 6.
std::string songTagName(const std::string& tagName);

// Whether a header line is of the tag: its tag, the text from "#" to its
// first ":", is tagName in any letter case. The song format's own rule,
// for everything the program reads beyond the listed columns and the
// validation report, which keep the older rule of tagValue().
bool isLineOfTag(std::string_view line, std::string_view tagName);

// The header of one open song file. Lines are read only as far as the tags
// asked for need and are kept, so that several tags of a song cost one open
// and one read. Each value and each error of tagValue() is the one
// GetTagValue gives for the same file and tag, apart from the library prefix
// that GetTagValue puts in front of error descriptions. A file that starts
// with a UTF-16 byte-order mark is decoded as it is read, only as far as its
// header goes, and read as UTF-8; an 8-bit file is read as the bytes it
// holds.
class SongHeader {
 public:
  explicit SongHeader(TextStream stream);

  // The value of a tag by the older rule: the first header line that begins
  // with the tag (case-sensitive); "" when the header has none.
  std::string tagValue(const std::string& tagName);
  // The same, telling a missing line apart.
  std::optional<std::string> findTag(const std::string& tagName);
  // The value of the first header line of the tag by its whole name (see
  // isLineOfTag): the text after its first ":".
  std::optional<std::string> namedTag(std::string_view tagName);

  // The song's one encoding, decided from the file as a whole:
  //  1. the one its byte-order mark names;
  //  2. else a known one its #ENCODING line names;
  //  3. else UTF-8, when its header holds non-ASCII text that is valid
  //     UTF-8, or when all of its bytes are;
  //  4. else the one detected from all of its bytes (a guess).
  // Reads the header to its end, and the whole file (up to kMaxSongBytes)
  // where the header does not decide.
  SongEncoding encoding();
  // The encoding to show the header's values in: the song's one encoding,
  // except that a header of ASCII alone needs no look at the rest of the
  // file, as any encoding shows it alike.
  TextEncoding valueEncoding();

 private:
  bool readHeaderLine();
  void readWholeHeader();
  std::optional<SongEncoding> headerEncoding();

  TextStream m_stream;
  std::optional<TextEncoding> m_markEncoding;
  bool m_headerLooked = false;
  std::optional<SongEncoding> m_headerDecided;  // what the header alone decides
  std::optional<SongEncoding> m_decided;        // what the whole file decides
  std::string m_lines;                          // the header lines read so far, each ended by "\n"
  bool m_ended = false;                         // the header's end has been reached
};

}  // namespace melvo
