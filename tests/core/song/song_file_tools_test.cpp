/*
 * Tests GetTagValue, which reads one tag from a song file's header. The header starts on the first
 * line, after an optional byte order mark, and ends at the first empty line or the end of the
 * file. The first line that starts with the tag name, case-sensitive, matches, and a name given
 * without "#" finds the same line as with it. The value is the text after the first colon, or the
 * whole line when there is no colon. Names or colons beyond 255 bytes throw Overflow, while a
 * missing file, folder or FIFO gives an empty value. readListedSong and MediaFileExists are
 * covered at the end.
 */
#include "core/song/song_file_tools.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace melvo {
namespace {

using test::TempFolder;
using namespace std::string_literals;

// The error GetTagValue raises for a file and tag; fails the test if none.
RuntimeError tagError(const std::string& file, const std::string& tag) {
  // Returns the error GetTagValue throws. If nothing is thrown, it records a failure and returns
  // RuntimeError(0, "") so the caller's own checks still run.
  try {
    GetTagValue(file, tag);
  } catch (const RuntimeError& failure) {
    return failure;
  }
  ADD_FAILURE() << "no error for " << tag;
  return RuntimeError(0, "");
}

class GetTagValueTest : public ::testing::Test {
 protected:
  TempFolder dir;
};

TEST_F(GetTagValueTest, TakesTheTextAfterTheFirstColonOfTheFirstMatchingHeaderLine) {
  const std::string song = dir.write("song.txt",
                                     "#TITLE: Blank first\r\n"
                                     "#ARTISTS:Band\r\n"
                                     "#ARTIST:Second\r\n"
                                     "#MP3:C:\\music\\a.mp3\r\n"
                                     "#GENRE\r\n"
                                     "#lower:case\r\n"
                                     "#EDITION:\r\n"
                                     "\r\n"
                                     "#VIDEO:after the header\r\n");
  EXPECT_EQ(GetTagValue(song, "#TITLE"), " Blank first");
  EXPECT_EQ(GetTagValue(song, "TITLE"), " Blank first");
  // "#ARTISTS:Band" starts with "#ARTIST" and comes first, so it wins over "#ARTIST:Second".
  EXPECT_EQ(GetTagValue(song, "#ARTIST"), "Band");
  // Only the first colon splits the line, so the drive's colon stays in the value.
  EXPECT_EQ(GetTagValue(song, "#MP3"), "C:\\music\\a.mp3");
  // A matching line without a colon yields the whole line.
  EXPECT_EQ(GetTagValue(song, "#GENRE"), "#GENRE");
  // Matching is case-sensitive, so "#lower" is not "#LOWER".
  EXPECT_EQ(GetTagValue(song, "#LOWER"), "");
  EXPECT_EQ(GetTagValue(song, "#EDITION"), "");
  // VIDEO comes after the empty line, outside the header.
  EXPECT_EQ(GetTagValue(song, "#VIDEO"), "");
  // "#" is a prefix of every tag line, so it takes the first one.
  EXPECT_EQ(GetTagValue(song, "#"), " Blank first");
}

TEST_F(GetTagValueTest, EveryLineEndEndsALineAndValuesKeepTheirBytes) {
  // The "s" literal keeps the embedded NUL byte in the string.
  const std::string song = dir.write("song.txt", "#A:1\n#B:2\r#C:3\r\n#D:\xE9t\xE9 \x00x\r\r#E:5\n"s);
  EXPECT_EQ(GetTagValue(song, "#A"), "1");
  EXPECT_EQ(GetTagValue(song, "#B"), "2");
  EXPECT_EQ(GetTagValue(song, "#C"), "3");
  // The value keeps all 6 bytes, the NUL among them.
  EXPECT_EQ(GetTagValue(song, "#D"), std::string("\xE9t\xE9 \x00x", 6));
  // "\r\r" holds an empty line, which ends the header.
  EXPECT_EQ(GetTagValue(song, "#E"), "");
}

TEST_F(GetTagValueTest, AHeaderThatDoesNotStartOnTheFirstLineHasNoTags) {
  EXPECT_EQ(GetTagValue(dir.write("empty-first.txt", "\r\n#TITLE:x\r\n"), "#TITLE"), "");
  EXPECT_EQ(GetTagValue(dir.write("text-first.txt", "lyrics\r\n#TITLE:x\r\n"), "#TITLE"), "");
}

TEST_F(GetTagValueTest, AByteOrderMarkIsSkippedOnlyAtTheVeryStart) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string song = dir.write("bom.txt", bom + "#TITLE:T\r\n#ARTIST:" + bom + "A\r\n\r\n");
  EXPECT_EQ(GetTagValue(song, "#TITLE"), "T");
  // A byte order mark anywhere after the very start stays as value bytes.
  EXPECT_EQ(GetTagValue(song, "#ARTIST"), bom + "A");
  EXPECT_EQ(GetTagValue(dir.write("bom-only.txt", bom), "#TITLE"), "");
  // A space before the mark means the header does not begin on the first line.
  EXPECT_EQ(GetTagValue(dir.write("late-bom.txt", " " + bom + "#TITLE:T\r\n"), "#TITLE"), "");
}

TEST_F(GetTagValueTest, TheEndOfTheFileInsideTheHeaderMeansTheTagIsAbsent) {
  const std::string headerOnly = dir.write("header-only.txt", "#TITLE:T\r\n#ARTIST:A");
  EXPECT_EQ(GetTagValue(headerOnly, "#EDITION"), "");
  EXPECT_EQ(GetTagValue(headerOnly, "#ARTIST"), "A");
  EXPECT_EQ(GetTagValue(dir.write("empty.txt", ""), "#TITLE"), "");
}

