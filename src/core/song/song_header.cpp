#include "core/song/song_header.h"

#include <utility>

#include "core/base/ascii.h"
#include "core/base/runtime_error.h"
#include "core/text/encoding_detection.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

// Tag names and colon positions are held in 8-bit quantities.
constexpr std::size_t kLimit = 255;

}  // namespace

std::string songTagName(const std::string& tagName) {
  std::string name = tagName.starts_with('#') ? tagName : "#" + tagName;
  if (name.size() > kLimit) {
    throw RuntimeError(err::Overflow,
                       "Overflow: the tag name is " + std::to_string(name.size()) + " characters long, more than 255");
  }
  return name;
}

bool isLineOfTag(std::string_view line, std::string_view tagName) {
  const std::size_t colon = line.find(':');
  if (colon != tagName.size()) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    if (asciiLower(line[i]) != asciiLower(tagName[i])) return false;
  }
  return true;
}

SongEncoding songEncodingOf(std::string_view fileBytes) {
  return SongHeader(TextStream::FromText(std::string(fileBytes.substr(0, kMaxSongBytes)), {})).encoding();
}

SongHeader::SongHeader(TextStream stream) : m_stream(std::move(stream)) {
  m_markEncoding = byteOrderMarkEncoding(m_stream.Peek());
  if (!m_markEncoding || !isUtf16(*m_markEncoding)) return;
  m_stream.ReadUpTo(2);  // the byte-order mark
  m_stream.DecodeUtf16(*m_markEncoding == TextEncoding::Utf16BeWithBom);
}

// Reads the next line while the header goes on. A line that is empty or does
// not begin with "#" ends the header, and so do the end of the file and a
// line that would take the header past kMaxHeaderBytes.
bool SongHeader::readHeaderLine() {
  if (m_ended) return false;
  if (!m_stream.AtEndOfStream()) {
    // The first line may begin with a byte-order mark, which is no part of it.
    const std::size_t mark = m_lines.empty() ? kUtf8Bom.size() : 0;
    std::optional<std::string> line = m_stream.ReadLineUpTo(kMaxHeaderBytes - m_lines.size() + mark);
    if (line && mark > 0 && line->starts_with(kUtf8Bom)) line->erase(0, kUtf8Bom.size());
    if (line && line->starts_with('#') && m_lines.size() + line->size() < kMaxHeaderBytes) {
      m_lines += *line;
      m_lines += '\n';
      return true;
    }
  }
  m_ended = true;
  return false;
}

void SongHeader::readWholeHeader() {
  while (readHeaderLine()) {
  }
}

std::string SongHeader::tagValue(const std::string& tagName) { return findTag(tagName).value_or(""); }

std::optional<std::string> SongHeader::findTag(const std::string& tagName) {
  const std::string tag = songTagName(tagName);
  for (std::size_t start = 0; start < m_lines.size() || readHeaderLine();) {
    const std::size_t end = m_lines.find('\n', start);
    const std::string_view line(m_lines.data() + start, end - start);
    start = end + 1;
    if (!line.starts_with(tag)) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::string(line);
    if (colon + 1 > kLimit) {
      throw RuntimeError(err::Overflow, "Overflow: the first \":\" of the " + tag + " line of \"" + m_stream.path() +
                                            "\" stands after position 255");
    }
    return std::string(line.substr(colon + 1));
  }
  return std::nullopt;
}

std::optional<std::string> SongHeader::namedTag(std::string_view tagName) {
  for (std::size_t start = 0; start < m_lines.size() || readHeaderLine();) {
    const std::size_t end = m_lines.find('\n', start);
    const std::string_view line(m_lines.data() + start, end - start);
    start = end + 1;
    if (isLineOfTag(line, tagName)) return std::string(line.substr(tagName.size() + 1));
  }
  return std::nullopt;
}

// What the header alone decides: a byte-order mark, an #ENCODING line, or
// non-ASCII text that is valid UTF-8.
std::optional<SongEncoding> SongHeader::headerEncoding() {
  if (m_headerLooked) return m_headerDecided;
  m_headerLooked = true;
  if (m_markEncoding) return m_headerDecided = SongEncoding{*m_markEncoding, EncodingOrigin::ByteOrderMark};
  readWholeHeader();
  if (const std::optional<std::string> named = namedTag("#ENCODING")) {
    if (const std::optional<TextEncoding> encoding = encodingNamed(*named)) {
      return m_headerDecided = SongEncoding{*encoding, EncodingOrigin::Tag};
    }
  }
  if (!isAscii(m_lines) && isValidUtf8(m_lines))
    return m_headerDecided = SongEncoding{TextEncoding::Utf8, EncodingOrigin::Utf8};
  return std::nullopt;
}

SongEncoding SongHeader::encoding() {
  if (const std::optional<SongEncoding> decided = headerEncoding()) return *decided;
  if (!m_decided) m_decided = contentEncoding(m_stream.FromStart(kMaxSongBytes));
  return *m_decided;
}

TextEncoding SongHeader::valueEncoding() {
  if (const std::optional<SongEncoding> decided = headerEncoding()) return decided->encoding;
  return isAscii(m_lines) ? TextEncoding::Utf8 : encoding().encoding;
}

}  // namespace melvo
