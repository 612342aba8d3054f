/*
 * Parses the song list's filter text into terms and tests songs against them. makeSearchText folds
 * a song's field texts once into one string with an offset for each field, and SearchText hands
 * out one field, or the run of plain-word fields, as a view into that string. The SongQuery
 * constructor splits the filter into blank-separated tokens (quotes keep blanks inside), and
 * addTerm turns each token into a Term or sets the error. The terms are then deduplicated and
 * reordered. matches requires every term to match, or an excluded term not to.
 */
#include "core/song/song_query.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/base/ascii.h"
#include "core/text/text_folding.h"

namespace melvo {
namespace {

// The name is compared in lower case, so "Artist" and "ARTIST" name the same field; the index
// found is the position in songField's order, cast to SongField.
std::optional<SongField> fieldNamed(std::string_view name) {
  const std::string lower = asciiLower(name);
  for (int field = 0; field < kQueryFields; ++field) {
    if (lower == songField(field).queryName) return static_cast<SongField>(field);
  }
  return std::nullopt;
}

std::string allFieldNames() {
  std::string names;
  for (int field = 0; field < kQueryFields; ++field) {
    names += (names.empty() ? "" : ", ") + std::string(songField(field).queryName);
  }
  return names;
}

// A number as songs write tempos and years: digits with at most one "." or
// "," between them, blanks around it aside.
std::optional<double> numberIn(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  // Trims blanks at both ends; a text of blanks only has already returned nothing.
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  std::string plain(text);
  // A comma counts as a decimal point, so "1,5" reads as 1.5.
  std::replace(plain.begin(), plain.end(), ',', '.');
  // Only digits and points may remain, and neither end may be a point: "120." and ".5" are
  // refused.
  if (plain.find_first_not_of("0123456789.") != std::string::npos || plain.front() == '.' || plain.back() == '.') {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, failure] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Two points pass the check above, but from_chars stops at the second one, so "1.2.3" fails here
  // because not every character was read.
  if (failure != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

bool isNumericField(SongField field) { return songField(field).number; }

bool looksLikeRange(std::string_view value) {
  return value.starts_with('<') || value.starts_with('>') || value.find("..") != std::string_view::npos;
}

}  // namespace

std::string_view SearchText::field(SongField f) const {
  const auto index = static_cast<std::size_t>(f);
  // The view runs to the next field's start, so it ends with the field's line break; termMatches
  // strips that break before reading a number.
  return std::string_view(text).substr(starts[index], starts[index + 1] - starts[index]);
}

std::string_view SearchText::plainWordFields() const {
  // Runs from the first field up to the start of field kPlainWordFields, with the breaks between
  // those fields included, so one search covers them all.
  return std::string_view(text).substr(0, starts[kPlainWordFields]);
}

SearchText makeSearchText(const std::array<std::string, kQueryFields>& fields) {
  SearchText search;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    search.starts[i] = static_cast<std::uint32_t>(search.text.size());
    search.text += foldedForSearch(fields[i]);
    search.text += '\n';
  }
  // The last slot marks the end of the text, so field() can take the last field's length as
  // starts[i + 1] - starts[i].
  search.starts[kQueryFields] = static_cast<std::uint32_t>(search.text.size());
  return search;
}

bool SongQuery::Term::operator==(const Term& other) const {
  // Two terms have the same range only when both have none, or when all four bounds and flags
  // agree.
  const bool sameRange =
      range.has_value() == other.range.has_value() &&
      (!range || (range->low == other.range->low && range->high == other.range->high &&
                  range->lowIncluded == other.range->lowIncluded && range->highIncluded == other.range->highIncluded));
  return field == other.field && folded == other.folded && excluded == other.excluded && sameRange;
}

SongQuery::SongQuery(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    bool quoted = false;
    const std::size_t start = i;
    // A quote toggles quoting, and a blank inside quotes does not end the token: a "b c" d gives
    // three tokens. An unclosed quote takes the rest of the text.
    for (; i < text.size() && (quoted || !std::isspace(static_cast<unsigned char>(text[i]))); ++i) {
      if (text[i] == '"') quoted = !quoted;
    }
    addTerm(text.substr(start, i - start));
    // The first bad token stops parsing; with the terms cleared and the error set, isActive stays
    // true and matches returns false.
    if (!m_error.empty()) {
      m_terms.clear();
      return;
    }
  }
  // Each term once; included words longest first, so that a song that
  // lacks one is passed over after one search.
  std::vector<Term> distinct;
  for (Term& term : m_terms) {
    if (std::find(distinct.begin(), distinct.end(), term) == distinct.end()) distinct.push_back(std::move(term));
  }
  // Included terms come before excluded ones, and within each group longer words come first.
  // Ranges have empty folded text and so come last among the included terms, and stable_sort keeps
  // equal terms in the order typed.
  std::stable_sort(distinct.begin(), distinct.end(), [](const Term& a, const Term& b) {
    if (a.excluded != b.excluded) return !a.excluded;
    return a.folded.size() > b.folded.size();
  });
  m_terms = std::move(distinct);
}

void SongQuery::addTerm(std::string_view token) {
  Term term;
  // A lone "-" is not an exclusion but a word to search for.
  if (token.size() > 1 && token.front() == '-') {
    term.excluded = true;
    token.remove_prefix(1);
  }
  const std::size_t colon = token.find(':');
  const std::string_view name = colon == std::string_view::npos ? std::string_view() : token.substr(0, colon);
  // Only letters before the first colon make a field name, so "12:30" stays a plain word and ":x"
  // is searched as it stands.
  const bool named = !name.empty() && std::all_of(name.begin(), name.end(),
                                                  [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
  if (named) {
    term.field = fieldNamed(name);
    if (!term.field) {
      m_error = "Unknown field \"" + std::string(name) + "\"; the fields are " + allFieldNames() + ".";
      return;
    }
    token.remove_prefix(colon + 1);
  }
  std::string value(token);
  value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
  // A numeric field without <, > or .. in its value, such as year:1985, falls through to a text
  // search of that field.
  if (term.field && isNumericField(*term.field) && looksLikeRange(value)) {
    const std::size_t dots = value.find("..");
    const std::size_t sign = value.find_first_not_of("<>=");
    std::optional<double> low, high;
    if (dots != std::string::npos) {
      low = numberIn(std::string_view(value).substr(0, dots));
      high = numberIn(std::string_view(value).substr(dots + 2));
      // Both ends of a ".." range are included, so year:1980..1989 keeps 1980 and 1989; an
      // unreadable end leaves no range, and so an error.
      if (low && high) term.range = Range{*low, *high, true, true};
    } else if (const std::optional<double> bound =
                   numberIn(std::string_view(value).substr(std::min(sign, value.size())))) {
      const std::string_view op = std::string_view(value).substr(0, std::min(sign, value.size()));
      const double inf = HUGE_VAL;
      // Only these four exact operators make a range, so "=>" or "<<" leaves term.range empty. An
      // open end uses infinity: >=2000 becomes low 2000 included, high infinity.
      if (op == ">=") term.range = Range{*bound, inf, true, false};
      if (op == ">") term.range = Range{*bound, inf, false, false};
      if (op == "<=") term.range = Range{-inf, *bound, false, true};
      if (op == "<") term.range = Range{-inf, *bound, false, false};
    }
    if (!term.range) {
      m_error = "\"" + value + "\" is no range of numbers: write " + std::string(songField(*term.field).queryName) +
                ":1980..1989, :>=2000 or :<100.";
      return;
    }
  } else {
    term.folded = foldedForSearch(value);
    // A term with nothing left after folding, such as artist: or a bare pair of quotes, is dropped
    // without an error.
    if (term.folded.empty()) return;  // nothing to look for yet
  }
  m_terms.push_back(std::move(term));
}

bool SongQuery::termMatches(const Term& term, const SearchText& song) const {
  const std::string_view where = term.field ? song.field(*term.field) : song.plainWordFields();
  if (!term.range) return where.find(term.folded) != std::string_view::npos;
  // Only ranges reach here, and they always carry a field, so the view ends with that field's
  // break. An empty or non-numeric field fails every range.
  const std::optional<double> number = numberIn(where.substr(0, where.size() - 1));  // without the line break
  if (!number) return false;
  const Range& range = *term.range;
  // With year:>2000 the low end 2000 is excluded, so 2000 fails and 2001 passes.
  const bool aboveLow = range.lowIncluded ? *number >= range.low : *number > range.low;
  const bool belowHigh = range.highIncluded ? *number <= range.high : *number < range.high;
  return aboveLow && belowHigh;
}

bool SongQuery::matches(const SearchText& song) const {
  if (!m_error.empty()) return false;
  return std::all_of(m_terms.begin(), m_terms.end(),
                     [&](const Term& term) { return termMatches(term, song) != term.excluded; });
}

}  // namespace melvo
