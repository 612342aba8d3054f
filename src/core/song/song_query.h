#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/song/song_fields.h"

namespace melvo {

// A song's texts as a query searches them: each field folded (letter case
// and accents aside) and followed by a line break, which no word holds.
struct SearchText {
  std::string text;
  std::array<std::uint32_t, kQueryFields + 1> starts{};  // where each field begins; the last is the end

  std::string_view field(SongField f) const;
  std::string_view plainWordFields() const;
};

// fields: the texts (UTF-8) of the fields a search knows, in SongField order.
SearchText makeSearchText(const std::array<std::string, kQueryFields>& fields);

// What the song list's filter field asks for. Plain words must each occur
// in one of the six columns, "two words" as a phrase; field:value looks in
// one field only (file, path, artist, title, genre, edition, language,
// year, bpm, creator, version, encoding), shown or not; year and bpm take
// numbers too: year:1980..1989, year:>=2000, bpm:<100. A term with a "-"
// in front excludes the songs it matches. Letter case and accents are set
// aside. An unknown field or a malformed range is an error, and a query
// with an error matches nothing.
class SongQuery {
 public:
  SongQuery() = default;
  explicit SongQuery(std::string_view text);

  bool isActive() const { return !m_terms.empty() || !m_error.empty(); }
  // Why the query matches nothing; empty when it is sound.
  const std::string& error() const { return m_error; }
  bool matches(const SearchText& song) const;

  // How many terms are looked for: each distinct one once.
  std::size_t termCount() const { return m_terms.size(); }

 private:
  struct Range {
    double low;
    double high;
    bool lowIncluded;
    bool highIncluded;
  };
  struct Term {
    std::optional<SongField> field;
    std::string folded;
    std::optional<Range> range;
    bool excluded = false;
    bool operator==(const Term& other) const;
  };
  void addTerm(std::string_view token);
  bool termMatches(const Term& term, const SearchText& song) const;

  std::vector<Term> m_terms;
  std::string m_error;
};

}  // namespace melvo
