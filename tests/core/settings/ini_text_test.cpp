/*
 * Tests the in-memory text functions findIniValue and setIniValue. The reader matches section and
 * key names case-blind and ends a section at any line holding a bracket. A section repeated under
 * any spelling is read in each of its places. The writer puts a new key at the top of the first
 * matching section, appends a new section last after one blank line, and normalises line ends to
 * CR LF with at most one blank line in a row. A seeded random test ties the two together: every
 * value written reads back, and rewriting it changes nothing.
 */
#include "core/settings/ini_text.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

namespace melvo {
namespace {

TEST(IniText, ReaderMatchesNamesWithoutCaseAndTakesTheValueVerbatim) {
  // "Spaced = 5" has the key "Spaced " with its space, so "Spaced" does not match it, and
  // "Leftove" is not matched by prefix against "Leftover".
  const std::string text = "[POSITION]\r\nLEFT=5\r\nLeftover=1\r\nFormula=a=b=c \r\nSpaced = 5\r\n";
  EXPECT_EQ(findIniValue(text, "Position", "left"), "5");
  // Everything after the first "=" is the value, trailing space included.
  EXPECT_EQ(findIniValue(text, "position", "formula"), "a=b=c ");
  EXPECT_EQ(findIniValue(text, "Position", "Spaced"), "");
  EXPECT_EQ(findIniValue(text, "Position", "Leftove"), "");
  EXPECT_EQ(findIniValue(text, "Other", "Left"), "");
  // A header preceded by a space is not a header, so Position is never opened.
  EXPECT_EQ(findIniValue(" [Position]\r\nLeft=5\r\n", "Position", "Left"), "");
}

TEST(IniText, ReaderSplitsLinesAtCrOrCrLfButNotAtLoneLf) {
  const struct {
    const char* text;
    const char* value;
  } cases[] = {{"[S]\rK=cr only\r", "cr only"},
               {"[S]\r\nK=last line", "last line"},
               {"[S]\nK=lf only\n", "lf only"},
               {"[S]\r\nK=1\nL=2\r\n", "1"}};
  for (const auto& c : cases) EXPECT_EQ(findIniValue(c.text, "S", "K"), c.value) << c.text;
}

TEST(IniText, AnyBracketEndsTheSection) {
  // B's value holds "[", so its line ends section S: neither B nor the C after it is found, while
  // T's own header opens T again.
  const std::string text = "[S]\r\nA=1\r\nB=x[y\r\nC=3\r\n[T]\r\nD=4\r\n";
  EXPECT_EQ(findIniValue(text, "S", "A"), "1");
  EXPECT_EQ(findIniValue(text, "S", "B"), "");
  EXPECT_EQ(findIniValue(text, "S", "C"), "");
  EXPECT_EQ(findIniValue(text, "T", "D"), "4");
}

TEST(IniText, RepeatedSectionIsReadInBothPlacesAndWrittenInTheFirst) {
  const std::string text = "[S]\r\nA=1\r\n\r\n[T]\r\nX=0\r\n\r\n[s]\r\nA=2\r\nB=3\r\n";
  EXPECT_EQ(findIniValue(text, "S", "A"), "1");
  EXPECT_EQ(findIniValue(text, "S", "B"), "3");
  // Reading finds B=3 in the later "[s]", but the write adds B at the top of the first S and
  // leaves the later section as it was.
  EXPECT_EQ(setIniValue(text, "S", "B", "9"), "[S]\r\nB=9\r\nA=1\r\n\r\n[T]\r\nX=0\r\n\r\n[s]\r\nA=2\r\nB=3\r\n");
}

TEST(IniText, EntriesAboveTheFirstHeaderBelongToNoSection) {
  const std::string text = "A=loose\r\n[S]\r\nB=1\r\n";
  EXPECT_EQ(findIniValue(text, "S", "A"), "");
  // A=loose sits above every header, so S lacks A and the write adds one to S.
  EXPECT_EQ(setIniValue(text, "S", "A", "2"), "A=loose\r\n[S]\r\nA=2\r\nB=1\r\n");
}

TEST(IniText, ReplacedEntryTakesTheCallersSpellingAndTheHeaderKeepsItsOwn) {
  EXPECT_EQ(setIniValue("[POSITION]\r\nLEFT=5\r\n", "Position", "Left", "7"), "[POSITION]\r\nLeft=7\r\n");
  // Only the first K matched case-blind is replaced, and it takes the caller's spelling "k".
  EXPECT_EQ(setIniValue("[S]\r\nK=1\r\nK=2\r\n", "S", "k", "3"), "[S]\r\nk=3\r\nK=2\r\n");
}

TEST(IniText, KeyThatDoesNotMatchExactlyIsAddedAtTheTopOfItsSection) {
  // "Left = 5" has the key "Left ", which is not an exact match, so a new Left goes on top and the
  // old line stays.
  EXPECT_EQ(setIniValue("[Position]\r\nLeft = 5\r\n", "Position", "Left", "7"), "[Position]\r\nLeft=7\r\nLeft = 5\r\n");
  EXPECT_EQ(setIniValue("[S]\r\nA=1\r\n\r\n[T]\r\nK=1\r\n", "S", "K", "2"), "[S]\r\nK=2\r\nA=1\r\n\r\n[T]\r\nK=1\r\n");
}

TEST(IniText, NewSectionGoesLastAfterOneBlankLineAndOthersStayUntouched) {
  EXPECT_EQ(setIniValue("", "S", "K", "V"), "[S]\r\nK=V\r\n");
  EXPECT_EQ(setIniValue("[T]\r\nK=1\r\n", "S", "K", "2"), "[T]\r\nK=1\r\n\r\n[S]\r\nK=2\r\n");
  // "[S]" inside another line is no header of S.
  EXPECT_EQ(setIniValue("X=[S]\r\n", "S", "K", "1"), "X=[S]\r\n\r\n[S]\r\nK=1\r\n");
}

TEST(IniText, ValueWithABracketIsWrittenButReadsBackEmpty) {
  // A value with "[" is written as given but reads back empty, because the bracket ends the
  // section; this is why random values never contain "[".
  const std::string text = setIniValue("", "S", "K", "a[b");
  EXPECT_EQ(text, "[S]\r\nK=a[b\r\n");
  EXPECT_EQ(findIniValue(text, "S", "K"), "");
}

TEST(IniText, WriteNormalisesBlankLinesAndTheEnd) {
  const std::string text = "\r\n\r\n[A]\r\nX=1\r\n\r\n\r\n\r\n[B]\r\nY=2\r\n\r\n\r\n";
  // Leading blank lines are dropped, the run of three blank lines becomes one, and trailing blank
  // lines shrink to a single final CR LF.
  EXPECT_EQ(setIniValue(text, "B", "Y", "3"), "[A]\r\nX=1\r\n\r\n[B]\r\nY=3\r\n");
  // Text without a final line end gets one once the new key is added at the top of A.
  EXPECT_EQ(setIniValue("[A]\r\nX=1", "A", "Z", "2"), "[A]\r\nZ=2\r\nX=1\r\n");
}

TEST(IniText, LfAndCrFilesAreChangedInPlaceAndWrittenWithCrLf) {
  EXPECT_EQ(setIniValue("[S]\nK=1\nA=x\n\n[T]\nB=2\n", "S", "K", "2"), "[S]\r\nK=2\r\nA=x\r\n\r\n[T]\r\nB=2\r\n");
  // A CR-only file gains its new key at the top of S and is written back with CR LF.
  EXPECT_EQ(setIniValue("[S]\rA=x\r", "S", "K", "1"), "[S]\r\nK=1\r\nA=x\r\n");
}

TEST(IniText, LastEntryWithoutLineEndIsReplacedToTheEndOfTheText) {
  // The last entry, which has no line end, is replaced up to the end of the text and then given a
  // CR LF.
  EXPECT_EQ(setIniValue("[S]\r\nA=1\r\nK=old value", "S", "K", "new"), "[S]\r\nA=1\r\nK=new\r\n");
}

TEST(IniText, HeaderOnTheLastLineWithoutALineEndGetsItsEntry) {
  EXPECT_EQ(setIniValue("[S]", "S", "K", "1"), "[S]\r\nK=1\r\n");
}

// Names and values the format can hold: printable, names without "[", "]"
// and "=", values without "[". Bytes above 0x7F are 8-bit text like any other.
class IniTextRandom {
 public:
  explicit IniTextRandom(unsigned seed) : m_random(seed) {}

