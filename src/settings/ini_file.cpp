#include "settings/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/atomic_file.h"
#include "common/file_descriptor.h"
#include "common/runtime_error.h"
#include "settings/ini_text.h"

namespace melvo {
namespace {

std::string readAll(const FileDescriptor& file, const std::string& iniPath) {
  std::string content;
  char block[8192];
  for (;;) {
    const ssize_t n = ::read(file.get(), block, sizeof block);
    if (n < 0) throw errorFromErrno(errno, "Cannot read the settings file", iniPath);
    if (n == 0) return content;
    content.append(block, static_cast<std::size_t>(n));
  }
}

RuntimeError notAFile(const std::string& iniPath) {
  return RuntimeError(err::PathFileAccess, "Cannot open the settings file \"" + iniPath + "\": it is not a file");
}

// Both operations start here: the file is created when missing, and a file
// marked read-only gets its owner's write permission back, so that settings
// can always be saved. Only a regular file is opened (after following
// links): a device or a FIFO in its place is never touched.
std::string prepareAndRead(const std::string& iniPath) {
  struct stat st {};
  if (::stat(iniPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw notAFile(iniPath);
  const FileDescriptor file(::open(iniPath.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
  const int fd = file.get();
  if (fd < 0) throw errorFromErrno(errno, "Cannot open the settings file", iniPath);
  if (::fstat(fd, &st) != 0) throw errorFromErrno(errno, "Cannot open the settings file", iniPath);
  if (!S_ISREG(st.st_mode)) throw notAFile(iniPath);
  if ((st.st_mode & S_IWUSR) == 0 && ::fchmod(fd, (st.st_mode & 07777) | S_IWUSR) != 0) {
    throw errorFromErrno(errno, "Cannot make the settings file writable", iniPath);
  }
  return readAll(file, iniPath);
}

}  // namespace

std::string ReadIniValue(const std::string& iniPath, const std::string& section, const std::string& key) {
  return findIniValue(prepareAndRead(iniPath), section, key);
}

void WriteIniValue(const std::string& iniPath, const std::string& section, const std::string& key,
                   const std::string& value) {
  for (const std::string* text : {&section, &key, &value}) {
    if (!isStorableIniText(*text)) {
      throw RuntimeError(err::InvalidArgument, "\"" + *text + "\" cannot be stored in the settings file \"" + iniPath +
                                                   "\": it holds a line break");
    }
  }
  replaceFileContents(iniPath, setIniValue(prepareAndRead(iniPath), section, key, value));
}

}  // namespace melvo
