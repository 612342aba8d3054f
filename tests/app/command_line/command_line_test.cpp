/*
 * Runs the built program as a child process, with the display variables listed and XDG_CACHE_HOME
 * pointed into the fixture's temporary folder, and checks its exit status, its output and the
 * files it leaves. Each test writes songs into the fixture's folder with unendedSong() and calls
 * melvo() with command-line arguments. The asserts expect status 0 when there are no findings, 1
 * when there are findings and 2 for a wrong invocation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace melvo {
namespace {

using test::ProgramRun;

// Every CSV starts with this header, and each row ends in CRLF; a check without findings prints
// only this line.
constexpr const char* kHeader = "Check,Tag,Detail,File,Folder\r\n";

// The real program, run from a shell as cron runs it: no display.
class CommandLineTest : public ::testing::Test {
 protected:
  ProgramRun melvo(const std::vector<std::string>& arguments) {
    // XDG_CACHE_HOME points at the fixture's cache folder, so the index path below lies inside the
    // temporary folder.
    return test::runProgram(arguments,
                            {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CACHE_HOME=" + dir.at("cache")});
  }
  // A song with everything a game needs but its end mark.
  std::string unendedSong() {
    // An empty audio file is enough, because the song's #MP3 only has to name a file that exists.
    dir.write("songs/a.mp3", "");
    return dir.write("songs/unended.txt", "#TITLE:T\r\n#ARTIST:A\r\n#BPM:120\r\n#MP3:a.mp3\r\n: 0 2 0 la\r\n");
  }

  test::TempFolder dir;
  std::string songs = dir.at("songs");
  // The index's place under the redirected cache; the tests check only whether it exists.
  std::string index = dir.at("cache/melvo-studio/song-index.sqlite3");
};

TEST_F(CommandLineTest, CheckPrintsTheFindingsAsCsvOrJsonAndItsStatusSaysWhetherThereAreAny) {
  unendedSong();
  // The Tag column stays empty, and the song's file name and folder fill the last two columns.
  const std::string finding = "end-missing,,line 5: no E after the last note,unended.txt," + songs + "\r\n";
  const ProgramRun csv = melvo({"check", songs, "--no-index"});
  EXPECT_EQ(csv.status, 1) << csv.err;
  EXPECT_EQ(csv.out, kHeader + finding);
  EXPECT_FALSE(std::filesystem::exists(index)) << "--no-index keeps no index";

  // Without --no-index the same check creates the index file.
  const ProgramRun json = melvo({"check", songs, "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_NE(json.out.find("\"check\": \"end-missing\""), std::string::npos) << json.out;
  EXPECT_TRUE(std::filesystem::exists(index)) << "the check keeps the songs in the index as the window does";

  // With --output the same CSV goes to the file and nothing goes to stdout.
  const ProgramRun written = melvo({"check", songs, "--output", dir.at("findings.csv")});
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(test::readFile(dir.at("findings.csv")), kHeader + finding);

  std::filesystem::remove(dir.at("songs/unended.txt"));
  const ProgramRun none = melvo({"check", songs});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, kHeader);
}

TEST_F(CommandLineTest, FixAndUpgradeChangeTheSongsAfterABackupAndSayWhat) {
  const std::string song = unendedSong();
  // media-case is requested but finds nothing here, so only end-missing is reported.
  const ProgramRun fix = melvo({"check", songs, "--fix", "end-missing,media-case"});
  EXPECT_EQ(fix.status, 0) << fix.err;
  EXPECT_EQ(fix.out, "Fixed " + song + ": end-missing\n");
  EXPECT_TRUE(test::readFile(song).ends_with(": 0 2 0 la\r\nE\r\n"));

  const ProgramRun upgrade = melvo({"check", songs, "--upgrade"});
  EXPECT_EQ(upgrade.status, 0) << upgrade.err;
  EXPECT_EQ(upgrade.out, "Upgraded " + song +
                             ": #AUDIO is added with the value of #MP3, which stays; #VERSION:1.0.0 becomes the first "
                             "line\n");
  EXPECT_TRUE(test::readFile(song).starts_with("#VERSION:1.0.0\r\n"));
  std::size_t backups = 0;
  // The song's own stem is "unended", so only files named unended.txt plus an extension are
  // counted: one backup from --fix and one from --upgrade make 2.
  for (const auto& entry : std::filesystem::directory_iterator(songs)) backups += entry.path().stem() == "unended.txt";
  EXPECT_EQ(backups, 2u);
}

TEST_F(CommandLineTest, ErrorsSayWhyInOneLineAndHelpAndVersionAnswer) {
  // In turn: a folder that does not exist, an unknown check name, no folder at all, and an unknown
  // option.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"check", dir.at("nowhere")},
                                                {"check", songs, "--fix", "no-such-check"},
                                                {"check"},
                                                {"check", songs, "--colour"}}) {
    const ProgramRun run = melvo(wrong);
    // Status 2 keeps usage errors apart from status 1, which means findings.
    EXPECT_EQ(run.status, 2) << wrong.back();
    EXPECT_TRUE(run.err.starts_with("melvo-studio: ")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  const ProgramRun help = melvo({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("check FOLDER"), std::string::npos);
  EXPECT_EQ(melvo({"--version"}).out, "Melvo Studio " MELVO_VERSION "\n");
}

}  // namespace
}  // namespace melvo
