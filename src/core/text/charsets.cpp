/*
 * Maps encoding names to TextEncoding values and back, and builds a character table of every byte
 * for the 8-bit encodings. The names come from two lists. kNames holds the #ENCODING spellings and
 * also gives iconv its name for each encoding; kAliases holds the Windows and IBM spellings, which
 * encodingName shows to people. Windows-1252 uses a table built here, and every other table comes
 * from converting each byte alone with iconv. cachedTable makes each table at most once behind a
 * mutex; encodingNamed reads it to accept a name only when a table exists, and byteTable reads it
 * to hand the table out.
 */
#include "core/text/charsets.h"

#include <iconv.h>

#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <string>

#include "core/base/ascii.h"

namespace melvo {
namespace {

struct NamedEncoding {
  const char* name;  // as an #ENCODING tag writes it, in lower case
  TextEncoding encoding;
};

// The names an #ENCODING tag may use, with the usual spellings of each.
constexpr NamedEncoding kNames[] = {
    {"utf8", TextEncoding::Utf8},
    {"utf-8", TextEncoding::Utf8},
    {"cp1250", TextEncoding::Cp1250},
    {"cp1251", TextEncoding::Cp1251},
    {"cp1252", TextEncoding::Windows1252},
    {"cp1253", TextEncoding::Cp1253},
    {"cp1254", TextEncoding::Cp1254},
    {"cp1255", TextEncoding::Cp1255},
    {"cp1256", TextEncoding::Cp1256},
    {"cp1257", TextEncoding::Cp1257},
    {"cp1258", TextEncoding::Cp1258},
    {"cp850", TextEncoding::Cp850},
    {"cp852", TextEncoding::Cp852},
    {"cp865", TextEncoding::Cp865},
    {"cp866", TextEncoding::Cp866},
    {"iso-8859-1", TextEncoding::Iso8859_1},
    {"iso-8859-2", TextEncoding::Iso8859_2},
    {"iso-8859-3", TextEncoding::Iso8859_3},
    {"iso-8859-4", TextEncoding::Iso8859_4},
    {"iso-8859-5", TextEncoding::Iso8859_5},
    {"iso-8859-6", TextEncoding::Iso8859_6},
    {"iso-8859-7", TextEncoding::Iso8859_7},
    {"iso-8859-8", TextEncoding::Iso8859_8},
    {"iso-8859-9", TextEncoding::Iso8859_9},
    {"iso-8859-10", TextEncoding::Iso8859_10},
    {"iso-8859-11", TextEncoding::Iso8859_11},
    {"iso-8859-13", TextEncoding::Iso8859_13},
    {"iso-8859-14", TextEncoding::Iso8859_14},
    {"iso-8859-15", TextEncoding::Iso8859_15},
    {"iso-8859-16", TextEncoding::Iso8859_16},
    {"koi8-r", TextEncoding::Koi8R},
    {"koi8-u", TextEncoding::Koi8U},
};

// Other spellings of the same encodings, as detectors and other programs
// write them.
constexpr NamedEncoding kAliases[] = {
    {"windows-1250", TextEncoding::Cp1250},
    {"windows-1251", TextEncoding::Cp1251},
    {"windows-1252", TextEncoding::Windows1252},
    {"windows-1253", TextEncoding::Cp1253},
    {"windows-1254", TextEncoding::Cp1254},
    {"windows-1255", TextEncoding::Cp1255},
    {"windows-1256", TextEncoding::Cp1256},
    {"windows-1257", TextEncoding::Cp1257},
    {"windows-1258", TextEncoding::Cp1258},
    {"ibm850", TextEncoding::Cp850},
    {"ibm852", TextEncoding::Cp852},
    {"ibm865", TextEncoding::Cp865},
    {"ibm866", TextEncoding::Cp866},
};

// The name iconv knows an 8-bit encoding by.
std::string iconvName(TextEncoding encoding) {
  // The first kNames entry for the encoding is upper-cased, so Windows1252 gives "CP1252" and
  // Iso8859_2 gives "ISO-8859-2". An encoding with no entry, such as a UTF-16 one, gives an empty
  // name.
  for (const NamedEncoding& entry : kNames) {
    if (entry.encoding == encoding) return asciiUpper(entry.name);
  }
  return {};
}

// Windows-1252 characters for the bytes 0x80 to 0x9F; the five unassigned
// bytes map to the C1 control of the same number.
constexpr std::array<char32_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::array<char32_t, 256> windows1252Table() {
  std::array<char32_t, 256> table{};
  for (char32_t byte = 0; byte < 256; ++byte)
    table[byte] = byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
  return table;
}

// Each byte converted alone; a byte iconv refuses has no character. An
// encoding iconv does not know gives no table at all.
std::optional<std::array<char32_t, 256>> iconvTable(TextEncoding encoding) {
  // Converting to UTF-32LE makes each decoded character exactly four bytes. iconv_open returns
  // (iconv_t)-1 when it does not know one of the two names.
  const iconv_t converter = ::iconv_open("UTF-32LE", iconvName(encoding).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::array<char32_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8] = {};
    char* inPointer = &in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const bool converted =
        ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
    char32_t character = kNoCharacter;
    // Only a conversion that yields exactly one character, four bytes, is kept. A refused byte, or
    // one that gives several characters or none, keeps kNoCharacter.
    if (converted && sizeof out - outLeft == 4) std::memcpy(&character, out, 4);
    table[static_cast<std::size_t>(byte)] = character;
  }
  ::iconv_close(converter);
  return table;
}

// Tables are made once, on first use, from any thread.
const std::optional<std::array<char32_t, 256>>& cachedTable(TextEncoding encoding) {
  static std::mutex guard;
  // std::map never moves its entries, and none are removed, so the reference returned stays valid
  // after the lock is released and while later tables are added.
  static std::map<TextEncoding, std::optional<std::array<char32_t, 256>>> tables;
  const std::lock_guard lock(guard);
  auto found = tables.find(encoding);
  if (found == tables.end()) {
    // An encoding that iconv cannot open is stored as an empty optional, so the attempt is made
    // once and the failure is remembered.
    found = tables.emplace(encoding, encoding == TextEncoding::Windows1252 ? windows1252Table() : iconvTable(encoding))
                .first;
  }
  return found->second;
}

}  // namespace

