/*
 * Implements the FileSystem service over POSIX calls. Most methods resolve a path through a
 * PathAnchor, which gives an open folder and the rest of the path, and then use the *at system
 * calls relative to that folder. Writes go through replaceFile and replaceFileContents, and
 * failures become RuntimeErrors built from errno values. fileSystem() hands out one shared
 * instance.
 */
#include "core/files/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "core/base/file_descriptor.h"
#include "core/base/runtime_error.h"
#include "core/files/atomic_file.h"
#include "core/files/opened_folder.h"
#include "core/files/path_anchor.h"
#include "core/files/path_text.h"

namespace melvo {
namespace {

bool isRegularFile(const std::string& path) {
  struct stat status {};
  // This stat follows links, so a dangling link or a link to a folder is no file.
  return PathAnchor(path).stat(status) && S_ISREG(status.st_mode);
}

}  // namespace

bool FileSystem::FileExists(const std::string& path) const { return isRegularFile(path); }

bool FileSystem::FolderExists(const std::string& path) const {
  struct stat status {};
  return PathAnchor(path).stat(status) && S_ISDIR(status.st_mode);
}

FileStamp FileSystem::Stamp(const std::string& path) const {
  struct stat status {};
  const PathAnchor anchor(path);
  // When the anchor itself failed, its error is reported; otherwise the errno of the stat is.
  if (!anchor.stat(status)) throw fileOpenError(anchor.error() != 0 ? anchor.error() : errno, path);
  return stampOf(status);
}

bool FileSystem::PathExists(const std::string& path) const {
  struct stat status {};
  // The false argument keeps a final link from being followed, so a dangling link still counts.
  return PathAnchor(path).stat(status, false);
}

bool FileSystem::MayWriteIn(const std::string& folder) const {
  // The effective ids decide, as they do for the files created there.
  const PathAnchor anchor(folder);
  // An anchor that failed counts as not writable.
  return anchor.error() == 0 && ::faccessat(anchor.folder(), anchor.rest(), W_OK, AT_EACCESS) == 0;
}

void FileSystem::CreateFolders(const std::string& folder) const {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  // create_directories reports failure through the error_code, whose value is taken as an errno
  // number; a folder that already exists is no failure.
  if (failure) throw errorFromErrno(failure.value(), "Cannot create the folder", folder);
}

std::size_t FileSystem::MaxNameLength(const std::string& folder) const {
  const PathAnchor anchor(folder);
  const FileDescriptor fd(::openat(anchor.folder(), anchor.rest(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  const long limit = fd.isOpen() ? ::fpathconf(fd.get(), _PC_NAME_MAX) : -1;
  // When the folder cannot be opened or fpathconf gives no limit, NAME_MAX is used.
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

TextStream FileSystem::OpenTextFile(const std::string& path, bool create) const {
  const PathAnchor anchor(path);
  if (anchor.error() != 0) throw fileOpenError(anchor.error(), path);
  struct stat status {};
  // Only a missing file (ENOENT) is created; any other stat failure is left to the checks below.
  if (create && !anchor.stat(status) && errno == ENOENT) {
    const FileDescriptor created(
        ::openat(anchor.folder(), anchor.rest(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!created.isOpen()) throw errorFromErrno(errno, "Cannot create", path);
  }
  // The check runs after any creation, so a path naming a folder or a device is refused before it
  // is read.
  refuseUnlessRegularFile(anchor.folder(), anchor.rest(), path);
  return openTextFileAt(anchor.folder(), anchor.rest(), path);
}

void FileSystem::MakeWritable(const std::string& path) const {
  const PathAnchor anchor(path);
  struct stat status {};
  if (!anchor.stat(status)) throw errorFromErrno(anchor.error() != 0 ? anchor.error() : errno, "Cannot open", path);
  // Only the owner's write bit is added, the other bits are kept, e.g. mode 0444 becomes 0644.
  if ((status.st_mode & S_IWUSR) != 0) return;
  if (::fchmodat(anchor.folder(), anchor.rest(), (status.st_mode & 07777) | S_IWUSR, 0) != 0) {
    throw errorFromErrno(errno, "Cannot make writable", path);
  }
}

std::string FileSystem::GetParentFolderName(const std::string& path) const { return parentFolderOf(path); }

std::string FileSystem::GetFileName(const std::string& path) const { return fileNameOf(path); }

std::string FileSystem::BuildPath(const std::string& folder, const std::string& name) const {
  return joinPath(folder, name);
}

OpenedFolder FileSystem::GetFolder(const std::string& path) const {
  // An empty path is refused here, before fullFolderPath sees it.
  if (path.empty()) throw RuntimeError(err::InvalidArgument, "Invalid procedure call or argument: no folder given");
  return OpenedFolder(fullFolderPath(path));
}

std::string FileSystem::ReadWholeFile(const std::string& path, std::size_t maxBytes) const {
  return OpenTextFile(path).ReadAll(maxBytes);
}

void FileSystem::CopyFile(const std::string& source, const std::string& destination, bool overwrite) const {
  TextStream from = OpenTextFile(source);
  // A new copy is as private as its source (the backup of a song only its
  // owner may read must not be readable by everybody) and keeps its group
  // and access control list; it is no program to run with another's rights.
  FileMetadata metadata = from.Metadata();
  // Masking drops the setuid, setgid and sticky bits, e.g. a source of 04755 gives a copy of 0755.
  // replaceFile uses this metadata only for a destination it creates; an existing one keeps its
  // own.
  metadata.mode &= 0777;
  replaceFile(
      destination,
      [&from](const auto& write) {
        // Blocks are handed on until ReadBlock returns an empty one, which ends the copy.
        for (std::string_view block; !(block = from.ReadBlock()).empty();) write(block);
      },
      metadata, overwrite);
}

void FileSystem::DeleteFile(const std::string& path) const {
  const PathAnchor anchor(path);
  if (anchor.error() != 0) throw errorFromErrno(anchor.error(), "Cannot delete", path);
  // ENOENT is not a failure, so deleting a missing file succeeds.
  if (::unlinkat(anchor.folder(), anchor.rest(), 0) != 0 && errno != ENOENT) {
    throw errorFromErrno(errno, "Cannot delete", path);
  }
}

void FileSystem::WriteWholeFile(const std::string& path, std::string_view bytes) const {
  replaceFileContents(path, bytes);
}

FileSystem& fileSystem() {
  // A function-local static is constructed on the first call, and since C++11 that initialization
  // is thread-safe.
  static FileSystem shared;
  return shared;
}

}  // namespace melvo
