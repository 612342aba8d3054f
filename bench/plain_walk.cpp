/*
 * Walks a folder tree depth first with an explicit stack, skipping dot-named entries, and for each
 * regular file whose name ends in txt counts the bytes of its leading lines that begin with '#';
 * the total of those counts is the result.
 */
#include "plain_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

namespace melvo::bench {
namespace {

bool endsInTxt(const char* name) {
  const std::size_t length = std::char_traits<char>::length(name);
  if (length < 3) return false;
  const char* last = name + length - 3;
  // Setting bit 0x20 folds ASCII upper case to lower, so "Song.TXT" matches as well as "song.txt".
  return (last[0] | 0x20) == 't' && (last[1] | 0x20) == 'x' && (last[2] | 0x20) == 't';
}

// Reads the file up to the first line that does not begin with "#".
std::size_t readHeader(int folder, const char* name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened adds nothing.
  if (fd < 0) return 0;
  std::array<char, 4096> buffer;
  std::size_t total = 0;
  bool lineStart = true;
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[static_cast<std::size_t>(i)];
      // An empty line does not end the header: "#a\n\n#b\nx" returns 7, the offset of x.
      if (lineStart && c != '#' && c != '\n') {
        ::close(fd);
        return total + static_cast<std::size_t>(i);
      }
      // '\r' also marks a line start, so CRLF line ends work too.
      lineStart = c == '\r' || c == '\n';
    }
    total += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return total;
}

}  // namespace

std::size_t plainWalk(const std::string& root) {
  std::size_t bytes = 0;
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) continue;
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      // Goes by d_type alone, so an entry reported as DT_UNKNOWN is neither walked nor read.
      if (entry->d_type == DT_DIR) {
        pending.push_back(path + "/" + entry->d_name);
      } else if (entry->d_type == DT_REG && endsInTxt(entry->d_name)) {
        bytes += readHeader(::dirfd(dir), entry->d_name);
      }
    }
    ::closedir(dir);
  }
  return bytes;
}

}  // namespace melvo::bench
