#include "core/check/body_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/check/song_check.h"

namespace melvo {
namespace {

// "id: detail" of each finding, with "(fix)" where Fix can mend it.
std::vector<std::string> bodyFindings(const std::string& text) {
  std::vector<Finding> findings;
  checkBody(text, findings);
  std::vector<std::string> told;
  for (const Finding& f : findings) {
    // fixable() decides the suffix, so each expectation also states which findings Fix may mend.
    told.push_back(std::string(problemId(f.problem)) + ": " + f.detail + (f.fixable() ? " (fix)" : ""));
  }
  return told;
}

using Told = std::vector<std::string>;

TEST(BodyCheckTest, AWellFormedDuetHasNoFindings) {
  // Covers CRLF endings, a comma decimal in #GAP, a negative pitch, two spaces before a syllable,
  // and the note kinds : * F R G in both voices.
  EXPECT_EQ(bodyFindings("#VERSION:1.0.0\r\n#P1:Ann\r\n#P2:Bo\r\n#GAP:-12,5\r\n#YEAR:1999\r\n#MEDLEYSTARTBEAT:0\r\n"
                         "#MEDLEYENDBEAT:8\r\nP1\r\n: 0 2 0 la\r\n* 4 2 -3  li\r\n- 7\r\nF 8 2 0 lo\r\nP2\r\n"
                         "R 0 4 5 ra\r\nG 8 2 5 ri\r\nE\r\n\r\n"),
            Told{});
  EXPECT_EQ(bodyFindings("#TITLE:No notes\r\n\r\n"), Told{}) << "a file without notes has no body to end";
}

TEST(BodyCheckTest, UnknownLinesAndNotesWithoutLength) {
  EXPECT_EQ(bodyFindings("#TITLE:T\n: 0 2 0 a\nla la\n:x 4 1 0 b\n* 4 0 0 c\n: 8 -1 0 d\nP 1\nE\n"),
            (Told{"body-line: line 3 and 2 more: a line the format does not know",
                  "note-length: line 5 and 1 more: a note without length"}));
}

TEST(BodyCheckTest, NotesAndBreaksOutOfOrderOverlappingOrOutOfPlace) {
  // Traced: the note at 10 with length 4 ends at 14, so the note at 12 overlaps it and the break
  // at 13 lies inside it. The note at 16 after the one at 20 is out of order.
  EXPECT_EQ(bodyFindings("#T:x\n- 0\n: 10 4 0 a\n: 12 2 0 b\n- 13\n: 20 2 0 c\n: 16 2 0 d\n- 22 30\n- 23\n"
                         ": 30 2 0 e\n- 40\nE\n"),
            (Told{"note-order: line 7: a beat before the one above (fix)",
                  "note-overlap: line 4: a note that starts before the one above ends",
                  "break-inside: line 2: a break before the first note", "break-inside: line 5: a break inside a note",
                  "break-inside: line 9: a break right after another (fix)",
                  "break-inside: line 11: a break after the last note",
                  "break-legacy: line 8: a break with a second number (fix)"}));
}

TEST(BodyCheckTest, TheEndMarkMissingOrFollowedByText) {
  EXPECT_EQ(bodyFindings("#T:x\r\n: 0 2 0 a\r\n\r\n"), Told{"end-missing: line 2: no E after the last note (fix)"});
  EXPECT_EQ(bodyFindings("#T:x\r\n: 0 2 0 a\r\nE\r\n\r\nthanks to\r\n"), Told{"after-end: line 5: text after E"});
}

TEST(BodyCheckTest, RelativeTimingIsResolvedBeforeTheBeatsAreCompared) {
  // In relative timing each break's second number moves the beats on.
  EXPECT_EQ(bodyFindings("#RELATIVE:yes\n: 0 2 0 a\n- 3 4\n: 0 2 0 b\n: 2 2 0 c\nE\n"),
            Told{"relative: line 1: beats counted from each line break (fix)"});
  // The break adds 4, so b spans 4 to 6. Then c at 2+4=6 fits, but c at 1+4=5 overlaps. The tag's
  // value matches in any case.
  EXPECT_EQ(bodyFindings("#RELATIVE:YES\n: 0 2 0 a\n- 3 4\n: 0 2 0 b\n: 1 2 0 c\nE\n"),
            (Told{"note-overlap: line 5: a note that starts before the one above ends",
                  "relative: line 1: beats counted from each line break (fix)"}));
}

TEST(BodyCheckTest, DuetSingersNamedTheOldWayOrNotAtAll) {
  // Both old names share one finding, and the mixed-case tag is reported in capitals.
  EXPECT_EQ(bodyFindings("#DUETSINGERP1:Ann\n#DuetSingerP2:Bo\nP1\n: 0 2 0 a\nP2\n: 0 2 0 b\nE\n"),
            Told{"duet-markers: line 1: #DUETSINGERP1 is the old name of #P1; #DUETSINGERP2 is the old name of #P2 "
                 "(fix)"});
  EXPECT_EQ(bodyFindings("#P1:Ann\nP1\n: 0 2 0 a\nP2\n: 0 2 0 b\nE\n"),
            Told{"duet-markers: line 1: P2 is used without #P2"});
}

TEST(BodyCheckTest, NumbersMedleyAndVersion) {
  // "0.5" and "1,5" both pass, so either decimal mark is accepted. A start beat equal to the end
  // beat is reported.
  EXPECT_EQ(bodyFindings("#GAP:12a\n#START:-1\n#END:\n#VIDEOGAP:0.5\n#PREVIEWSTART:1,5\n#YEAR:99\n"
                         "#MEDLEYSTARTBEAT:4\n#MEDLEYENDBEAT:4\n#VERSION:2.0.0\n: 0 8 0 a\nE\n"),
            (Told{"number-invalid: line 1: \"12a\" is no number of milliseconds",
                  "number-invalid: line 2: \"-1\" is no number of seconds",
                  "number-invalid: line 3: \"\" is no number of milliseconds",
                  "number-invalid: line 6: \"99\" is no number of a year of four digits",
                  "medley-range: line 7: it starts at beat 4, not before its end at 4",
                  "version: line 9: 2.0.0 is newer than the format 1 this program knows"}));
  EXPECT_EQ(bodyFindings("#MEDLEYSTARTBEAT:2\n#MEDLEYENDBEAT:20\n#VERSION:1.0\n: 0 8 0 a\nE\n"),
            (Told{"medley-range: line 1: beats 2 to 20 lie outside the notes, beats 0 to 8",
                  "version: line 3: \"1.0\" is not major.minor.patch"}));
}

TEST(BodyCheckTest, AVoiceTwoOctavesOff) {
  // Each voice is judged on its own and reported at its first note; P2 at -2 draws nothing.
  EXPECT_EQ(bodyFindings("#P1:A\n#P2:B\nP1\n: 0 2 24 a\n: 2 2 30 b\nP2\n: 0 2 -2 c\nE\n"),
            Told{"pitch-octave: line 4: P1's pitches lie from 24 to 30, two octaves off middle C (0)"});
  EXPECT_EQ(bodyFindings("#T:x\n: 0 2 -30 a\n: 2 2 -24 b\nE\n"),
            Told{"pitch-octave: line 2: the pitches lie from -30 to -24, two octaves off middle C (0)"});
}

}  // namespace
}  // namespace melvo
