#include "core/check/indexed_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "support/temp_folder.h"

namespace melvo {
namespace {

using namespace std::chrono_literals;
using Found = std::map<std::string, std::vector<std::string>>;  // file name: "id tag detail" each

class IndexedCheckTest : public ::testing::Test {
 protected:
  Found check() {
    const std::vector<std::string> songs{dir.at("kept/kept.txt"), dir.at("edited/edited.txt"),
                                         dir.at("damaged/damaged.txt")};
    Found found;
    RunIndexedCheck(songs, {}, index, [&](CheckedSong&& song) {
      stamps[song.path] = song.stamp;
      auto& lines = found[std::filesystem::path(song.path).filename().native()];
      for (const Finding& f : song.findings)
        lines.push_back(std::string(problemId(f.problem)) + " " + f.tag + " " + f.detail);
      return true;
    });
    return found;
  }

  test::TempFolder dir;
  std::string index = dir.at("cache/song-index.sqlite3");
  std::map<std::string, FileStamp> stamps;
};

TEST_F(IndexedCheckTest, AnUnchangedSongKeepsItsFindingsWhileItsMediaFilesAreLookedUpAnew) {
  for (const char* song : {"kept/kept", "edited/edited", "damaged/damaged"}) {
    dir.write(std::string(song) + ".txt", "#TITLE:T\r\n#ARTIST:A\r\n#BPM:x\r\n#MP3:a.mp3\r\n");
    dir.write(std::filesystem::path(song).parent_path().native() + "/a.mp3", "");
  }
  std::this_thread::sleep_for(2100ms);  // until the songs' stamps are to be trusted
  const Found first = check();
  EXPECT_EQ(first.at("kept.txt"), std::vector<std::string>{"bpm-invalid #BPM x"});
  // What the index holds of a song that did not change is what the check shows.
  SongIndex(index).storeFindings(
      {{dir.at("kept/kept.txt"), indexedFindingsOf({stamps[dir.at("kept/kept.txt")],
                                                    {{"#MP3", "a.mp3"}},
                                                    {{Problem::BpmInvalid, "#BPM", "as kept", {}}},
                                                    {"A", "T"}})}});
  std::filesystem::remove(dir.at("kept/a.mp3"));
  dir.write("edited/edited.txt", "#TITLE:T\r\n#ARTIST:A\r\n#BPM:y\r\n#MP3:a.mp3\r\n");
  EXPECT_EQ(check(), (Found{{"kept.txt", {"media-missing #MP3 a.mp3", "bpm-invalid #BPM as kept"}},
                            {"edited.txt", {"bpm-invalid #BPM y"}},
                            {"damaged.txt", {"bpm-invalid #BPM x"}}}));

  // A kind or encoding the program does not know is damage: the index is
  // made anew, and every song is read again.
  SongIndex(index).storeFindings(
      {{dir.at("damaged/damaged.txt"),
        {stamps[dir.at("damaged/damaged.txt")], "A", "T", {}, {{"no-such-kind", "#BPM", "x", "", "UTF-8"}}}}});
  EXPECT_EQ(check().at("kept.txt"), (std::vector<std::string>{"media-missing #MP3 a.mp3", "bpm-invalid #BPM x"}));
  const auto kept = SongIndex(index).findings({dir.at("damaged/damaged.txt")});
  EXPECT_TRUE(keptCheckOf(kept.at(dir.at("damaged/damaged.txt")))) << "kept anew";
}

}  // namespace
}  // namespace melvo