TEST_F(GetTagValueTest, AMissingFileOrAFolderGivesTheEmptyString) {
  EXPECT_EQ(GetTagValue(dir.at("none.txt"), "#TITLE"), "");
  EXPECT_EQ(GetTagValue(dir.makeFolder("folder.txt"), "#TITLE"), "");
  ASSERT_EQ(::mkfifo(dir.at("fifo.txt").c_str(), 0644), 0);
  EXPECT_EQ(GetTagValue(dir.at("fifo.txt"), "#TITLE"), "");
}

TEST_F(GetTagValueTest, The255LimitsOverflowWithTheLibraryPrefix) {
  // 6 + 248 = 254 bytes come before the colon, so "ok" is still read. colonAt256 has 7 + 248 = 255
  // bytes before its colon, so that line overflows.
  const std::string longValueAt255 = "#TITLE" + std::string(248, 'x') + ":ok";  // colon at 255
  const std::string colonAt256 = "#ARTIST" + std::string(248, 'x') + ":late";
  const std::string song = dir.write("song.txt", longValueAt255 + "\r\n" + colonAt256 + "\r\n#GENRE:g\r\n\r\n");

  EXPECT_EQ(GetTagValue(song, "#TITLE"), "ok");
  // GENRE is still found after the overflowing line, because that line does not match "#GENRE".
  EXPECT_EQ(GetTagValue(song, "#GENRE"), "g");
  const RuntimeError late = tagError(song, "#ARTIST");
  EXPECT_EQ(late.number(), err::Overflow);
  EXPECT_TRUE(late.description().starts_with(kLibraryErrorPrefix)) << late.description();

  // "#" plus 254 bytes is a 255-byte name, which is allowed and simply absent.
  EXPECT_EQ(GetTagValue(song, "#" + std::string(254, 'A')), "");
  EXPECT_EQ(tagError(song, std::string(255, 'A')).number(), err::Overflow);  // 256 with its "#"
  // The name is checked before the file is looked for.
  EXPECT_EQ(tagError(dir.at("none.txt"), "#" + std::string(255, 'A')).number(), err::Overflow);
}

TEST_F(GetTagValueTest, AnUnreadableFileFailsWithPermissionDenied) {
  const std::string song = dir.write("locked.txt", "#TITLE:T\r\n");
  ::chmod(song.c_str(), 0);
  // With mode 0 the unprivileged user cannot read the file, and the error text holds its path.
  test::Unprivileged nobody;
  const RuntimeError failure = tagError(song, "#TITLE");
  EXPECT_EQ(failure.number(), err::PermissionDenied);
  EXPECT_TRUE(failure.description().starts_with(kLibraryErrorPrefix));
  EXPECT_NE(failure.description().find(song), std::string::npos);
}

TEST_F(GetTagValueTest, HeaderLinesLongerThanOneReadAreWhole) {
  const std::string longTitle(10000, 't');
  const std::string song =
      dir.write("long.txt", "#COMMENT:" + std::string(5000, 'c') + "\r\n#TITLE:" + longTitle + "\r\n");
  // A 10000-byte value, after a 5000-byte line, comes back whole.
  EXPECT_EQ(GetTagValue(song, "#TITLE"), longTitle);
}

TEST_F(GetTagValueTest, TheListedColumnsBeyondTheFirstFourTakeTagsByTheirWholeNameInAnyCase) {
  const std::string song = dir.write("song.txt",
                                     "#ARTISTS:Prefix\r\n#title:lower\r\n#YEARS:9\r\n#language:German\r\n"
                                     "#Year:1999\r\n#bpm:120\r\n#CREATORX:no\r\n#VERSION:1.0.0\r\n\r\n");
  // The expected array shows that the first column takes "Prefix" from #ARTISTS by prefix and that
  // "#title" is not taken. It also shows that later columns skip #YEARS and #CREATORX but take
  // #language, #Year and #bpm in any case.
  const SeenSong listed = readListedSong(fileSystem().OpenTextFile(song));
  EXPECT_EQ(listed.values,
            (std::array<std::string, kListedTags.size()>{"Prefix", "", "", "", "German", "1999", "120", "", "1.0.0"}));
}

TEST(MediaFileExistsTest, CountsOnlyAFileBesideTheSongNamedWithoutSeparators) {
  TempFolder dir;
  const std::string song = dir.write("album/song.txt", "#MP3:a.mp3\r\n");
  dir.write("album/a.mp3", "");
  dir.write("album/sub/b.mp3", "");
  dir.makeFolder("album/folder.mp3");
  ASSERT_EQ(::symlink("a.mp3", dir.at("album/link.mp3").c_str()), 0);
  ASSERT_EQ(::symlink("gone.mp3", dir.at("album/dangling.mp3").c_str()), 0);

  // A symlink to an existing file counts. A dangling link, a different case, a leading space, a
  // folder, an empty name, a slash or backslash, or an absolute path does not.
  EXPECT_TRUE(MediaFileExists(song, "a.mp3"));
  EXPECT_TRUE(MediaFileExists(song, "link.mp3"));
  EXPECT_FALSE(MediaFileExists(song, "dangling.mp3"));
  EXPECT_FALSE(MediaFileExists(song, "A.MP3"));
  EXPECT_FALSE(MediaFileExists(song, " a.mp3"));
  EXPECT_FALSE(MediaFileExists(song, "folder.mp3"));
  EXPECT_FALSE(MediaFileExists(song, ""));
  EXPECT_FALSE(MediaFileExists(song, "sub/b.mp3"));
  EXPECT_FALSE(MediaFileExists(song, "sub\\b.mp3"));
  EXPECT_FALSE(MediaFileExists(song, dir.at("album/a.mp3")));
}

}  // namespace
}  // namespace melvo
