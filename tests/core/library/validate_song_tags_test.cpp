/*
 * Tests that ValidateSongTags appends one report block per song. Each block is a leading CR LF,
 * the artist and title lines, and one line per media tag saying whether the named file exists
 * beside the song, with missing files framed by "===". A song path that does not exist still gives
 * a block with empty values, while a song whose header overflows throws and adds nothing.
 * ValidateSongsInOrder is then held to the same output as calling ValidateSongTags one song at a
 * time, and it must stop once its callback returns false.
 */
#include "core/library/validate_song_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/song/song_file_tools.h"
#include "support/temp_folder.h"

namespace melvo {
namespace {

// Keeps every appended piece and counts the append calls, so a test can check that each song's
// block arrives in a single append.
class RecordingReport : public ReportText {
 public:
  void clear() override { text.clear(); }
  void append(const std::string& utf8Text) override {
    text += utf8Text;
    ++appends;
  }
  std::string text;
  int appends = 0;
};

// Song a names none.jpg, which is never written, and has no VIDEO tag, so both are Missing. Its
// BACKGROUND is Missing too, even though a file named exactly "sub\b.jpg" is written beside it,
// because a backslash counts as a separator for MediaFileExists.
TEST(ValidateSongTagsTest, AppendsOneBlockPerSongTellingWhichMediaFilesExist) {
  test::TempFolder dir;
  const std::string first = dir.write("a/song.txt",
                                      "#ARTIST:Ren\xE9"
                                      "e\r\n#TITLE: Caf\xC3\xA9\r\n#MP3:a.mp3\r\n#COVER:none.jpg\r\n"
                                      "#BACKGROUND:sub\\b.jpg\r\n\r\nlyrics\r\n");
  dir.write("a/a.mp3", "");
  dir.write("a/sub\\b.jpg", "");
  const std::string second = dir.write("b/song.txt",
                                       "#ARTIST:\r\n#TITLE:\r\n#MP3:m.mp3\r\n#COVER:c.jpg\r\n#BACKGROUND:b.jpg\r\n"
                                       "#VIDEO:v.avi\r\n\r\n");
  // Every media name the second song lists is created, so all four lines read Exists, while its
  // empty ARTIST and TITLE values still get their lines.
  for (const char* media : {"b/m.mp3", "b/c.jpg", "b/b.jpg", "b/v.avi"}) dir.write(media, "");

  RecordingReport report;
  ValidateSongTags(first, report);
  ValidateSongTags(second, report);
  // Two songs give exactly two appends: each whole block, with its leading CR LF, goes out in one
  // call.
  EXPECT_EQ(report.appends, 2);
  EXPECT_EQ(report.text,
            "\r\n"
            "#ARTIST: Ren\xC3\xA9"
            "e\r\n"
            "#TITLE:  Caf\xC3\x83\xC2\xA9\r\n"  // one encoding per file: this header is Windows-1252
            "#MP3: Exists\r\n"
            "=== #COVER: Missing ===\r\n"
            "=== #BACKGROUND: Missing ===\r\n"
            "=== #VIDEO: Missing ===\r\n"
            "\r\n"
            "#ARTIST: \r\n"
            "#TITLE: \r\n"
            "#MP3: Exists\r\n"
            "#COVER: Exists\r\n"
            "#BACKGROUND: Exists\r\n"
            "#VIDEO: Exists\r\n");
}

TEST(ValidateSongTagsTest, AMissingSongHasEmptyValuesAndAFailingSongAddsNothing) {
  test::TempFolder dir;
  RecordingReport report;
  // dir.at only names a path, so gone.txt never exists, and its block looks like a song with no
  // tags: empty artist and title, and every media tag Missing, MP3 included.
  ValidateSongTags(dir.at("gone.txt"), report);
  EXPECT_EQ(report.text,
            "\r\n#ARTIST: \r\n#TITLE: \r\n=== #MP3: Missing ===\r\n=== #COVER: Missing ===\r\n"
            "=== #BACKGROUND: Missing ===\r\n=== #VIDEO: Missing ===\r\n");

  const std::string before = report.text;
  // The VIDEO tag name runs 306 bytes before its colon, past the 255-byte limit that GetTagValue
  // enforces, so validating this song throws Overflow.
  const std::string broken = dir.write("broken.txt", "#ARTIST:A\r\n#VIDEO" + std::string(300, 'v') + ":x\r\n\r\n");
  try {
    ValidateSongTags(broken, report);
    ADD_FAILURE();
  } catch (const RuntimeError& failure) {
    EXPECT_EQ(failure.number(), err::Overflow);
    EXPECT_TRUE(failure.description().starts_with(kLibraryErrorPrefix));
  }
  // The failure comes before anything is appended, so the report still holds only the earlier
  // block.
  EXPECT_EQ(report.text, before);
}

// Read by eight workers at once, the blocks and failures still come in the
// songs' order, and taking fewer stops the reads.
TEST(ValidateSongTagsTest, ValidatingInOrderOnWorkersGivesWhatOneAtATimeGives) {
  test::TempFolder dir;
  std::vector<std::string> songs;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "s" + std::to_string(i);
    // Every seventh song is a path that is never written, and every third folder gets its a.mp3,
    // so the 200 songs mix absent files, Exists lines and Missing lines.
    songs.push_back(i % 7 == 0 ? dir.at(name + "/missing.txt")
                               : dir.write(name + "/song.txt", "#ARTIST:" + name + "\r\n#MP3:a.mp3\r\n"));
    if (i % 3 == 0) dir.write(name + "/a.mp3", "");
  }
  // The last song's first tag name is 300 bytes long, so its validation throws, and both runs must
  // put its failure text last.
  songs.push_back(dir.write("bad/song.txt", "#" + std::string(300, 'x') + ":y\r\n#ARTIST" + std::string(300, 'x')));
  RecordingReport oneAtATime;
  for (const std::string& song : songs) {
    try {
      ValidateSongTags(song, oneAtATime);
    } catch (const RuntimeError& failure) {
      oneAtATime.append("failed: " + failure.description());
    }
  }
  RecordingReport inOrder;
  const ReadAheadOptions workers{.workers = 8, .window = 16, .slowRead = {}, .slowReadsToStart = 1};
  // The callback receives either an error or a block, and returning true asks for the next song.
  // Matching oneAtATime shows that results arrive in list order whichever worker finishes first.
  ValidateSongsInOrder(songs, workers, [&](SongValidation&& song) {
    inOrder.append(song.error ? "failed: " + song.error->description() : song.block);
    return true;
  });
  EXPECT_EQ(inOrder.text, oneAtATime.text);

  int taken = 0;
  // Returning false on the tenth call ends the run, so taken stops at 10 rather than reaching all
  // 201 songs.
  ValidateSongsInOrder(songs, workers, [&](SongValidation&&) { return ++taken < 10; });
  EXPECT_EQ(taken, 10);
}

}  // namespace
}  // namespace melvo
