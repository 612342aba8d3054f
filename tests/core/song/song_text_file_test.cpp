/*
 * Tests the song text layer. decodeSongText turns file bytes into text with \n line ends, plus a
 * format holding the encoding and the most common line ending, and encodeSongText reverses it.
 * LoadSongTextFile and SaveSongTextFile read and write files through them, and backupPathFor names
 * the backup. A save writes that backup first, must keep the group, mode bits, extended attributes
 * and access list on both files, and must write nothing when it fails. Loading refuses files
 * beyond the viewer's byte, line-length and line-count limits with an Overflow error naming the
 * file, its size and the limit.
 */
#include "core/song/song_text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <tuple>

#include "core/base/runtime_error.h"
#include "support/deep_tree.h"
#include "support/temp_folder.h"
#include "support/test_time.h"
#include "support/unprivileged.h"

namespace melvo {
namespace {

using test::readFile;

// Every call gives the same fixed local time, so the backup names below can be spelled out as
// exact strings.
std::tm moment() { return test::localTimeAt(); }

TEST(SongTextFile, DecodeRemembersLineEndingAndEncodeRestoresTheBytes) {
  const struct {
    std::string bytes;
    LineEnding ending;
  } cases[] = {
      {"a\r\nb\r\n", LineEnding::CrLf},
      {"a\nb\n", LineEnding::Lf},
      {"a\rb\r", LineEnding::Cr},
      {"no break", LineEnding::CrLf},
      {"\xEF\xBB\xBF"
       "a\nb",
       LineEnding::Lf},
      {"caf\xE9\r\n", LineEnding::CrLf},
  };
  // Each case decodes, checks that no carriage return survives in the text, and re-encodes to the
  // exact original bytes. Text without any break falls back to CrLf, and the non-UTF-8 byte E9
  // comes back unchanged.
  for (const auto& c : cases) {
    const SongText song = decodeSongText(c.bytes);
    EXPECT_EQ(song.format.lineEnding, c.ending) << c.bytes;
    EXPECT_EQ(song.text.find('\r'), std::string::npos);
    EXPECT_EQ(encodeSongText(song.text, song.format), c.bytes);
  }
}

TEST(SongTextFile, MixedLineEndsTakeTheMostCommonOne) {
  // The line ends are three LF, one CRLF and one CR, so LF wins. Every end becomes \n, and
  // encoding writes LF throughout, so the original mix is not restored.
  const SongText song = decodeSongText("a\nb\nc\r\nd\re\n");
  EXPECT_EQ(song.text, "a\nb\nc\nd\ne\n");
  EXPECT_EQ(song.format.lineEnding, LineEnding::Lf);
  EXPECT_EQ(encodeSongText(song.text, song.format), "a\nb\nc\nd\ne\n");
}

TEST(SongTextFile, BackupNamesNeverRepeat) {
  std::set<std::string> taken;
  const auto isTaken = [&](const std::string& name) { return taken.count(name) > 0; };
  // With no name taken, the backup is the song path plus a dot and the timestamp. Each taken name
  // moves on to the next suffix, -2 then -3, until isTaken answers false.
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
  // The byte E9 is not valid UTF-8, so the loaded format records a non-UTF-8 encoding that the
  // save has to keep.
  const SongText loaded = LoadSongTextFile(song);
  EXPECT_FALSE(isUtf8(loaded.format.encoding));

  // U+4E2D has no byte in that encoding, so the save throws before touching the disk: neither the
  // song nor a backup changes.
  EXPECT_THROW(SaveSongTextFile(song, "\u4E2D", loaded.format, moment()), RuntimeError);
  EXPECT_EQ(readFile(song), "#TITLE:Caf\xE9\r\n");
  EXPECT_FALSE(std::filesystem::exists(song + ".20261207140509"));

  const std::string backup = SaveSongTextFile(song, loaded.text + "new\n", loaded.format, moment());
  EXPECT_EQ(readFile(backup), "#TITLE:Caf\xE9\r\n");
  EXPECT_EQ(test::modeOf(backup), 0600u) << "the backup of a private song is private";
  // The appended line is written with the song's CRLF ending and its encoding, although the new
  // text used \n.
  EXPECT_EQ(readFile(song), "#TITLE:Caf\xE9\r\nnew\r\n");
}

TEST(SongTextFile, TheViewerRefusesFilesBeyondItsLimitsNamingFileSizeAndLimit) {
  test::TempFolder dir;
  // 100 GB without disk space: refused by its size before a byte is read.
  const std::string huge = dir.write("huge.txt", "");
  // resize_file gives a sparse file of 100 GiB, which is the 107374182400 the refusal must name.
  std::filesystem::resize_file(huge, std::uintmax_t{100} << 30);
  const std::string longLine = dir.write("line.txt", "#TITLE:x\r\n" + std::string(kMaxViewerLineBytes + 1, 'a'));
  const std::string manyLines = dir.write("lines.txt", std::string(kMaxViewerLines, '\n'));
  // Each tuple pairs a file with the size text and the limit its refusal message must contain. The
  // kMaxViewerLines newlines count as one more line, reported with a " lines" suffix.
  for (const auto& [path, size, limit] :
       {std::tuple(huge, std::string("107374182400"), kMaxViewerFileBytes),
        std::tuple(longLine, std::to_string(kMaxViewerLineBytes + 1), kMaxViewerLineBytes),
        std::tuple(manyLines, std::to_string(kMaxViewerLines + 1) + " lines", kMaxViewerLines)}) {
    try {
      LoadSongTextFile(path);
      ADD_FAILURE() << path << " was opened";
    } catch (const RuntimeError& refusal) {
      EXPECT_EQ(refusal.number(), err::Overflow);
      for (const std::string& part : {path, size, std::to_string(limit)}) {
        EXPECT_NE(refusal.description().find(part), std::string::npos) << refusal.description();
      }
    }
  }
  // The largest file in the longest lines opens.
  std::string lines;
  // Full lines of kMaxViewerLineBytes plus a newline are added while another still fits. The rest
  // is padded with b so the file is exactly kMaxViewerFileBytes long, and no line, including the
  // last, exceeds the line limit.
  while (lines.size() + kMaxViewerLineBytes + 1 <= kMaxViewerFileBytes) {
    lines += std::string(kMaxViewerLineBytes, 'a') + "\n";
  }
  lines += std::string(kMaxViewerFileBytes - lines.size(), 'b');
  EXPECT_EQ(LoadSongTextFile(dir.write("largest.txt", lines)).bytes, lines);
  // kMaxViewerLines - 1 newlines give exactly kMaxViewerLines lines, the largest count that still
  // opens.
  EXPECT_NO_THROW(LoadSongTextFile(dir.write("most-lines.txt", std::string(kMaxViewerLines - 1, '\n'))));
}

// An access control list that lets user 1000 read besides the owner, the
// group and the others, in the form the system stores it.
std::string aclLettingUser1000Read() {
  // Each field is copied from the integer's own bytes in host byte order: four bytes for the
  // version and ids, two for the tag and permissions.
  std::string acl;
  const auto add32 = [&acl](std::uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
  const auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    acl.append(reinterpret_cast<const char*>(&tag), 2);
    acl.append(reinterpret_cast<const char*>(&permissions), 2);
    add32(id);
  };
  add32(2);                    // version
  entry(0x01, 6, 0xFFFFFFFF);  // owner rw
  entry(0x02, 4, 1000);        // user 1000 r
  entry(0x04, 6, 0xFFFFFFFF);  // group rw
  entry(0x10, 6, 0xFFFFFFFF);  // mask rw
  entry(0x20, 4, 0xFFFFFFFF);  // others r
  return acl;
}

std::string attribute(const std::string& path, const char* name) {
  // Reads at most 256 bytes; a missing attribute or a failed read gives an empty string, so a lost
  // attribute shows up as a mismatch rather than a crash.
  std::string value(256, '\0');
  const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
  return value;
}

TEST(SongTextFile, SaveKeepsTheGroupAttributesAndAccessListOfSongAndBackup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving the song to another user and group needs root";
  constexpr gid_t kSharedGroup = 4242;
  test::TempFolder dir;
  const std::string folder = dir.makeFolder("songs");
  const std::string song = dir.write("songs/song.txt", "#TITLE:Old\r\n");
  // The folder is writable by everyone so the unprivileged saver can create the backup beside the
  // song, which now belongs to another user and the shared group.
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  ASSERT_EQ(::chown(song.c_str(), 65534, kSharedGroup), 0);
  const std::string acl = aclLettingUser1000Read();
  ASSERT_EQ(::setxattr(song.c_str(), "user.comment", "kept", 4, 0), 0);
  ASSERT_EQ(::setxattr(song.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
  ASSERT_EQ(::chmod(song.c_str(), 0664), 0);

  // Saved by its owner, who is a member of the song's group.
  ASSERT_TRUE(test::runAsNobodyInGroups({kSharedGroup}, [&] { SaveSongTextFile(song, "#TITLE:New\n", {}, moment()); }));
  EXPECT_EQ(readFile(song), "#TITLE:New\r\n");
  // The rewritten song and the new backup must both carry the shared group, mode 0664, the user
  // attribute and the exact access list bytes.
  for (const std::string& file : {song, song + ".20261207140509"}) {
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
    EXPECT_EQ(status.st_gid, kSharedGroup) << file;
    EXPECT_EQ(status.st_mode & 07777, 0664u) << file;
    EXPECT_EQ(attribute(file, "user.comment"), "kept") << file;
    EXPECT_EQ(attribute(file, "system.posix_acl_access"), acl) << file;
  }
}

TEST(SongTextFile, LongNamesAndPathsSaveAndANameWithoutRoomForItsBackupIsRefused) {
  test::TempFolder dir;
  // Its backup name takes the 255 bytes the file system allows.
  const std::string longest = dir.write(std::string(236, 'n') + ".txt", "old");
  // 236 characters plus .txt make 240 bytes, and the dot and 14-digit timestamp add 15, for
  // exactly 255.
  SaveSongTextFile(longest, "new", {}, moment());
  EXPECT_EQ(readFile(longest), "new");
  EXPECT_EQ(readFile(longest + ".20261207140509"), "old");

  // One more character makes the backup name 256 bytes long, so the save is refused and the song
  // stays as it was.
  const std::string tooLong = dir.write(std::string(237, 'n') + ".txt", "old");
  try {
    SaveSongTextFile(tooLong, "new", {}, moment());
    ADD_FAILURE() << "saved without a backup";
  } catch (const RuntimeError& refusal) {
    EXPECT_NE(refusal.description().find(tooLong), std::string::npos) << refusal.description();
    EXPECT_NE(refusal.description().find("backup would be 256 bytes long"), std::string::npos);
  }
  EXPECT_EQ(readFile(tooLong), "old");
  // Only the two songs and the first backup exist, so the refused save left no partial backup.
  EXPECT_EQ(test::namesIn(dir.path()).size(), 3u);

  // A song whose path is longer than one system call takes.
  const test::DeepTree tree(dir.makeFolder("deep"), 2100, [](int level) -> std::optional<std::string> {
    return level == 2100 ? std::optional<std::string>("old") : std::nullopt;
  });
  const std::string deep = tree.bottom() + "/s.txt";
  // The 2100 nested folders, with the file only at the bottom, push the path past PATH_MAX, so
  // save and load must handle a path the system rejects in one piece.
  ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
  SaveSongTextFile(deep, "new", {}, moment());
  EXPECT_EQ(LoadSongTextFile(deep).bytes, "new");
  EXPECT_EQ(LoadSongTextFile(deep + ".20261207140509").bytes, "old");
}

// The song does not exist, so the save throws and creates neither the song nor a backup.
TEST(SongTextFile, SaveOfAVanishedSongWritesNothing) {
  test::TempFolder dir;
  const std::string song = dir.at("gone.txt");
  EXPECT_THROW(SaveSongTextFile(song, "text", {}, moment()), RuntimeError);
  EXPECT_FALSE(std::filesystem::exists(song));
  EXPECT_FALSE(std::filesystem::exists(song + ".20261207140509"));
}

}  // namespace
}  // namespace melvo
