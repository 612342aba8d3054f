#include "core/check/body_fix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/check/body_check.h"
#include "core/check/song_fix.h"
#include "core/files/file_system.h"
#include "core/song/song_body.h"
#include "core/text/text_codec.h"
#include "support/temp_folder.h"
#include "support/test_time.h"

namespace melvo {
namespace {

// The fixable findings of the body, as a check finds them.
std::vector<Finding> fixableFindings(const std::string& text) {
  std::vector<Finding> findings;
  checkBody(text, findings);
  std::erase_if(findings, [](const Finding& f) { return !f.fixable(); });
  return findings;
}

std::string mended(const std::string& text) { return mendBody(text, fixableFindings(text)); }

TEST(BodyFixTest, EachFixChangesOnlyWhatItIsAbout) {
  // Sorted by beat, each line's bytes kept and every line break in its place.
  EXPECT_EQ(mended("#T:x\r\n:  8 2 0  b\r\n- 11\n: 0 2 0 a\r\nE\r\n"),
            "#T:x\r\n: 0 2 0 a\r\n:  8 2 0  b\n- 11\r\nE\r\n");
  EXPECT_EQ(mended("#T:x\n: 0 2 0 a\n-  4  6\n- 5\n: 8 2 0 b\nE\n"), "#T:x\n: 0 2 0 a\n-  4\n: 8 2 0 b\nE\n");
  EXPECT_EQ(mended("#T:x\r\n: 0 2 0 a\r\n\r\n"), "#T:x\r\n: 0 2 0 a\r\nE\r\n\r\n");
  EXPECT_EQ(mended("#T:x\n: 0 2 0 a"), "#T:x\n: 0 2 0 a\nE");
  EXPECT_EQ(mended("#TITLE:x\r\n#RELATIVE:YES\r\n: 0 2 0 a\r\n- 3 4\r\n: 0 2 1 b\r\n- 3\r\n: 1 1 0 c\r\nE\r\n"),
            "#TITLE:x\r\n: 0 2 0 a\r\n- 3\r\n: 4 2 1 b\r\n- 7\r\n: 8 1 0 c\r\nE\r\n");
  EXPECT_EQ(mended("#DUETSINGERP1:Ann\n#DuetSingerP2:Bo\nP1\n: 0 2 0 a\nP2\n: 0 2 0 b\nE\n"),
            "#P1:Ann\n#P2:Bo\nP1\n: 0 2 0 a\nP2\n: 0 2 0 b\nE\n");
}

TEST(BodyFixTest, OnlyTheChosenFindingsAreMendedAndNothingThatWouldPlayOtherwise) {
  const std::string song = "#T:x\n: 4 2 0 b\n: 0 2 0 a\n- 6 8\n";
  std::vector<Finding> endOnly = fixableFindings(song);
  std::erase_if(endOnly, [](const Finding& f) { return f.problem != Problem::EndMissing; });
  EXPECT_EQ(mendBody(song, endOnly), song + "E\n");
  // A repeated break in relative timing moves the beats after it: not fixable.
  EXPECT_TRUE(fixableFindings("#RELATIVE:yes\n: 0 2 0 a\n- 3 4\n- 1 1\n: 0 2 0 b\nE\n").size() == 1);
}

// Songs with every fixable fault, in three encodings (UTF-16 shows that the
// body is read decoded), fixed as the library check fixes them and read back: the same notes at the same times with
// the same words, and nothing left to fix.
TEST(BodyFixTest, EveryFixedSongPlaysTheSameWhenReadBack) {
  const std::string body =
      "#TITLE:Caf\u00E9\r\n#ARTIST:A\r\n#RELATIVE:yes\r\n#DUETSINGERP1:\u00C5sa\r\n#DUETSINGERP2:Bo\r\nP1\r\n"
      ": 0 2 0 gr\u00FC\u00DF\r\n- 3 4\r\n: 0 2 1 zwei\r\nP2\r\n: 0 2 0 b\r\n- 3 6\r\n: 0 1 0 c\r\n";
  const std::string absolute = "#TITLE:x\r\n: 8 2 0 b\r\n- 11 12\r\n- 12\r\n: 0 2 0 \u00E0\r\n- 3\r\n";
  test::TempFolder dir;
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252, TextEncoding::Utf16LeWithBom}) {
    for (const std::string& text : {body, absolute}) {
      const std::string declared = encoding == TextEncoding::Windows1252 ? "#ENCODING:CP1252\r\n" + text : text;
      const std::string path = dir.write("song.txt", encodeText(declared, encoding));
      FolderListings listings;
      const CheckedSong checked = checkSong(path, listings);
      std::vector<Finding> fixable = checked.findings;
      std::erase_if(fixable, [](const Finding& f) { return !f.fixable() || f.problem < Problem::BodyLine; });
      ASSERT_FALSE(fixable.empty());
      const SongFix fix = fixSong(path, checked.stamp, fixable, test::localTimeAt());
      ASSERT_TRUE(fix.fixed) << fix.reason;
      const std::string back = decodeAs(fileSystem().ReadWholeFile(path), encoding);
      SCOPED_TRACE(back);
      EXPECT_EQ(playedNotes(back), playedNotes(declared));
      EXPECT_TRUE(fixableFindings(back).empty());
      for (const auto& file : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(file);
    }
  }
}

}  // namespace
}  // namespace melvo
