#include "core/text/text_codec.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "core/base/runtime_error.h"

namespace melvo {
namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

void appendUtf8(std::string& out, char32_t cp) {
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

// How many bytes at the start are ASCII; songs are mostly ASCII, which is
// passed eight bytes at a time.
std::size_t asciiPrefixLength(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (std::uint64_t word = 0; i + sizeof word <= bytes.size(); i += sizeof word) {
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

void appendRawByte(std::string& out, char byte) { appendUtf8(out, kRawByteBase + static_cast<unsigned char>(byte)); }

bool isRawByteCharacter(char32_t cp) { return cp >= kRawByteBase && cp <= kRawByteBase + 0xFF; }

// A character that stands for a byte, met in the text itself, is kept as
// the bytes it was stored in, so that encoding gives them back.
void appendDecoded(std::string& out, char32_t cp, std::string_view stored) {
  if (!isRawByteCharacter(cp)) {
    appendUtf8(out, cp);
    return;
  }
  for (const char byte : stored) appendRawByte(out, byte);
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
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

std::string codePointName(char32_t cp) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  std::string shown;
  if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
    appendUtf8(shown, cp);
    return "\"" + shown + "\" (" + code + ")";
  }
  return code;
}

// Valid sequences as they are; a byte of a malformed one stands for itself.
std::string decodeUtf8(std::string_view bytes) {
  // The characters that stand for bytes begin F4 8F in UTF-8.
  if (isValidUtf8(bytes) && bytes.find("\xF4\x8F") == std::string_view::npos) return std::string(bytes);
  std::string text;
  char32_t cp = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = utf8SequenceAt(bytes, i, cp);
    if (length == 0) {
      appendRawByte(text, bytes[i++]);
    } else {
      appendDecoded(text, cp, bytes.substr(i, length));
      i += length;
    }
  }
  return text;
}

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
  std::string text;
  decodeUtf16Piece(bytes, bigEndian, true, text);
  return text;
}

std::string decodeBytes(std::string_view bytes, TextEncoding encoding) {
  const std::array<char32_t, 256>& table = byteTable(encoding);
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const char32_t cp = table[static_cast<unsigned char>(c)];
    if (cp == kNoCharacter) {
      appendRawByte(text, c);
    } else {
      appendUtf8(text, cp);
    }
  }
  return text;
}

// The byte of each character of an 8-bit table, made once per table.
const std::unordered_map<char32_t, char>& reverseTable(TextEncoding encoding) {
  static std::mutex guard;
  static std::map<TextEncoding, std::unordered_map<char32_t, char>> tables;
  const std::lock_guard lock(guard);
  auto found = tables.find(encoding);
  if (found != tables.end()) return found->second;
  std::unordered_map<char32_t, char> bytes;
  const std::array<char32_t, 256>& table = byteTable(encoding);
  for (int byte = 255; byte >= 0; --byte) {
    if (table[static_cast<std::size_t>(byte)] != kNoCharacter)
      bytes[table[static_cast<std::size_t>(byte)]] = static_cast<char>(byte);
  }
  return tables.emplace(encoding, std::move(bytes)).first->second;
}

void appendUtf16(std::string& out, char32_t cp, bool bigEndian) {
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    unit(0xD800 + ((cp - 0x10000) >> 10));
    unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
  }
}

}  // namespace

bool isAscii(std::string_view bytes) { return asciiPrefixLength(bytes) == bytes.size(); }

bool isValidUtf8(std::string_view bytes) {
  char32_t cp = 0;
  for (std::size_t i = asciiPrefixLength(bytes); i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      i += asciiPrefixLength(bytes.substr(i));
      continue;
    }
    const std::size_t length = utf8SequenceAt(bytes, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::size_t decodeUtf16Piece(std::string_view bytes, bool bigEndian, bool last, std::string& text) {
  const auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  const auto isHigh = [](char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const auto isLow = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t unit = unitAt(i);
    const bool pairs = isHigh(unit) && i + 3 < bytes.size() && isLow(unitAt(i + 2));
    if (isHigh(unit) && i + 3 >= bytes.size() && !last) return i;  // its partner may come with the next piece
    if (pairs) {
      appendDecoded(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00), bytes.substr(i, 4));
      i += 2;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      appendRawByte(text, bytes[i]);
      appendRawByte(text, bytes[i + 1]);
    } else {
      appendUtf8(text, unit);
    }
  }
  if (i < bytes.size() && last) appendRawByte(text, bytes[i++]);
  return i;
}

std::optional<TextEncoding> byteOrderMarkEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return TextEncoding::Utf8WithBom;
  if (bytes.starts_with(kUtf16LeBom)) return TextEncoding::Utf16LeWithBom;
  if (bytes.starts_with(kUtf16BeBom)) return TextEncoding::Utf16BeWithBom;
  return std::nullopt;
}

