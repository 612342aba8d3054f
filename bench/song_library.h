#pragma once

#include <string>

namespace melvo::bench {

// A temporary folder for generated libraries, removed with its content.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Writes a library of the given number of songs below root: one folder per
// song with a ~5 KB song file and three small media files. Returns its path.
std::string makeSongLibrary(const std::string& root, int songs);

}  // namespace melvo::bench
