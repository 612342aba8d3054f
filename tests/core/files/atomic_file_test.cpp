/*
 * Checks replaceFileContents, which writes a file's new text while the old text stays whole until
 * the new one is complete. The cases cover creating and replacing with permission bits kept, and
 * writing through a symbolic link. They also cover writing hard-linked files in place, a full disk
 * at each write step, and a kill at each step in a forked child. Further cases cover removal of
 * what a killed writer left, and refusals for read-only files, locked folders, missing folders and
 * folder targets.
 */
#include "core/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <utility>

#include "core/base/runtime_error.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "support/write_faults.h"

namespace fs = std::filesystem;

namespace melvo {
namespace {

using test::modeOf;
using test::readFile;
using test::TempFolder;

int entriesIn(const std::string& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

class ReplaceFileContents : public ::testing::Test {
 protected:
  TempFolder dir;
};

TEST_F(ReplaceFileContents, CreatesAndReplacesKeepingPermissionBits) {
  const std::string file = dir.at("a.txt");
  replaceFileContents(file, "first");
  EXPECT_EQ(readFile(file), "first");
  ::chmod(file.c_str(), 0640);
  replaceFileContents(file, "second, longer");
  EXPECT_EQ(readFile(file), "second, longer");
  EXPECT_EQ(modeOf(file), 0640u);
  // Only one entry is left, so no temporary file remains beside the file.
  EXPECT_EQ(entriesIn(dir.path()), 1);
}

TEST_F(ReplaceFileContents, SymbolicLinkStaysALinkAndItsTargetGetsTheText) {
  const std::string target = dir.write("real.txt", "old");
  const std::string link = dir.at("link.txt");
  fs::create_symlink("real.txt", link);
  replaceFileContents(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readFile(target), "new");
}

TEST_F(ReplaceFileContents, SecondHardLinkSeesTheNewText) {
  const std::string file = dir.write("a.txt", "old content");
  const std::string other = dir.at("b.txt");
  fs::create_hard_link(file, other);
  replaceFileContents(file, "new");
  EXPECT_EQ(readFile(other), "new");
  // A count of 2 shows the file was written in place; a rename over it would have split the two
  // names.
  EXPECT_EQ(fs::hard_link_count(file), 2u);
}

TEST_F(ReplaceFileContents, FailureAtEveryStepLeavesTheOldFileWhole) {
  for (const bool hardLinked : {false, true}) {
    test::forEachFullDiskStep([&](WriteStep failing) {
      // A hard-linked file is overwritten in place, so no Rename step can fail.
      if (hardLinked && failing == WriteStep::Rename) return;  // overwritten in place, no rename
      TempFolder folder;
      const std::string file = folder.write("song.txt", "original");
      if (hardLinked) fs::create_hard_link(file, folder.at("other.txt"));
      try {
        replaceFileContents(file, "replacement");
        ADD_FAILURE() << "no error at step " << static_cast<int>(failing);
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::DiskFull);
        // The error is DiskFull and its description names the file.
        EXPECT_NE(e.description().find(file), std::string::npos) << e.description();
      }
      // Overwritten in place, a hard-linked file may hold part of the new
      // text after a late failure; a song file's backup holds the old one.
      if (!hardLinked || failing == WriteStep::Create) {
        EXPECT_EQ(readFile(file), "original");
      }
      // There are two entries when hard-linked: the song and its second name.
      EXPECT_EQ(entriesIn(folder.path()), hardLinked ? 2 : 1) << "a temporary file was left behind";
    });
  }
}

// Whether a name could pass for a song: it ends in "txt", in any case.
bool endsInTxt(std::string name) {
  // Casting to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.ends_with("txt");
}

TEST_F(ReplaceFileContents, AProgramKilledAtAnyStepLeavesNothingThatCouldPassForASong) {
  for (const bool unnamedFiles : {true, false}) {
    for (const WriteStep killedAt : test::kEveryWriteStep) {
      TempFolder folder;
      const std::string file = folder.write("song.txt", "original");
      // The write runs in a forked child so that SIGKILL ends it mid-step without ending the test.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        bool firstCreate = true;
        // The hook returns an errno to fail a step, or 0 to let it go on.
        setWriteFaultHook([&](WriteStep step, const std::string&) {
          // A file system without unnamed files refuses the first create.
          if (step == WriteStep::Create && std::exchange(firstCreate, false) && !unnamedFiles) return EOPNOTSUPP;
          if (step == killedAt) ::raise(SIGKILL);
          return 0;
        });
        replaceFileContents(file, "replacement");
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      // Death by a signal shows that the chosen step was reached.
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(readFile(file), "original");
      for (const std::string& name : test::namesIn(folder.path())) {
        if (name == "song.txt") continue;
        // With unnamed files, nothing may be left. Otherwise a leftover must not end in txt and
        // must stay at most 24 bytes long.
        EXPECT_FALSE(unnamedFiles) << name << " left after a kill at step " << static_cast<int>(killedAt);
        EXPECT_FALSE(endsInTxt(name)) << name;
        EXPECT_LE(name.size(), 24u) << name;
      }
      // The next write removes what the killed writer left, and nothing of
      // a writer that still runs.
      const std::string running = ".melvo-" + std::to_string(::getppid()) + "-abcdef.tmp";
      // This name carries the pid of the test process, which still runs. The cleanup must keep it
      // while removing the killed child's leftovers.
      folder.write(running, "");
      replaceFileContents(file, "again");
      EXPECT_EQ(test::namesIn(folder.path()), (test::Names{running, "song.txt"}));
    }
  }
}

TEST_F(ReplaceFileContents, ReadOnlyFileAndFolderAreRefusedForAnOrdinaryUser) {
  const std::string readOnly = dir.write("ro.txt", "keep");
  ::chmod(readOnly.c_str(), 0444);
  const std::string lockedFolder = dir.makeFolder("locked");
  const std::string inLocked = dir.write("locked/song.txt", "keep too");
  ::chmod(inLocked.c_str(), 0666);
  ::chmod(lockedFolder.c_str(), 0555);
  {
    // Unprivileged drops privileges, since root would write past the mode bits.
    test::Unprivileged nobody;
    try {
      replaceFileContents(readOnly, "changed");
      ADD_FAILURE() << "read-only file was replaced";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::PermissionDenied);
    }
    // The read-only folder lets no new file be created in it.
    EXPECT_THROW(replaceFileContents(lockedFolder + "/new.txt", "x"), RuntimeError);
    // Another user's file that may be written is overwritten where it is.
    replaceFileContents(inLocked, "changed in place");
  }
  EXPECT_EQ(readFile(readOnly), "keep");
  // The locked folder refuses new files, yet the file's own mode bits let it be written.
  EXPECT_EQ(readFile(inLocked), "changed in place");
  EXPECT_FALSE(fs::exists(lockedFolder + "/new.txt"));
}

TEST_F(ReplaceFileContents, MissingFolderAndFolderTargetFail) {
  try {
    replaceFileContents(dir.at("no/such/file.txt"), "x");
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    // A missing parent folder gives PathNotFound, and a folder as the target fails too.
    EXPECT_EQ(e.number(), err::PathNotFound);
  }
  dir.makeFolder("folder.txt");
  EXPECT_THROW(replaceFileContents(dir.at("folder.txt"), "x"), RuntimeError);
}

}  // namespace
}  // namespace melvo