TextEncoding utf8OrWindows1252(std::string_view bytes) {
  if (!isValidUtf8(bytes)) return TextEncoding::Windows1252;
  return bytes.starts_with(kUtf8Bom) ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
}

std::string decodeAs(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return decodeUtf8(bytes);
    case TextEncoding::Utf8WithBom:
      return decodeUtf8(bytes.starts_with(kUtf8Bom) ? bytes.substr(kUtf8Bom.size()) : bytes);
    case TextEncoding::Utf16LeWithBom:
      return decodeUtf16(bytes.starts_with(kUtf16LeBom) ? bytes.substr(2) : bytes, false);
    case TextEncoding::Utf16BeWithBom:
      return decodeUtf16(bytes.starts_with(kUtf16BeBom) ? bytes.substr(2) : bytes, true);
    default:
      return decodeBytes(bytes, encoding);
  }
}

DecodedText decodeText(std::string_view bytes) {
  const TextEncoding encoding = utf8OrWindows1252(bytes);
  return {decodeAs(bytes, encoding), encoding};
}

std::string displayText(std::string_view bytes) {
  // Most stored values are plain ASCII; they need no copy through the decoder.
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return decodeText(bytes).text;
  }
  return std::string(bytes);
}

std::string displayText(std::string_view bytes, TextEncoding encoding) {
  // Values of UTF-16 songs are read from their decoded text, which is UTF-8
  // already; decoding it again would show each byte of a character that
  // stands for a byte as a byte of its own.
  if (isUtf16(encoding)) return isValidUtf8(bytes) ? std::string(bytes) : decodeUtf8(bytes);
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return decodeAs(bytes, encoding);
  }
  return std::string(bytes);
}

std::string encodeText(std::string_view utf8, TextEncoding encoding) {
  if (!isValidUtf8(utf8)) throw RuntimeError(err::InvalidArgument, "The text is not valid UTF-8");
  std::string out;
  out.reserve(utf8.size() + 4);
  if (encoding == TextEncoding::Utf8WithBom) out += kUtf8Bom;
  if (encoding == TextEncoding::Utf16LeWithBom) out += kUtf16LeBom;
  if (encoding == TextEncoding::Utf16BeWithBom) out += kUtf16BeBom;
  // An 8-bit table is looked up once, not for every character.
  const std::unordered_map<char32_t, char>* table =
      isUtf8(encoding) || isUtf16(encoding) ? nullptr : &reverseTable(encoding);
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = utf8SequenceAt(utf8, i, cp);
    if (isRawByteCharacter(cp)) {
      out += static_cast<char>(cp - kRawByteBase);
    } else if (isUtf8(encoding)) {
      out.append(utf8.substr(i, length));
    } else if (isUtf16(encoding)) {
      // A character after an odd number of stored bytes (a file cut off in
      // the middle of a character) would be read back as other characters.
      if (out.size() % 2 != 0) {
        throw RuntimeError(err::InvalidArgument, "The character " + codePointName(cp) +
                                                     " cannot be stored in UTF-16 text after the single byte " +
                                                     "that the file holds there, which is no whole character");
      }
      appendUtf16(out, cp, encoding == TextEncoding::Utf16BeWithBom);
    } else {
      const auto found = table->find(cp);
      if (found == table->end()) {
        throw RuntimeError(err::InvalidArgument, "The character " + codePointName(cp) + " cannot be stored in " +
                                                     encodingName(encoding) + " text");
      }
      out += found->second;
    }
    i += length;
  }
  return out;
}

}  // namespace melvo