  // Names are 1 to 6 bytes long and values 0 to 9, so empty values are written too.
  std::string name() { return text(1 + m_random() % 6, "[]="); }
  std::string value() { return text(m_random() % 10, "["); }
  // Few distinct names, so that writes often meet existing entries.
  std::string pick(const std::vector<std::string>& names) { return names[m_random() % names.size()]; }

 private:
  std::string text(std::size_t length, std::string_view forbidden) {
    // The alphabet mixes ASCII letters in both cases, a space, the format's own special
    // characters, and bytes above 0x7F.
    static const std::string alphabet = "aAbBkK =]x[-_.\\:\xE9\xC9\xC3\xA9";
    std::string out;
    // A forbidden character is drawn again rather than skipped, so the result always has exactly
    // the requested length.
    while (out.size() < length) {
      const char c = alphabet[m_random() % alphabet.size()];
      if (forbidden.find(c) == std::string_view::npos) out += c;
    }
    return out;
  }
  std::mt19937 m_random;
};

std::string lowerAscii(std::string s) {
  // Only A-Z are folded, so the map treats names that differ only in bytes above 0x7F as separate
  // entries.
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return s;
}

// No line end or blank line at the start, no two blank lines in a row, and
// exactly one CR LF at the end.
bool isNormalised(const std::string& text) {
  // Bytes up to 13 cover CR and LF. Checking text[size-3] rules out a blank line before the final
  // CR LF, and size >= 3 keeps that index in range.
  const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 13; };
  return text.size() >= 3 && !isControl(text.front()) && text.ends_with("\r\n") && !isControl(text[text.size() - 3]) &&
         text.find("\r\n\r\n\r\n") == std::string::npos;
}

TEST(IniText, EveryWrittenValueReadsBackAndRewritingItChangesNothing) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    IniTextRandom random(seed);
    std::vector<std::string> sections, keys;
    for (int i = 0; i < 4; ++i) sections.push_back(random.name()), keys.push_back(random.name());
    std::map<std::pair<std::string, std::string>, std::string> written;
    std::string text;
    for (int step = 0; step < 60; ++step) {
      const std::string section = random.pick(sections), key = random.pick(keys), value = random.value();
      text = setIniValue(text, section, key, value);
      // The map is keyed by folded names, because writes whose names differ only in case land on
      // the same entry.
      written[{lowerAscii(section), lowerAscii(key)}] = value;
      // Writing the value the text already holds must return the text unchanged.
      ASSERT_EQ(setIniValue(text, section, key, value), text) << "seed " << seed << " step " << step;
      for (const auto& [name, expected] : written) {
        ASSERT_EQ(findIniValue(text, name.first, name.second), expected)
            << "seed " << seed << " step " << step << " [" << name.first << "] " << name.second;
      }
      ASSERT_TRUE(isNormalised(text)) << text;
    }
  }
}

}  // namespace
}  // namespace melvo