std::optional<TextEncoding> encodingNamed(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  // Blanks around the name are dropped and the rest is lower-cased, so " CP1250 " looks up
  // "cp1250".
  const std::string lower = asciiLower(name.substr(first, name.find_last_not_of(" \t") + 1 - first));
  for (const std::span<const NamedEncoding> names :
       {std::span<const NamedEncoding>(kNames), std::span<const NamedEncoding>(kAliases)}) {
    for (const NamedEncoding& entry : names) {
      if (lower != entry.name) continue;
      // A name is accepted only when the encoding can be decoded here. UTF-8 needs no table; any
      // other encoding needs the built-in Windows-1252 table or one from iconv. A name that
      // matches but has no table leads to nullopt.
      if (isUtf8(entry.encoding) || cachedTable(entry.encoding)) return entry.encoding;
    }
  }
  return std::nullopt;
}

std::string encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
      return "UTF-8";
    case TextEncoding::Windows1252:
      return "Windows-1252";
    case TextEncoding::Utf16LeWithBom:
    case TextEncoding::Utf16BeWithBom:
      return "UTF-16";
    default:
      break;
  }
  // The Windows and IBM code pages go by those names.
  for (const NamedEncoding& entry : kAliases) {
    const std::string_view name = entry.name;
    if (entry.encoding != encoding) continue;
    // The Windows code pages keep "Windows-" with a capital W, and the IBM ones become upper case:
    // Cp1250 gives "Windows-1250" and Cp866 gives "IBM866".
    return name.starts_with("windows-") ? "Windows-" + std::string(name.substr(8)) : asciiUpper(name);
  }
  // The ISO and KOI8 encodings have no alias, so they use their upper-cased iconv name, such as
  // "ISO-8859-5" or "KOI8-R".
  return iconvName(encoding);
}

bool isUtf8(TextEncoding encoding) { return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithBom; }

bool isUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16LeWithBom || encoding == TextEncoding::Utf16BeWithBom;
}

const std::array<char32_t, 256>& byteTable(TextEncoding encoding) {
  // Built once and used for any encoding that has no table: every byte is without a character.
  static const std::array<char32_t, 256> kNone = [] {
    std::array<char32_t, 256> none{};
    none.fill(kNoCharacter);
    return none;
  }();
  const std::optional<std::array<char32_t, 256>>& table = cachedTable(encoding);
  // The result refers either to the cached table or to the static kNone, so it stays valid for the
  // rest of the program's run.
  return table ? *table : kNone;
}

}  // namespace melvo
