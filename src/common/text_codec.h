#pragma once

#include <string>
#include <string_view>

namespace melvo {

// How a piece of 8-bit text was stored.
enum class TextEncoding {
  Utf8,         // valid UTF-8 without a byte-order mark
  Utf8WithBom,  // valid UTF-8 that begins with the byte-order mark EF BB BF
  Windows1252,  // anything else; every byte maps to one character
};

struct DecodedText {
  std::string text;  // UTF-8, without the byte-order mark
  TextEncoding encoding;
};

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool isValidUtf8(std::string_view bytes);

// UTF-8 when the whole text is valid UTF-8, otherwise Windows-1252 with all
// 256 byte values mapped (the five unassigned ones to the C1 control of the
// same number). Never fails; encodeText() with the returned encoding gives
// the bytes back.
DecodedText decodeText(std::string_view bytes);

// The UTF-8 text shown for stored bytes (decodeText's text).
std::string displayText(std::string_view bytes);

// The bytes of UTF-8 text in the given encoding. Fails with error 5 naming
// the first character that the encoding cannot hold.
std::string encodeText(std::string_view utf8, TextEncoding encoding);

}  // namespace melvo
