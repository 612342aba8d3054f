/*
 * Builds the hostile test library below dir/lib. It holds good songs, hostile song files and
 * names, a deep folder chain, and entries a scan must skip: a FIFO, links that lead up or out, a
 * dangling link, locked items and items that vanish mid-scan. song() writes each file and records
 * its expected values under the path the write returns, and writeHostileEntries fills skipped.
 * writeHostileSongs must run before writeHostileEntries, because lib/h must exist before mkfifo
 * and the links can be made in it.
 */
#include "support/hostile_library.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/base/runtime_error.h"
#include "support/unprivileged.h"

namespace melvo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// 300 good songs and a chain of 3000 levels.
constexpr int kGoodSongs = 300;
constexpr int kDepth = 3000;
// 50 MiB: 50 shifted left by 20.
constexpr std::size_t kHugeLineBytes = 50u << 20;

// One file written in pieces, so the 50 MB line costs no 50 MB string.
void writeHugeLine(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Only the first 1 MiB piece starts with "#ARTIST:", and the file contains no line break.
  // Together these make one 50 MiB header line.
  std::string piece(1u << 20, 'a');
  piece.replace(0, 8, "#ARTIST:");
  for (std::size_t done = 0; done < kHugeLineBytes; done += piece.size()) {
    ASSERT_EQ(::write(fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    // Later pieces are all 'a', so the tag name is written just once.
    piece.assign(piece.size(), 'a');
  }
  ::close(fd);
}

// Bytes of every value, CR, LF and NUL among them, that do not begin with "#".
std::string binaryBytes() {
  // The first bytes are not "#" and already include CR and LF.
  std::string bytes = "\x89PNG\r\n\x1a\n"s;
  unsigned state = 12345;
  // 65536 pseudo-random bytes follow. The fixed seed makes them the same on every run, and each
  // byte is taken from bits 16 to 23 of the state.
  for (int i = 0; i < 65536; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

}  // namespace

HostileLibrary::HostileLibrary(const TempFolder& dir) : m_dir(dir), m_lib(dir.makeFolder("lib")) {
  writeGoodSongs();
  writeHostileSongs();
  writeHostileEntries();
  // A scan run as an ordinary user may delete in the library while it runs.
  ::chmod(m_lib.c_str(), 0777);
  ::chmod(dir.at("lib/zz_removed").c_str(), 0777);
}

// Deletes the file and the folder that the scan is expected to skip when they have gone.
void HostileLibrary::removeVanishingItems() const {
  fs::remove(m_dir.at("lib/zz_gone.txt"));
  fs::remove_all(m_dir.at("lib/zz_removed"));
}

// The expected values are keyed by the full path that write returns.
void HostileLibrary::song(const std::string& relative, const std::string& bytes, const Tags& tags) {
  expected[m_dir.write("lib/" + relative, bytes)] = tags;
}

void HostileLibrary::writeGoodSongs() {
  const char* genres[] = {"Pop", "Rock", "Schlager", "Chanson"};
  // i % 3 picks the artist's encoding, i % 4 the genre and whether the song goes into sub, i % 10
  // the folder and i % 7 the edition. For example, i = 6 gives "Artist 6", Schlager and Edition 6
  // in good6/song6.txt.
  for (int i = 0; i < kGoodSongs; ++i) {
    const std::string n = std::to_string(i);
    std::string artist = "Artist " + n;
    if (i % 3 == 1) artist = "Caf\xE9 Crew " + n;               // Windows-1252
    if (i % 3 == 2) artist = "Zo\xC3\xAB & S\xC3\xB8ren " + n;  // UTF-8
    const Tags tags = {artist, "Song " + n, genres[i % 4], "Edition " + std::to_string(i % 7)};
    const std::string folder = "good" + std::to_string(i % 10) + (i % 4 == 0 ? "/sub" : "");
    song(folder + "/song" + n + ".txt",
         "#TITLE:" + tags[1] + "\r\n#ARTIST:" + tags[0] + "\r\n#EDITION:" + tags[3] + "\r\n#GENRE:" + tags[2] +
             "\r\n#MP3:song.mp3\r\nLyrics\r\n",
         tags);
  }
  // a.txt and b.txt are two root songs with the same title. With zz_gone.txt they make three root
  // songs.
  song("a.txt", "#ARTIST:First\r\n#TITLE:In The Root\r\n", {"First", "In The Root", "", ""});
  song("b.txt", "#ARTIST:Second\r\n#TITLE:In The Root\r\n", {"Second", "In The Root", "", ""});
}

void HostileLibrary::writeHostileSongs() {
  // Files that yield no tags are still listed, with empty values.
  song("h/empty.txt", "", {});
  song("h/header_only.txt", "#ARTIST:Only\r\n#TITLE:Header", {"Only", "Header", "", ""});
  song("h/bom_alone.txt", "\xEF\xBB\xBF", {});
  // A UTF-8 sequence cut off at the end is listed with its bytes as stored.
  song("h/truncated.txt", "#ARTIST:Caf\xC3\xA9\r\n#TITLE:Tail\xE2\x82", {"Caf\xC3\xA9", "Tail\xE2\x82", "", ""});
  song("h/unassigned.txt", "#ARTIST:\x81\x8D\x8F\x90\x9D\r\n#TITLE:Unassigned\r\n",
       {"\x81\x8D\x8F\x90\x9D", "Unassigned", "", ""});
  // NUL bytes stay inside values. A NUL at the start of a line hides that line's #GENRE, so genre
  // is expected empty.
  song("h/nul.txt", "#ARTIST:Nul\0Inside\r\n#TITLE:After\0\r\n\0#GENRE:Hidden\r\n"s,
       {"Nul\0Inside"s, "After\0"s, "", ""});
  // Lines ended by CR alone, by LF alone or by a mix of both must all separate tags.
  song("h/cr_only.txt", "#ARTIST:Cr\r#TITLE:Only\r#GENRE:Pop\r#EDITION:One\r", {"Cr", "Only", "Pop", "One"});
  song("h/lf_only.txt", "#ARTIST:Lf\n#TITLE:Only\n#GENRE:Rock\n#EDITION:Two\n", {"Lf", "Only", "Rock", "Two"});
  song("h/mixed.txt", "#ARTIST:Mixed\r\n#TITLE:Ends\n#GENRE:Jazz\r#EDITION:Three\r\n",
       {"Mixed", "Ends", "Jazz", "Three"});
  // A header line without a colon is expected to be listed whole as the artist.
  song("h/no_colon.txt", "#ARTIST Without Colon\r\n#TITLE:Has One\r\n", {"#ARTIST Without Colon", "Has One", "", ""});
  song("h/binary.txt", binaryBytes(), {});
  song("h/caf\xE9.txt", "#ARTIST:Latin Name\r\n", {"Latin Name", "", "", ""});
  song("h/new\nline.txt", "#ARTIST:Newline Name\r\n", {"Newline Name", "", "", ""});
  song("h/x.txt/inside.txt", "#ARTIST:In A Folder Named x.txt\r\n", {"In A Folder Named x.txt", "", "", ""});
  // The tag name grows longer than 300 characters. That line adds nothing, while artist and title
  // are still read.
  song("h/overflow.txt", "#ARTIST:Over\r\n#TITLE:Flow\r\n#MP3" + std::string(300, 'x') + ":a.mp3\r\n",
       {"Over", "Flow", "", ""});
  // A header line past the header's limit ends the header; a long value
  // within it is kept whole.
  writeHugeLine(m_dir.at("lib/h/huge.txt"));
  expected[m_dir.at("lib/h/huge.txt")] = {"", "", "", ""};
  const std::string longValue(100000, 'a');
  song("h/long.txt", "#ARTIST:" + longValue + "\r\n", {longValue, "", "", ""});
  // Only the bottom of the 3000 levels holds a song.
  m_deep.emplace(m_dir.makeFolder("lib/deep"), kDepth, [](int level) -> std::optional<std::string> {
    if (level < kDepth) return std::nullopt;
    return "#ARTIST:Deep\r\n#TITLE:Bottom\r\n";
  });
  expected[m_deep->bottom() + "/s.txt"] = {"Deep", "Bottom", "", ""};
}

// Items that are no songs, or that the scan cannot read.
void HostileLibrary::writeHostileEntries() {
  // The FIFO, the links and the dangling link appear in neither expected nor skipped.
  ASSERT_EQ(::mkfifo(m_dir.at("lib/h/fifo.txt").c_str(), 0644), 0);
  fs::create_directory_symlink("..", m_dir.at("lib/h/up"));
  fs::create_directory_symlink("/", m_dir.at("lib/h/root"));
  fs::create_directory_symlink(m_dir.path(), m_dir.at("lib/h/above"));
  fs::create_symlink("nowhere.txt", m_dir.at("lib/h/dangling.txt"));
  // The locked folder and the unreadable file are made with mode 0, so their songs are not listed
  // and they are skipped with PermissionDenied.
  const std::string locked = m_dir.makeFolder("lib/h/locked");
  m_dir.write("lib/h/locked/hidden.txt", "#ARTIST:Hidden\r\n");
  ::chmod(locked.c_str(), 0);
  ::chmod(m_dir.write("lib/h/unreadable.txt", "#ARTIST:Unreadable\r\n").c_str(), 0);
  // These items are written to be listed at first and then removed mid-scan by
  // removeVanishingItems.
  m_dir.write("lib/zz_gone.txt", "#ARTIST:Gone\r\n");
  m_dir.write("lib/zz_removed/song.txt", "#ARTIST:Removed\r\n");
  skipped = {{locked, err::PermissionDenied},
             {m_dir.at("lib/h/unreadable.txt"), err::PermissionDenied},
             {m_dir.at("lib/zz_gone.txt"), err::FileNotFound},
             {m_dir.at("lib/zz_removed"), err::PathNotFound}};
}

}  // namespace melvo::test
