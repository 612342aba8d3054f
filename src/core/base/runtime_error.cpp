/*
 * Builds RuntimeErrors: errno values are mapped onto the program's error numbers, and the system's
 * message follows the operation and the quoted path. Failed opens of files and folders get their
 * own numbers and texts for paths that are missing.
 */
#include "core/base/runtime_error.h"

#include <cerrno>
#include <cstring>

namespace melvo {

RuntimeError::RuntimeError(int number, const std::string& description)
    : std::runtime_error(description), m_number(number), m_description(description) {}

RuntimeError RuntimeError::prefixed(const std::string& prefix) const {
  // The number stays the same; only the description gets the prefix.
  return RuntimeError(m_number, prefix + m_description);
}

namespace {

int errorNumberFor(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return err::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::DiskFull;
    case EIO:
      return err::DeviceIo;
    case EEXIST:
      return err::FileAlreadyExists;
    default:
      // Any errno not listed above, such as ENAMETOOLONG, becomes 75.
      return err::PathFileAccess;
  }
}

// The system's description of an error; safe on any thread, as the scan's
// readers fail on theirs.
std::string errnoDescription(int errnoValue) {
  char buffer[256];
  return ::strerror_r(errnoValue, buffer, sizeof buffer);
}

}  // namespace

RuntimeError errorFromErrno(int errnoValue, const std::string& operation, const std::string& path) {
  // For example, ENOSPC from "Cannot write" on a.txt gives 61, with the text Cannot write "a.txt":
  // followed by the system's reason.
  return RuntimeError(errorNumberFor(errnoValue), operation + " \"" + path + "\": " + errnoDescription(errnoValue));
}

RuntimeError fileOpenError(int errnoValue, const std::string& path) {
  if (errnoValue == ENOENT) return RuntimeError(err::FileNotFound, "File not found \"" + path + "\"");
  return errorFromErrno(errnoValue, "Cannot open", path);
}

RuntimeError folderOpenError(int errnoValue, const std::string& path) {
  // ENOTDIR, where a part of the path is not a folder, is reported as 76, just like a missing
  // folder.
  if (errnoValue == ENOTDIR) return RuntimeError(err::PathNotFound, "Path not found \"" + path + "\": not a folder");
  if (errnoValue == ENOENT) return RuntimeError(err::PathNotFound, "Path not found \"" + path + "\"");
  return errorFromErrno(errnoValue, "Cannot open the folder", path);
}

}  // namespace melvo
