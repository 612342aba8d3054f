#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace melvo {

// How a text file is stored. A song file has one encoding, decided from the
// file as a whole (see SongHeader::encoding()).
enum class TextEncoding : std::uint8_t {
  Utf8,         // UTF-8 without a byte-order mark
  Utf8WithBom,  // UTF-8 that begins with the byte-order mark EF BB BF
  Windows1252,  // every byte maps to one character
  Utf16LeWithBom,
  Utf16BeWithBom,
  // The other 8-bit tables an #ENCODING tag may name.
  Cp1250,
  Cp1251,
  Cp1253,
  Cp1254,
  Cp1255,
  Cp1256,
  Cp1257,
  Cp1258,
  Cp850,
  Cp852,
  Cp865,
  Cp866,
  Iso8859_1,
  Iso8859_2,
  Iso8859_3,
  Iso8859_4,
  Iso8859_5,
  Iso8859_6,
  Iso8859_7,
  Iso8859_8,
  Iso8859_9,
  Iso8859_10,
  Iso8859_11,
  Iso8859_13,
  Iso8859_14,
  Iso8859_15,
  Iso8859_16,
  Koi8R,
  Koi8U,
};
// The last of them, to check a stored number against.
inline constexpr TextEncoding kLastTextEncoding = TextEncoding::Koi8U;

// How a song file's encoding was decided: declared by the file, known from
// its bytes, or guessed.
enum class EncodingOrigin : std::uint8_t {
  ByteOrderMark,  // its byte-order mark names it
  Tag,            // its #ENCODING line names it
  Utf8,           // its bytes, or its header's non-ASCII text, are valid UTF-8
  Detected,       // detected from its bytes: a guess
};

struct SongEncoding {
  TextEncoding encoding = TextEncoding::Utf8;
  EncodingOrigin origin = EncodingOrigin::Utf8;
  bool guessed() const { return origin == EncodingOrigin::Detected; }
  bool operator==(const SongEncoding&) const = default;
};

// A byte that an 8-bit table leaves undefined.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The encoding an #ENCODING tag's value names (letter case and surrounding
// blanks aside), if it is one the program knows and the system can decode.
std::optional<TextEncoding> encodingNamed(std::string_view name);

// The encoding's name for people: "UTF-8", "Windows-1252", "IBM865", ...
std::string encodingName(TextEncoding encoding);

bool isUtf8(TextEncoding encoding);
bool isUtf16(TextEncoding encoding);

// The character of every byte in an 8-bit encoding (kNoCharacter where the
// table has none). Windows-1252 is a table of the program's own, with the
// five unassigned bytes mapped to the C1 control of the same number; the
// others come from the C library's iconv.
const std::array<char32_t, 256>& byteTable(TextEncoding encoding);

}  // namespace melvo
