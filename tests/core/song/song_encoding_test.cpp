/*
 * Tests that each song's text encoding is applied the same way by the folder scan, the tag report
 * and the song text decoder. writeEncodedSongs writes songs in several encodings. Every
 * BuildFileList row and every ValidateSongTags block must show the expected artist and title, and
 * the scan and decodeSongText must agree on the encoding. Encoding the decoded text must give back
 * the original bytes, undecodable ones included. A last case checks when #AUDIO is reported
 * instead of #MP3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/library/folder_scan.h"
#include "core/library/validate_song_tags.h"
#include "core/song/song_file_tools.h"
#include "core/song/song_text_file.h"
#include "core/text/text_codec.h"
#include "support/encoded_songs.h"
#include "support/temp_folder.h"

namespace melvo {
namespace {

using test::EncodedSong;

// Rows of a scan, shown in the encoding each song reports.
class ShownRows : public SongRowStore {
 public:
  // When the scan reports an encoding, values are converted with displayText; otherwise the raw
  // bytes are kept.
  void addSong(IndexedSong song) override {
    names.push_back(song.name);
    const std::optional<TextEncoding> encoding = song.song.encoding;
    auto& row = rows.emplace_back();
    for (std::size_t i = 0; i < row.size(); ++i) {
      row[i] = encoding ? displayText(song.song.values[i], *encoding) : song.song.values[i];
    }
    encodings.push_back(encoding);
  }
  std::size_t index(const std::string& name) const {
    // An unknown name gives names.size(), so shown() then throws through rows.at.
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  std::array<std::string, 2> shown(const std::string& name) const { return rows.at(index(name)); }
  std::vector<std::string> names;
  std::vector<std::array<std::string, 2>> rows;  // artist, title as shown
  std::vector<std::optional<TextEncoding>> encodings;
};

struct Report : ReportText {
  void clear() override { text.clear(); }
  void append(const std::string& utf8Text) override { text += utf8Text; }
  std::string text;
};

TEST(SongEncoding, TheListTheReportAndTheViewerShowEachSongInItsOneEncoding) {
  test::TempFolder dir;
  const std::vector<EncodedSong> songs = test::writeEncodedSongs(dir);
  ShownRows rows;
  BuildFileList(dir.at("songs"), rows, [] { return true; });
  ASSERT_EQ(rows.rows.size(), songs.size());
  for (const EncodedSong& song : songs) {
    SCOPED_TRACE(song.name);
    EXPECT_EQ(rows.shown(song.name), (std::array<std::string, 2>{song.artist, song.title}));
    Report report;
    ValidateSongTags(dir.at("songs/" + song.name), report);
    EXPECT_NE(report.text.find("#ARTIST: " + song.artist + "\r\n#TITLE: " + song.title), std::string::npos)
        << report.text;
    // Only the utf16 songs are checked for an MP3 line.
    if (song.name.starts_with("utf16")) {
      EXPECT_NE(report.text.find("#MP3: Exists"), std::string::npos);
    }
    const SongText loaded = decodeSongText(song.bytes);
    EXPECT_NE(loaded.text.find(song.artist), std::string::npos) << loaded.text;
    EXPECT_EQ(rows.encodings[rows.index(song.name)], loaded.format.encoding) << "the list and the viewer agree";
    // Decoding and then encoding again must reproduce the exact bytes on disk.
    EXPECT_EQ(encodeSongText(loaded.text, loaded.format), song.bytes) << "decoded and encoded again";
  }
}

TEST(SongEncoding, UndecodableBytesAreShownAndKept) {
  const SongText stray = decodeSongText(test::encodedSongs().back().bytes);
  EXPECT_EQ(stray.format.encoding, TextEncoding::Utf8) << "the header decides";
  EXPECT_NE(stray.text.find("caf\xF4\x8F\xBB\xA9"), std::string::npos) << "0xE9 as the private character U+10FEE9";
  // The appended "more\n" comes back as "more\r\n", and the undecodable byte is written back
  // unchanged.
  EXPECT_EQ(encodeSongText(stray.text + "more\n", stray.format), test::encodedSongs().back().bytes + "more\r\n");
}

TEST(SongEncoding, ASongWithoutMp3ReportsItsAudioFile) {
  test::TempFolder dir;
  const std::string audioOnly = dir.write("s/audio.txt", "#ARTIST:A\r\n#TITLE:T\r\n#AUDIO:a.ogg\r\n\r\n");
  const std::string both = dir.write("s/both.txt", "#ARTIST:A\r\n#TITLE:T\r\n#AUDIO:a.ogg\r\n#MP3:m.mp3\r\n\r\n");
  const std::string missing = dir.write("s/missing.txt", "#ARTIST:A\r\n#TITLE:T\r\n#AUDIO:gone.ogg\r\n\r\n");
  dir.write("s/a.ogg", "");
  Report report;
  // audioOnly reports AUDIO because it has no MP3. both reports only its MP3, which is Missing
  // since m.mp3 is never written. missing names an AUDIO file that is absent.
  for (const std::string& song : {audioOnly, both, missing}) ValidateSongTags(song, report);
  const std::string tail = "=== #COVER: Missing ===\r\n=== #BACKGROUND: Missing ===\r\n=== #VIDEO: Missing ===\r\n";
  EXPECT_EQ(report.text, "\r\n#ARTIST: A\r\n#TITLE: T\r\n#AUDIO: Exists\r\n" + tail +
                             "\r\n#ARTIST: A\r\n#TITLE: T\r\n=== #MP3: Missing ===\r\n" + tail +
                             "\r\n#ARTIST: A\r\n#TITLE: T\r\n=== #AUDIO: Missing ===\r\n" + tail);
}

}  // namespace
}  // namespace melvo
