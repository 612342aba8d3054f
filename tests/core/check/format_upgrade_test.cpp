/*
 * Checks upgradeToFormat1, which turns song bytes into format-1 UTF-8 text plus a list of what
 * changed. It also checks upgradeSong, which applies that upgrade to a file on disk. The file is
 * written only when its encoding is known, its version is not newer and its relative beats can be
 * resolved. Otherwise its bytes stay as they were and the reason says why.
 */
#include "core/check/format_upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_system.h"
#include "core/song/song_body.h"
#include "core/text/text_codec.h"
#include "support/temp_folder.h"
#include "support/test_time.h"

namespace melvo {
namespace {

using Changes = std::vector<std::string>;

TEST(FormatUpgradeTest, AnOldSongBecomesFormat1WithNothingElseChanged) {
  const std::string old =
      "#TITLE:Gr\u00FC\u00DFe\r\n#ENCODING:CP1252\r\n#MP3:song.mp3\r\n#RELATIVE:YES\r\n#DUETSINGERP1:Ann\r\n"
      "#DUETSINGERP2:Bo\r\nP1\r\n: 0 2 0 \u00E4\r\n- 3 4\r\n: 0 2 0 b\r\nP2\r\n: 0 2 0 c\r\nE\r\n";
  // Encoding the text as Windows-1252 first makes the upgrade decode it by its #ENCODING header.
  const FormatUpgrade upgrade = upgradeToFormat1(encodeText(old, TextEncoding::Windows1252));
  // "- 3 4" loses its second number and moves the next note from 0 to 4. #AUDIO goes right after
  // #MP3, which is kept.
  EXPECT_EQ(
      upgrade.text,
      "#VERSION:1.0.0\r\n#TITLE:Gr\u00FC\u00DFe\r\n#MP3:song.mp3\r\n#AUDIO:song.mp3\r\n#P1:Ann\r\n#P2:Bo\r\nP1\r\n"
      ": 0 2 0 \u00E4\r\n- 3\r\n: 4 2 0 b\r\nP2\r\n: 0 2 0 c\r\nE\r\n");
  // The changes come in this fixed order, with the encoding first and #VERSION last.
  EXPECT_EQ(upgrade.changes,
            (Changes{"stored as UTF-8 instead of Windows-1252", "#ENCODING is removed",
                     "relative timing is made absolute", "#DUETSINGERP1 and #DUETSINGERP2 are named #P1 and #P2",
                     "#AUDIO is added with the value of #MP3, which stays", "#VERSION:1.0.0 becomes the first line"}));
}

TEST(FormatUpgradeTest, UnicodeSongsLoseTheirMarkAndCurrentOnesStayAsTheyAre) {
  const std::string song = "#VERSION:1.0.0\n#TITLE:Caf\u00E9\n#AUDIO:a.ogg\n: 0 2 0 a\nE\n";
  EXPECT_EQ(upgradeToFormat1(song).changes, Changes{});
  const FormatUpgrade fromUtf16 = upgradeToFormat1(encodeText(song, TextEncoding::Utf16BeWithBom));
  // A UTF-16 file already in format 1 comes back as the same text, and re-encoding is its only
  // change.
  EXPECT_EQ(fromUtf16.text, song);
  EXPECT_EQ(fromUtf16.changes, Changes{"stored as UTF-8 instead of UTF-16"});
  EXPECT_EQ(upgradeToFormat1("\xEF\xBB\xBF" + song).changes, Changes{"the byte-order mark is removed"});
}

TEST(FormatUpgradeTest, ASongThatCannotBeUpgradedSafelyKeepsItsBytesAndSaysWhy) {
  test::TempFolder dir;
  // There is no #ENCODING and the bytes are not UTF-8, so the encoding can only be guessed.
  const std::string guessed = dir.write("guessed.txt",
                                        "#TITLE:Caf\xE9 cr\xE8me br\xFBl\xE9"
                                        "e\r\n: 0 1 0 a\r\nE\r\n");
  const std::string newer = dir.write("newer.txt", "#VERSION:2.1.0\r\n#TITLE:x\r\n");
  // The unknown "la la" line leaves the relative beats after it unresolvable.
  const std::string unknown = dir.write("relative.txt", "#RELATIVE:yes\r\n: 0 1 0 a\r\nla la\r\nE\r\n");
  for (const auto& [path, why] :
       {std::pair(guessed, "was guessed"), {newer, "newer than 1.0.0"}, {unknown, "beats cannot be known"}}) {
    const std::string before = test::readFile(path);
    const SongFix upgrade = upgradeSong(path, fileSystem().OpenTextFile(path).Stamp(), test::localTimeAt());
    EXPECT_FALSE(upgrade.fixed);
    EXPECT_NE(upgrade.reason.find(why), std::string::npos) << upgrade.reason;
    EXPECT_EQ(test::readFile(path), before);
  }
  // Confirmed in the preview, the guess is converted, after a backup.
  const std::string before = test::readFile(guessed);
  // Passing the encoding confirms the guess, so this upgrade writes.
  EXPECT_TRUE(
      upgradeSong(guessed, fileSystem().OpenTextFile(guessed).Stamp(), test::localTimeAt(), TextEncoding::Windows1252)
          .fixed);
  // The backup holds the original bytes.
  EXPECT_EQ(test::readFile(guessed + ".20261207140509"), before);
  EXPECT_EQ(playedNotes(test::readFile(guessed)), playedNotes(before));
}

}  // namespace
}  // namespace melvo
