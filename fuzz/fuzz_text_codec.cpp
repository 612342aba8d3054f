// Text decoding: whatever the bytes, decoding gives valid UTF-8 and encoding
// it back in the detected encoding, or in any other one, gives the same
// bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/runtime_error.h"
#include "core/text/text_codec.h"
#include "fuzz_check.h"

namespace melvo::fuzz {
namespace {

// Returns false past the end of bytes, so a sequence cut off at the end of the input is refused
// without reading beyond it.
bool inRange(std::string_view bytes, std::size_t i, unsigned low, unsigned high) {
  if (i >= bytes.size()) return false;
  const auto byte = static_cast<unsigned char>(bytes[i]);
  return byte >= low && byte <= high;
}

// The length of the well-formed sequence at bytes[i] by the table of
// well-formed UTF-8 byte sequences, or 0.
std::size_t wellFormedSequenceAt(std::string_view bytes, std::size_t i) {
  struct Row {
    unsigned firstLow, firstHigh, secondLow, secondHigh;
    std::size_t length;
  };
  // Each row gives a range for the first byte, a range for the second byte, and the sequence
  // length; any bytes after the second must lie in 0x80–0xBF.
  static constexpr Row kRows[] = {
      {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  for (const Row& row : kRows) {
    // The first-byte ranges do not overlap, so the first row that holds bytes[i] decides; a bad
    // later byte returns 0 rather than trying another row.
    if (!inRange(bytes, i, row.firstLow, row.firstHigh)) continue;
    // One-byte rows have no second byte to check.
    if (row.length == 1) return 1;
    if (!inRange(bytes, i + 1, row.secondLow, row.secondHigh)) return 0;
    for (std::size_t k = 2; k < row.length; ++k) {
      if (!inRange(bytes, i + k, 0x80, 0xBF)) return 0;
    }
    return row.length;
  }
  return 0;
}

bool isWellFormedUtf8(std::string_view bytes) {
  // Walks one sequence at a time, and empty input counts as well-formed. For 0x41 0xC3 0xA9 the
  // lengths are 1 then 2, which reaches the end and gives true.
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = wellFormedSequenceAt(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::size_t codePointCount(std::string_view utf8) {
  std::size_t count = 0;
  // Counts every byte that is not of the form 10xxxxxx, so each well-formed sequence counts once:
  // 0xC3 0xA9 gives 1.
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Only two outcomes are expected: bytes that are not well-formed must be detected as Windows-1252,
// and well-formed bytes as UTF-8, with or without the mark depending on their start.
TextEncoding expectedEncoding(std::string_view bytes) {
  if (!isWellFormedUtf8(bytes)) return TextEncoding::Windows1252;
  return bytes.starts_with(kUtf8Bom) ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
}

// Text that UTF-8 can hold either fits Windows-1252, one byte per character,
// or is refused with error 5.
void checkWindows1252Encoding(std::string_view utf8) {
  try {
    const std::string bytes = encodeText(utf8, TextEncoding::Windows1252);
    expectSameNumber(static_cast<std::int64_t>(bytes.size()), static_cast<std::int64_t>(codePointCount(utf8)),
                     "bytes of the Windows-1252 encoding of \"" + escaped(utf8) + "\"");
  } catch (const RuntimeError& refused) {
    expectSameNumber(refused.number(), err::InvalidArgument, "error of the Windows-1252 encoding");
  }
}

// Every encoding gives the bytes back, with the byte-order mark it writes.
void checkEveryEncodingRoundTrips(std::string_view bytes) {
  // Tries each enumerator from 0 through Koi8U and decodes the raw input in that encoding,
  // whatever encoding was detected.
  for (int e = 0; e <= static_cast<int>(TextEncoding::Koi8U); ++e) {
    const auto encoding = static_cast<TextEncoding>(e);
    const std::string text = decodeAs(bytes, encoding);
    const std::string what = "bytes through " + encodingName(encoding);
    if (!isWellFormedUtf8(text)) fail(what + " decode to text that is not valid UTF-8");
    const std::string_view mark = encoding == TextEncoding::Utf8WithBom      ? kUtf8Bom
                                  : encoding == TextEncoding::Utf16LeWithBom ? std::string_view("\xFF\xFE")
                                  : encoding == TextEncoding::Utf16BeWithBom ? std::string_view("\xFE\xFF")
                                                                             : std::string_view();
    // The expected bytes are the input with the encoding's mark in front, unless the input already
    // starts with it. For an encoding with no mark the empty view always matches, so the input is
    // expected unchanged.
    const std::string marked = bytes.starts_with(mark) ? std::string(bytes) : std::string(mark) + std::string(bytes);
    expectSameText(encodeText(text, encoding), marked, what);
  }
}

}  // namespace
}  // namespace melvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace melvo;
  using namespace melvo::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const bool wellFormed = isWellFormedUtf8(bytes);
  // isValidUtf8 must give the same answer as the table walk for every input.
  if (isValidUtf8(bytes) != wellFormed) fail("isValidUtf8 disagrees with the table of well-formed UTF-8");

  const DecodedText decoded = decodeText(bytes);
  if (decoded.encoding != expectedEncoding(bytes)) fail("wrong encoding detected");
  if (!isWellFormedUtf8(decoded.text)) fail("decoded text is not valid UTF-8: \"" + escaped(decoded.text) + "\"");
  // Encoding the text back in the detected encoding must reproduce the input byte for byte.
  expectSameText(encodeText(decoded.text, decoded.encoding), bytes, "decoded then encoded");
  expectSameText(displayText(bytes), decoded.text, "displayText");
  if (wellFormed) checkWindows1252Encoding(decoded.text);
  checkEveryEncodingRoundTrips(bytes);
  return 0;
}
