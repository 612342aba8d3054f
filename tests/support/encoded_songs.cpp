/*
 * Supplies song files for encoding tests. Each entry holds a file name, its raw bytes, and the
 * UTF-8 artist and title a reader must show. writeEncodedSongs writes the entries into songs/
 * beside an empty song.mp3, which the UTF-16 songs' #MP3 tag names. UTF-16 bytes are built here
 * from a UTF-16 literal.
 */
#include "support/encoded_songs.h"

namespace melvo::test {
namespace {

// UTF-16 text with its byte-order mark, unit by unit, written here without
// the program's own converter.
std::string utf16(std::u16string_view text, bool bigEndian) {
  // The byte-order mark comes first: FE FF for big-endian, FF FE for little-endian.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    // Each 16-bit unit is split into two bytes, high byte first only for big-endian; 0x041A
    // becomes 04 1A, or 1A 04 in little-endian. Surrogate pairs are written unit by unit.
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

}  // namespace

std::vector<EncodedSong> encodedSongs() {
  // The same text is used for both byte orders, so both entries expect the same artist and title.
  const std::u16string utf16Song =
      u"#TITLE:\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430\r\n"
      u"#ARTIST:Zo\u00EB\r\n#MP3:song.mp3\r\n\r\n: 0 4 60 la\r\n";
  // This is the expected title in UTF-8, shared by the KOI8-R entry and both UTF-16 entries.
  const std::string cyrillic = "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0";
  return {
      {"cp865.txt", "#ENCODING:CP865\r\n#ARTIST:\x86 v\x91re midt i sm\x9Br\x9Byet\r\n#TITLE:S\x9Bl\r\n\r\nla\r\n",
       "\xC3\xA5 v\xC3\xA6re midt i sm\xC3\xB8r\xC3\xB8yet", "S\xC3\xB8l"},
      {"koi8r.txt", "#TITLE:\xEB\xC9\xD2\xC9\xCC\xCC\xC9\xC3\xC1\r\n#ENCODING: koi8-r \r\n#ARTIST:\xE1\r\n\r\n",
       "\xD0\x90", cyrillic},
      {"bom.txt", "\xEF\xBB\xBF#ENCODING:CP1251\r\n#ARTIST:Zo\xC3\xAB\r\n#TITLE:Mark\r\n\r\n", "Zo\xC3\xAB", "Mark"},
      {"unknown.txt", "#ENCODING:EBCDIC-FANTASY\r\n#ARTIST:Caf\xE9\r\n#TITLE:Known\r\n\r\n", "Caf\xC3\xA9", "Known"},
      {"utf16le.txt", utf16(utf16Song, false), "Zo\xC3\xAB", cyrillic},
      {"utf16be.txt", utf16(utf16Song, true), "Zo\xC3\xAB", cyrillic},
      // Undeclared: the whole file decides, and the detector where it is not UTF-8.
      {"russian.txt",
       "#ARTIST:\xE7\xD2\xD5\xD0\xD0\xC1\r\n#TITLE:\xF0\xC5\xD3\xCE\xD1\r\n\r\n"
       ": 0 3 5 \xF1 \xD0\xCF\xCD\xCE\xC0 \xDE\xD5\xC4\xCE\xCF\xC5 \xCD\xC7\xCE\xCF\xD7\xC5\xCE\xD8\xC5\r\n"
       ": 4 3 5 \xF0\xC5\xD2\xC5\xC4\xCF \xCD\xCE\xCF\xCA \xD1\xD7\xC9\xCC\xC1\xD3\xD8 \xD4\xD9\r\n",
       "\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0", "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F"},
      {"lyrics.txt",
       "#ARTIST:Band\r\n#TITLE:Lyrics\r\n\r\n: 0 3 5 Sch\xF6ne Gr\xFC\xDF"
       "e aus K\xF6ln\r\n: 4 3 5 \xFC"
       "ber die Br\xFC"
       "cke nach D\xFCsseldorf\r\n",
       "Band", "Lyrics"},
      // Last: a UTF-8 header decides for a stray byte below it.
      {"stray.txt", "#ARTIST:H\xC3\xA8ll\xC3\xB3\r\n#TITLE:Stray\r\n\r\n: 0 4 60 caf\xE9\r\n", "H\xC3\xA8ll\xC3\xB3",
       "Stray"},
  };
}

std::vector<EncodedSong> writeEncodedSongs(const TempFolder& folder) {
  std::vector<EncodedSong> songs = encodedSongs();
  for (const EncodedSong& song : songs) folder.write("songs/" + song.name, song.bytes);
  // This is the empty media file that the UTF-16 songs' #MP3 tags name.
  folder.write("songs/song.mp3", "");
  return songs;
}

}  // namespace melvo::test
