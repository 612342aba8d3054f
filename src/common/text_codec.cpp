/*
 * Detects and converts the two 8-bit encodings that text is stored in. Bytes that validate as
 * UTF-8 are kept, minus a leading BOM; anything else is read as Windows-1252, one byte per
 * character. utf8SequenceAt is the single UTF-8 decoder, used both to validate and to walk text
 * that has already been checked, and kHighControls serves both directions of the Windows-1252
 * mapping.
 */
#include "common/text_codec.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "common/runtime_error.h"

namespace melvo {
namespace {

// Windows-1252 characters for the bytes 0x80 to 0x9F; the five unassigned
// bytes map to the C1 control of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t windows1252ToCodePoint(unsigned char byte) {
  // Only bytes 0x80 to 0x9F use the table; every other byte is its own code point.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// The byte for a code point, or -1 when Windows-1252 has none.
int codePointToWindows1252(char32_t cp) {
  // Code points 0x80 to 0x9F fall through to the table, so one of them is accepted only where the
  // table maps a byte to that same control.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    // Entry i stands for byte 0x80 + i.
    if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

void appendUtf8(std::string& out, char32_t cp) {
  // The code point's range picks 1 to 4 bytes; U+00E9 is below 0x800 and gives 0xC3 0xA9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at bytes[i], or 0 when it is
// malformed (truncated, overlong, a surrogate or above U+10FFFF). The code
// point is stored in cp.
std::size_t utf8SequenceAt(std::string_view bytes, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t length = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    // The lead byte sets the length, the payload bits and the smallest value that length may
    // carry, which is what rejects overlong forms.
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // This is checked before any continuation byte is read, so nothing past the end is touched.
  if (i + length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // For example, C0 80 decodes to 0, which is below min 0x80, so this overlong form is rejected.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

std::string codePointName(char32_t cp) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  std::string shown;
  // Controls (below 0x20, 0x7F and 0x80 to 0x9F) are named by code only; other characters also
  // appear as themselves.
  if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
    appendUtf8(shown, cp);
    return "\"" + shown + "\" (" + code + ")";
  }
  return code;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = utf8SequenceAt(bytes, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

DecodedText decodeText(std::string_view bytes) {
  if (isValidUtf8(bytes)) {
    if (bytes.starts_with(kUtf8Bom)) {
      return {std::string(bytes.substr(kUtf8Bom.size())), TextEncoding::Utf8WithBom};
    }
    return {std::string(bytes), TextEncoding::Utf8};
  }
  std::string text;
  // Only bytes of 0x80 and above grow, to 2 or 3 bytes in UTF-8, so the reserve adds a quarter.
  text.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) appendUtf8(text, windows1252ToCodePoint(static_cast<unsigned char>(c)));
  return {std::move(text), TextEncoding::Windows1252};
}

std::string displayText(std::string_view bytes) {
  // Most stored values are plain ASCII; they need no copy through the decoder.
  for (const char c : bytes) {
    // A single high byte sends the whole text through decodeText, which decodes it all as UTF-8 or
    // all as Windows-1252.
    if (static_cast<unsigned char>(c) >= 0x80) return decodeText(bytes).text;
  }
  return std::string(bytes);
}

std::string encodeText(std::string_view utf8, TextEncoding encoding) {
  if (!isValidUtf8(utf8)) throw RuntimeError(err::InvalidArgument, "The text is not valid UTF-8");
  if (encoding == TextEncoding::Utf8) return std::string(utf8);
  if (encoding == TextEncoding::Utf8WithBom) return std::string(kUtf8Bom) + std::string(utf8);

  std::string out;
  out.reserve(utf8.size());
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    // The input passed isValidUtf8 above, so every step returns a length of at least 1 and the
    // loop advances.
    i += utf8SequenceAt(utf8, i, cp);
    const int byte = codePointToWindows1252(cp);
    // The first character without a byte stops the encoding with error 5, and no partial output is
    // returned.
    if (byte < 0) {
      throw RuntimeError(err::InvalidArgument,
                         "The character " + codePointName(cp) + " cannot be stored in Windows-1252 text");
    }
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace melvo
