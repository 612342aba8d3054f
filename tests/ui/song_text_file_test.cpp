/*
 * Tests the song text file helpers: line endings are remembered on decode and restored on encode,
 * backup names never clash, a save writes the backup before the song and refuses text it cannot
 * encode, the viewer refuses files beyond its size or line limits, and a save of a missing file
 * writes nothing. Every call gets the same local time from moment(), so backup names can be
 * checked as exact strings.
 */
#include "ui/song_text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <tuple>

#include "common/runtime_error.h"
#include "support/temp_folder.h"
#include "support/test_time.h"

namespace melvo {
namespace {

using test::readFile;

// A fixed time from the test support, which gives each backup name a known timestamp suffix.
std::tm moment() { return test::localTimeAt(); }

TEST(SongTextFile, DecodeRemembersLineEndingAndEncodeRestoresTheBytes) {
  const struct {
    std::string bytes;
    LineEnding ending;
  } cases[] = {
      {"a\r\nb\r\n", LineEnding::CrLf}, {"a\nb\n", LineEnding::Lf},     {"a\rb\r", LineEnding::Cr},
      {"no break", LineEnding::CrLf},   {"\xEF\xBB\xBF" "a\nb", LineEnding::Lf}, {"caf\xE9\r\n", LineEnding::CrLf},
  };
  // Each case must round-trip to its exact bytes, and the decoded text holds only LF; a text with
  // no line break defaults to CR LF, and a leading BOM is restored on encode.
  for (const auto& c : cases) {
    const SongText song = decodeSongText(c.bytes);
    EXPECT_EQ(song.format.lineEnding, c.ending) << c.bytes;
    EXPECT_EQ(song.text.find('\r'), std::string::npos);
    EXPECT_EQ(encodeSongText(song.text, song.format), c.bytes);
  }
}

TEST(SongTextFile, MixedLineEndsTakeTheMostCommonOne) {
  // Counted: three LF (after a, b and e), one CR LF and one CR, so LF wins and every line ends in
  // LF on encode.
  const SongText song = decodeSongText("a\nb\nc\r\nd\re\n");
  EXPECT_EQ(song.text, "a\nb\nc\nd\ne\n");
  EXPECT_EQ(song.format.lineEnding, LineEnding::Lf);
  EXPECT_EQ(encodeSongText(song.text, song.format), "a\nb\nc\nd\ne\n");
}

TEST(SongTextFile, BackupNamesNeverRepeat) {
  std::set<std::string> taken;
  const auto isTaken = [&](const std::string& name) { return taken.count(name) > 0; };
  // The predicate decides which names are taken; when the plain timestamp name is taken, -2 is
  // appended, then -3, and so on.
  const std::string first = backupPathFor("/s/song.txt", moment(), isTaken);
  EXPECT_EQ(first, "/s/song.txt.20261207140509");
  taken.insert(first);
  EXPECT_EQ(backupPathFor("/s/song.txt", moment(), isTaken), "/s/song.txt.20261207140509-2");
  taken.insert("/s/song.txt.20261207140509-2");
  EXPECT_EQ(backupPathFor("/s/song.txt", moment(), isTaken), "/s/song.txt.20261207140509-3");
}

TEST(SongTextFile, SaveWritesTheBackupFirstAndRefusesUnencodableText) {
  test::TempFolder dir;
  const std::string song = dir.write("song.txt", "#TITLE:Caf\xE9\r\n");
  ASSERT_EQ(::chmod(song.c_str(), 0600), 0);
  const SongText loaded = LoadSongTextFile(song);
  EXPECT_EQ(loaded.format.encoding, TextEncoding::Windows1252);

  // A character that Windows-1252 cannot encode must throw before anything is written: the song is
  // unchanged and no backup exists.
  EXPECT_THROW(SaveSongTextFile(song, "\u4E2D", loaded.format, moment()), RuntimeError);
  EXPECT_EQ(readFile(song), "#TITLE:Caf\xE9\r\n");
  EXPECT_FALSE(std::filesystem::exists(song + ".20261207140509"));

  const std::string backup = SaveSongTextFile(song, loaded.text + "new\n", loaded.format, moment());
  EXPECT_EQ(readFile(backup), "#TITLE:Caf\xE9\r\n");
  EXPECT_EQ(test::modeOf(backup), 0600u) << "the backup of a private song is private";
  // The added line takes the remembered CR LF ending and Windows-1252 encoding.
  EXPECT_EQ(readFile(song), "#TITLE:Caf\xE9\r\nnew\r\n");
}

TEST(SongTextFile, TheViewerRefusesFilesBeyondItsLimitsNamingFileSizeAndLimit) {
  test::TempFolder dir;
  // 100 GB without disk space: refused by its size before a byte is read.
  const std::string huge = dir.write("huge.txt", "");
  // 100 << 30 = 107,374,182,400 bytes; resize_file only sets the length, so the size must be
  // checked before any read.
  std::filesystem::resize_file(huge, std::uintmax_t{100} << 30);
  const std::string longLine = dir.write("line.txt", "#TITLE:x\r\n" + std::string(kMaxViewerLineBytes + 1, 'a'));
  for (const auto& [path, size, limit] : {std::tuple(huge, std::string("107374182400"), kMaxViewerFileBytes),
                                          std::tuple(longLine, std::to_string(kMaxViewerLineBytes + 1),
                                                     kMaxViewerLineBytes)}) {
    try {
      LoadSongTextFile(path);
      ADD_FAILURE() << path << " was opened";
    } catch (const RuntimeError& refusal) {
      // Both refusals report Overflow and name the path, the actual size and the limit.
      EXPECT_EQ(refusal.number(), err::Overflow);
      for (const std::string& part : {path, size, std::to_string(limit)}) {
        EXPECT_NE(refusal.description().find(part), std::string::npos) << refusal.description();
      }
    }
  }
  // The largest file in the longest lines opens.
  std::string lines;
  // Adds full-length lines as long as one more line and its LF still fit; the 'b' tail is then
  // shorter than kMaxViewerLineBytes + 1, so it stays within the line limit, and the file is
  // exactly kMaxViewerFileBytes long.
  while (lines.size() + kMaxViewerLineBytes + 1 <= kMaxViewerFileBytes) {
    lines += std::string(kMaxViewerLineBytes, 'a') + "\n";
  }
  lines += std::string(kMaxViewerFileBytes - lines.size(), 'b');
  EXPECT_EQ(LoadSongTextFile(dir.write("largest.txt", lines)).bytes, lines);
}

TEST(SongTextFile, SaveOfAVanishedSongWritesNothing) {
  test::TempFolder dir;
  const std::string song = dir.at("gone.txt");
  // An empty format is passed; the missing file must cause a throw before either the song or its
  // backup is created.
  EXPECT_THROW(SaveSongTextFile(song, "text", {}, moment()), RuntimeError);
  EXPECT_FALSE(std::filesystem::exists(song));
  EXPECT_FALSE(std::filesystem::exists(song + ".20261207140509"));
}

}  // namespace
}  // namespace melvo
