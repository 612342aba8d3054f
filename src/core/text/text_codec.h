#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/charsets.h"

namespace melvo {

struct DecodedText {
  std::string text;  // UTF-8, without the byte-order mark
  TextEncoding encoding;
};

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The characters that stand for bytes an encoding cannot decode: byte b is
// shown as U+10FE00 + b (a private-use character, drawn as a box) and
// encoded back as b, so that such bytes are seen and never lost.
inline constexpr char32_t kRawByteBase = 0x10FE00;

bool isValidUtf8(std::string_view bytes);
bool isAscii(std::string_view bytes);

// The encoding a byte-order mark at the start of bytes names: UTF-8, UTF-16
// little- or big-endian.
std::optional<TextEncoding> byteOrderMarkEncoding(std::string_view bytes);

// The rule for text that names no encoding: UTF-8 when the whole text is
// valid UTF-8 (Utf8WithBom when it starts with the mark), otherwise
// Windows-1252, in which every byte is a character.
TextEncoding utf8OrWindows1252(std::string_view bytes);

// The UTF-8 text of bytes stored in encoding; a byte-order mark the
// encoding names is skipped. Never fails; encodeText() with the same
// encoding gives the bytes back.
std::string decodeAs(std::string_view bytes, TextEncoding encoding);

// Decodes the UTF-16 in bytes (without its byte-order mark) onto the end of
// text, as far as it stands complete: unless this is the last piece, an odd
// byte or a first half of a surrogate pair at the end waits for the next
// piece. Returns how many bytes it decoded.
std::size_t decodeUtf16Piece(std::string_view bytes, bool bigEndian, bool last, std::string& text);

// Text alone, decoded by the rule (utf8OrWindows1252).
DecodedText decodeText(std::string_view bytes);

// The UTF-8 text shown for stored bytes: by the rule, or in the encoding of
// the file they come from.
std::string displayText(std::string_view bytes);
std::string displayText(std::string_view bytes, TextEncoding encoding);

// The bytes of UTF-8 text in the given encoding, with its byte-order mark
// where the encoding has one. Fails with error 5 naming the first
// character that the encoding cannot hold.
std::string encodeText(std::string_view utf8, TextEncoding encoding);

}  // namespace melvo
