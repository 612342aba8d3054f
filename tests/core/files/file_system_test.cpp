/*
 * Tests the FileSystem returned by fileSystem() against real files made in a TempFolder: opening
 * and listing folders, existence checks, splitting and joining paths, reading lines through
 * TextStream, and reading, copying and writing whole files. A failure is checked by the error
 * number its RuntimeError carries, taken either through errorNumberOf or in a try block.
 * Permission cases first chmod an item to 0 and then run as an unprivileged user through
 * test::Unprivileged, because root ignores mode bits.
 */
#include "core/files/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "support/error_number.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace melvo {
namespace {

using test::errorNumberOf;
using test::modeOf;
using test::readFile;
using test::TempFolder;

TEST(FileSystemTest, GetFolderListsFilesAndFoldersInByteOrderAfterFollowingLinks) {
  TempFolder dir;
  const FileSystem& files = fileSystem();
  dir.write("lib/b.txt", "");
  dir.write("lib/B.txt", "");
  dir.write("lib/\xE9.txt", "");
  dir.write("lib/a.txt", "");
  dir.makeFolder("lib/folder.txt");
  dir.makeFolder("lib/sub");
  // Of these four entries, only the file link and the folder link appear in the listing, since
  // list follows links. The dangling link and the fifo show up in neither vector.
  ASSERT_EQ(::symlink("a.txt", dir.at("lib/file-link.txt").c_str()), 0);
  ASSERT_EQ(::symlink("sub", dir.at("lib/sub-link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", dir.at("lib/dangling.txt").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.at("lib/fifo.txt").c_str(), 0644), 0);

  // The doubled trailing separator is dropped, so path() is the folder with no slash at its end.
  const OpenedFolder folder = files.GetFolder(dir.at("lib") + "//");
  EXPECT_EQ(folder.path(), dir.at("lib"));
  std::vector<std::string> names, subFolders;
  folder.list(names, subFolders);
  // Byte order puts "B" before "a" and "b", and puts the 0xE9 byte, which is above every ASCII
  // byte, last. "folder.txt" counts as a folder despite its suffix.
  EXPECT_EQ(names, (std::vector<std::string>{"B.txt", "a.txt", "b.txt", "file-link.txt", "\xE9.txt"}));
  EXPECT_EQ(subFolders, (std::vector<std::string>{"folder.txt", "sub", "sub-link"}));

  struct stat status {};
  ASSERT_EQ(::stat(dir.at("lib/sub").c_str(), &status), 0);
  // Opening the folder through the link gives the target's inode, which matches what stat reports
  // after following the link.
  EXPECT_EQ(files.GetFolder(dir.at("lib/sub-link")).inode(), status.st_ino);
  // The root keeps its lone slash instead of being trimmed to an empty path.
  EXPECT_EQ(files.GetFolder("/").path(), "/");
}

TEST(FileSystemTest, GetFolderFailuresCarryTheirNumbers) {
  TempFolder dir;
  const FileSystem& files = fileSystem();
  // An empty path is InvalidArgument. A regular file opened as a folder is PathNotFound, not a
  // number of its own.
  EXPECT_EQ(errorNumberOf([&] { files.GetFolder(""); }), err::InvalidArgument);
  EXPECT_EQ(errorNumberOf([&] { files.GetFolder(dir.write("file", "")); }), err::PathNotFound);
  try {
    files.GetFolder(dir.at("missing"));
    ADD_FAILURE();
  } catch (const RuntimeError& failure) {
    EXPECT_EQ(failure.number(), err::PathNotFound);
    // The message names the path that failed.
    EXPECT_NE(failure.description().find(dir.at("missing")), std::string::npos);
  }
  const std::string locked = dir.makeFolder("locked");
  ::chmod(locked.c_str(), 0);
  test::Unprivileged nobody;
  EXPECT_EQ(errorNumberOf([&] { files.GetFolder(locked); }), err::PermissionDenied);
}

TEST(FileSystemTest, ExistenceTestsTellFilesFromFolders) {
  TempFolder dir;
  const FileSystem& files = fileSystem();
  const std::string file = dir.write("a.txt", "");
  ASSERT_EQ(::mkfifo(dir.at("fifo").c_str(), 0644), 0);
  EXPECT_TRUE(files.FileExists(file));
  // Only a regular file counts, so a folder, a fifo and a missing name all give false.
  EXPECT_FALSE(files.FileExists(dir.path()));
  EXPECT_FALSE(files.FileExists(dir.at("fifo")));
  EXPECT_FALSE(files.FileExists(dir.at("none")));
}

TEST(FileSystemTest, PathPiecesUseOneSeparator) {
  const FileSystem& files = fileSystem();
  EXPECT_EQ(files.GetParentFolderName("/a/b/c.txt"), "/a/b");
  // A trailing separator is ignored, so "/a/b/" has parent "/a" and name "b".
  EXPECT_EQ(files.GetParentFolderName("/a/b/"), "/a");
  EXPECT_EQ(files.GetParentFolderName("/c.txt"), "/");
  // The root has no parent, and a bare name with no separator also yields an empty parent.
  EXPECT_EQ(files.GetParentFolderName("/"), "");
  EXPECT_EQ(files.GetParentFolderName("c.txt"), "");
  EXPECT_EQ(files.GetFileName("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(files.GetFileName("/a/b/"), "b");
  EXPECT_EQ(files.GetFileName("/"), "");
  EXPECT_EQ(files.BuildPath("/a", "b"), "/a/b");
  // BuildPath joins with exactly one separator, dropping a trailing one from the first part and a
  // leading one from the second. An empty first part returns the second part unchanged.
  EXPECT_EQ(files.BuildPath("/a/", "b"), "/a/b");
  EXPECT_EQ(files.BuildPath("/a/", "/b"), "/a/b");
  EXPECT_EQ(files.BuildPath("/", "b"), "/b");
  EXPECT_EQ(files.BuildPath("", "b"), "b");
}

TEST(FileSystemTest, TextStreamEndsLinesAtCrLfLfAndLoneCrAcrossReads) {
  TempFolder dir;
  // The CR of a CR LF falls on the last byte of the first read.
  const std::string first(4095, 'a');
  // The lines end as follows: the long line at CR LF, "b" at a lone CR, "c" at LF, "" at the
  // second LF, "d" at CR, "" at the next CR, and "e" at the end of the file without any
  // terminator. The limit of first.size() lets the 4095-byte line fit exactly.
  const std::string path = dir.write("lines.txt", first + "\r\nb\rc\n\nd\r\re");
  TextStream stream = fileSystem().OpenTextFile(path);
  std::vector<std::string> lines;
  while (!stream.AtEndOfStream()) lines.push_back(stream.ReadLineUpTo(first.size()).value());
  EXPECT_EQ(lines, (std::vector<std::string>{first, "b", "c", "", "d", "", "e"}));
  try {
    // Once AtEndOfStream is true, a further read throws PastEndOfFile. An empty file is already at
    // its end before the first read.
    stream.ReadLineUpTo(first.size());
    ADD_FAILURE();
  } catch (const RuntimeError& failure) {
    EXPECT_EQ(failure.number(), err::PastEndOfFile);
  }
  TextStream empty = fileSystem().OpenTextFile(dir.write("empty.txt", ""));
  EXPECT_EQ(errorNumberOf([&] { empty.ReadLineUpTo(1); }), err::PastEndOfFile);
}

TEST(FileSystemTest, OpenTextFileOpensOnlyExistingRegularFiles) {
  TempFolder dir;
  const FileSystem& files = fileSystem();
  ASSERT_EQ(::mkfifo(dir.at("fifo.txt").c_str(), 0644), 0);
  EXPECT_EQ(errorNumberOf([&] { files.OpenTextFile(dir.at("none.txt")); }), err::FileNotFound);
  // A fifo and a folder both exist but are not regular files, so both give PathFileAccess rather
  // than FileNotFound.
  EXPECT_EQ(errorNumberOf([&] { files.OpenTextFile(dir.at("fifo.txt")); }), err::PathFileAccess);
  EXPECT_EQ(errorNumberOf([&] { files.OpenTextFile(dir.path()); }), err::PathFileAccess);
  // The failed open did not create the missing file.
  EXPECT_FALSE(files.FileExists(dir.at("none.txt")));

  const std::string locked = dir.write("locked.txt", "x");
  ::chmod(locked.c_str(), 0);
  test::Unprivileged nobody;
  EXPECT_EQ(errorNumberOf([&] { files.OpenTextFile(locked); }), err::PermissionDenied);
}

TEST(FileSystemTest, ReadsCopiesAndWritesWholeFiles) {
  TempFolder dir;
  const FileSystem& files = fileSystem();
  std::string bytes(10000, '\0');
  // Multiplying i by 7 and truncating to char yields every byte value, NUL, CR and LF included.
  // Any translation of line ends, or any stop at a NUL, would therefore change the bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const std::string source = dir.write("source.txt", bytes);
  EXPECT_EQ(files.ReadWholeFile(source), bytes);

  const std::string copy = dir.at("copy.txt");
  // With false the copy refuses to overwrite: the later attempt fails with FileAlreadyExists and
  // leaves "old" in place. The default overwrites.
  files.CopyFile(source, copy, false);
  EXPECT_EQ(readFile(copy), bytes);
  dir.write("copy.txt", "old");
  EXPECT_EQ(errorNumberOf([&] { files.CopyFile(source, copy, false); }), err::FileAlreadyExists);
  EXPECT_EQ(readFile(copy), "old");
  files.CopyFile(source, copy);
  EXPECT_EQ(readFile(copy), bytes);

  files.WriteWholeFile(copy, "new");
  EXPECT_EQ(readFile(copy), "new");
  EXPECT_EQ(errorNumberOf([&] { files.CopyFile(dir.at("none.txt"), copy); }), err::FileNotFound);
}

TEST(FileSystemTest, ANewCopyIsAsPrivateAsItsSourceAndAnOldOneKeepsItsBits) {
  TempFolder dir;
  const std::string source = dir.write("private.txt", "secret");
  ASSERT_EQ(::chmod(source.c_str(), 0600), 0);
  const std::string copy = dir.at("copy.txt");
  fileSystem().CopyFile(source, copy, false);
  // A newly created copy takes the source's 0600 mode.
  EXPECT_EQ(modeOf(copy), 0600u);

  const std::string shared = dir.write("shared.txt", "old");
  ASSERT_EQ(::chmod(shared.c_str(), 0644), 0);
  fileSystem().CopyFile(source, shared);
  EXPECT_EQ(readFile(shared), "secret");
  // Overwriting an existing file replaces its content but keeps that file's own 0644 mode.
  EXPECT_EQ(modeOf(shared), 0644u);
}

}  // namespace
}  // namespace melvo
