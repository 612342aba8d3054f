/*
 * Checks how SongQuery parses a search text into terms and matches them against rows built by
 * makeSearchText. The terms covered are plain words, quoted phrases, field:value terms, a leading
 * minus for exclusion, and numeric comparisons and ranges on year and BPM. A query that cannot be
 * parsed still reports itself as active, gives its reason through error(), and matches no row.
 */
#include "core/song/song_query.h"

#include <gtest/gtest.h>

#include <string>

namespace melvo {
namespace {

// Artist, title, genre, year and BPM of a song, the rest as a library has it.
SearchText song(const std::string& artist, const std::string& title, const std::string& genre, const std::string& year,
                const std::string& bpm) {
  // The language column holds German, so language:german matches every row while a plain "german"
  // matches none.
  return makeSearchText({"song.txt", "/music", artist, title, genre, "", "German", year, bpm, "", "", "UTF-8"});
}

TEST(SongQuery, WordsPhrasesFieldsExclusionsAndNumbers) {
  const SearchText nena = song("Nena", "99 Luftballons", "Pop", "1983", "96,5");
  const SearchText falco = song("Falco", "Rock Me Amadeus", "Pop", "1985", "120");
  const SearchText cafe = song("Ren\u00E9e", "Caf\u00E9 Lumi\u00E8re", "Chanson", "2003", "fast");
  // Runs one query over the three rows and names those that match in the fixed order nena, falco,
  // cafe. Each expectation is a space-separated list, an empty string means no match, and any
  // parse error fails the test here.
  const auto matching = [&](const std::string& text) {
    const SongQuery query(text);
    EXPECT_TRUE(query.error().empty()) << text << ": " << query.error();
    std::string found;
    for (const auto& [name, row] : {std::pair("nena", &nena), {"falco", &falco}, {"cafe", &cafe}}) {
      if (query.matches(*row)) found += std::string(found.empty() ? "" : " ") + name;
    }
    return found;
  };
  EXPECT_EQ(matching("POP"), "nena falco");
  EXPECT_EQ(matching("renee cafe"), "cafe") << "letter case and accents aside";
  EXPECT_EQ(matching("\"me amadeus\""), "falco");
  EXPECT_EQ(matching("\"amadeus me\""), "");
  EXPECT_EQ(matching("-pop"), "cafe");
  EXPECT_EQ(matching("german"), "") << "plain words look in the six columns only";
  // year:198 matches both 1980s years but not 2003, so a field term without a comparison matches
  // part of the column; the two terms must both hold.
  EXPECT_EQ(matching("language:german year:198"), "nena falco");
  EXPECT_EQ(matching("year:1980..1984"), "nena");
  EXPECT_EQ(matching("year:>=1985"), "falco cafe");
  // The value 96,5 is read as 96.5 and passes, 120 fails, and cafe's "fast" can never satisfy a
  // numeric comparison.
  EXPECT_EQ(matching("bpm:<100"), "nena") << "a decimal comma, and text that is no number";
  // Trace: nena passes bpm:<100 and is excluded; cafe fails it, so it is not excluded, but it
  // lacks "pop"; only falco remains.
  EXPECT_EQ(matching("-bpm:<100 pop"), "falco");
  EXPECT_EQ(matching("artist:\"ren\"  title:lumi"), "cafe");
  EXPECT_EQ(matching("12:30"), "") << "no field name: a plain word";
}

TEST(SongQuery, UnknownFieldsAndMalformedRangesMatchNothingAndSayWhy) {
  for (const char* text : {"colour:red", "year:1980..", "bpm:>=fast", "year:<"}) {
    const SongQuery query(text);
    EXPECT_FALSE(query.error().empty()) << text;
    EXPECT_TRUE(query.isActive()) << text;
    // Even a row that fits the valid parts of the text is refused, because a query with an error
    // matches nothing.
    EXPECT_FALSE(query.matches(song("A", "B", "C", "1980", "100"))) << text;
  }
  EXPECT_NE(SongQuery("colour:red").error().find("colour"), std::string::npos);
  // A pasted text of one word over and over looks for it once.
  std::string pasted;
  // 16383 copies of "a " plus "b" make 32767 characters, yet the repeats collapse into a single
  // term, leaving a and b.
  for (int i = 0; i < 16383; ++i) pasted += "a ";
  EXPECT_EQ(SongQuery(pasted + "b").termCount(), 2u);
}

}  // namespace
}  // namespace melvo
