/*
 * Checks that fixSong refuses to write a song it could not convert within the size limit or whose
 * encoding was only guessed, and that it leaves no backup then. It also checks that the fix writes
 * once an encoding is chosen.
 */
#include "core/check/song_fix.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_system.h"
#include "support/temp_folder.h"
#include "support/test_time.h"

namespace melvo {
namespace {

// Fixes a song's findings as a check read them just now.
SongFix fixAsChecked(const std::string& path, const std::vector<Finding>& findings,
                     std::optional<TextEncoding> chosen = std::nullopt) {
  // The stamp is read just before fixing, so fixSong finds the file as it was checked.
  return fixSong(path, fileSystem().OpenTextFile(path).Stamp(), findings, test::localTimeAt(), chosen);
}

TEST(SongFixTest, WhatTheProgramCouldNotReadOrWasOnlyGuessedIsNotWritten) {
  test::TempFolder dir;
  // 4 MiB of "é" in Windows-1252 take 8 MiB as UTF-8.
  const std::string declared = "#ENCODING:cp1252\r\n#TITLE:Big\r\n\r\n";
  // The file fills kMaxSongBytes exactly and would grow as UTF-8. The fix is refused with a reason
  // naming the limit.
  const std::string big = dir.write("big.txt", declared + std::string(kMaxSongBytes - declared.size(), '\xE9'));
  const SongFix tooBig = fixAsChecked(big, {{Problem::EncodingTag, "#ENCODING", "cp1252"}});
  EXPECT_FALSE(tooBig.fixed);
  EXPECT_NE(tooBig.reason.find(std::to_string(kMaxSongBytes)), std::string::npos) << tooBig.reason;

  const std::string latin = dir.write("latin.txt",
                                      "#TITLE:Caf\xE9\r\n\r\n: 0 1 2 Gr\xFC\xDF"
                                      "e\r\n");
  Finding guessed{Problem::EncodingLegacy};
  guessed.encoding = TextEncoding::Windows1252;
  // A guessed encoding needs confirming; without a chosen one the fix is refused.
  guessed.guessed = true;
  const SongFix unseen = fixAsChecked(latin, {guessed});
  EXPECT_FALSE(unseen.fixed);
  EXPECT_NE(unseen.reason.find("guessed"), std::string::npos) << unseen.reason;
  for (const std::string& song : {big, latin}) EXPECT_FALSE(std::filesystem::exists(song + ".20261207140509"));

  // With Iso8859_15 chosen, the text is written back as UTF-8.
  EXPECT_TRUE(fixAsChecked(latin, {guessed}, TextEncoding::Iso8859_15).fixed);
  EXPECT_EQ(test::readFile(latin),
            "#TITLE:Caf\u00E9\r\n\r\n: 0 1 2 Gr\u00FC\u00DF"
            "e\r\n");
}

}  // namespace
}  // namespace melvo
