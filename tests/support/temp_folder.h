#pragma once

#include <set>
#include <string>
#include <string_view>

namespace melvo::test {

// A temporary folder that tests fill with song files; removed with all it
// holds (permissions restored first) when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  // path() + "/" + relative
  std::string at(std::string_view relative) const;

  // Writes bytes to a file below the folder, creating the folders above it.
  std::string write(std::string_view relative, std::string_view bytes) const;
  std::string makeFolder(std::string_view relative) const;

 private:
  std::string m_path;
};

std::string readFile(const std::string& path);
// The permission bits of a file (07777 of its mode).
unsigned modeOf(const std::string& path);
// The names of everything directly inside a folder.
using Names = std::set<std::string>;
Names namesIn(const std::string& folder);

}  // namespace melvo::test
