#include "library/song_file_tools.h"

#include <optional>
#include <utility>

#include "common/runtime_error.h"
#include "library/file_system.h"
#include "library/song_header.h"

namespace melvo {

std::string GetTagValue(const std::string& songFile, const std::string& tagName) {
  return GetTagValues(songFile, {tagName}).front();
}

std::vector<std::string> GetTagValues(const std::string& songFile, const std::vector<std::string>& tagNames) {
  std::vector<std::string> values(tagNames.size());
  try {
    FileSystem& files = fileSystem();
    std::optional<SongHeader> header;
    bool looked = false;
    for (std::size_t i = 0; i < tagNames.size(); ++i) {
      const std::string tag = songTagName(tagNames[i]);
      // A missing file is looked for once and has no tags.
      if (!std::exchange(looked, true) && files.FileExists(songFile)) header.emplace(files.OpenTextFile(songFile));
      if (header) values[i] = header->tagValue(tag);
    }
  } catch (const RuntimeError& failure) {
    throw failure.prefixed(kLibraryErrorPrefix);
  }
  return values;
}

bool MediaFileExists(const std::string& songFile, const std::string& mediaName) {
  if (mediaName.empty() || mediaName.find_first_of("\\/") != std::string::npos) return false;
  FileSystem& files = fileSystem();
  return files.FileExists(files.BuildPath(files.GetParentFolderName(songFile), mediaName));
}

}  // namespace melvo
