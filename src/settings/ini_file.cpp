#include "settings/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/atomic_file.h"
#include "common/runtime_error.h"
#include "settings/ini_text.h"

namespace melvo {
namespace {

class OpenFile {
 public:
  explicit OpenFile(int fd) : m_fd(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { ::close(m_fd); }
  int fd() const { return m_fd; }

 private:
  int m_fd;
};

std::string readAll(const OpenFile& file, const std::string& iniPath) {
  std::string content;
  char block[8192];
  for (;;) {
    const ssize_t n = ::read(file.fd(), block, sizeof block);
    if (n < 0) throw errorFromErrno(errno, "Cannot read the settings file", iniPath);
    if (n == 0) return content;
    content.append(block, static_cast<std::size_t>(n));
  }
}

// Both operations start here: the file is created when missing, and a file
// marked read-only gets its owner's write permission back, so that settings
// can always be saved. Only a regular file is read; the open does not block
// on a FIFO.
std::string prepareAndRead(const std::string& iniPath) {
  const int fd = ::open(iniPath.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) throw errorFromErrno(errno, "Cannot open the settings file", iniPath);
  const OpenFile file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw errorFromErrno(errno, "Cannot open the settings file", iniPath);
  if (!S_ISREG(st.st_mode)) {
    throw RuntimeError(err::PathFileAccess, "Cannot open the settings file \"" + iniPath + "\": it is not a file");
  }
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
  replaceFileContents(iniPath, setIniValue(prepareAndRead(iniPath), section, key, value));
}

}  // namespace melvo
