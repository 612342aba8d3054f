// Times BuildFileList against the least a folder scan has to do: walking the
// folders and reading each song file's header once. Libraries of the given
// sizes (default 1000, 10000 and 50000 songs) are generated in a temporary
// folder; each song has its own folder with a ~5 KB song file and three
// small media files. Every timing is the best of several warm runs.
//
//   scan_bench [songs ...]

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "figure_table.h"
#include "library/folder_scan.h"
#include "song_library.h"
#include "support/recording_rows.h"
#include "support/temp_folder.h"

namespace {

bool endsInTxt(const char* name) {
  const std::size_t length = std::char_traits<char>::length(name);
  if (length < 3) return false;
  const char* last = name + length - 3;
  return (last[0] | 0x20) == 't' && (last[1] | 0x20) == 'x' && (last[2] | 0x20) == 't';
}

// Reads the file up to the first line that does not begin with "#".
std::size_t readHeader(int folder, const char* name) {
  const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::array<char, 4096> buffer;
  std::size_t total = 0;
  bool lineStart = true;
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[static_cast<std::size_t>(i)];
      if (lineStart && c != '#' && c != '\n') {
        ::close(fd);
        return total + static_cast<std::size_t>(i);
      }
      lineStart = c == '\r' || c == '\n';
    }
    total += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return total;
}

// The floor: a plain walk that reads every song file's header once.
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

std::size_t scanIntoMemory(const std::string& root) {
  melvo::test::RecordingRows rows;
  melvo::BuildFileList(root, rows, [] { return true; });
  return rows.rows.size();
}

// The best of runs timings, in milliseconds, after one warm-up run.
double bestMilliseconds(int runs, const std::function<std::size_t()>& work) {
  volatile std::size_t sink = work();
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sink = sink + work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

std::vector<int> sizesFrom(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 10000, 50000};
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  const melvo::test::TempFolder scratch;
  melvo::bench::printFigureHeader();
  for (const int songs : sizesFrom(argc, argv)) {
    const std::string library = melvo::bench::makeSongLibrary(scratch.path(), songs);
    const int runs = songs >= 50000 ? 5 : 10;
    double floor = 1e300;
    double scan = 1e300;
    // Alternating rounds, so that both see the same state of the machine.
    for (int round = 0; round < 3; ++round) {
      floor = std::min(floor, bestMilliseconds(runs, [&] { return plainWalk(library); }));
      scan = std::min(scan, bestMilliseconds(runs, [&] { return scanIntoMemory(library); }));
    }
    melvo::bench::printFigure("core scan, " + std::to_string(songs) + " songs (vs reading each header once)", scan,
                              "ms", floor);
  }
  return 0;
}
