#include "library/song_file_tools.h"

#include "common/runtime_error.h"
#include "library/file_system.h"
#include "library/song_header.h"

namespace melvo {

std::string GetTagValue(const std::string& songFile, const std::string& tagName) {
  try {
    const std::string tag = songTagName(tagName);
    FileSystem& files = fileSystem();
    if (!files.FileExists(songFile)) return "";
    return SongHeader(files.OpenTextFile(songFile)).tagValue(tag);
  } catch (const RuntimeError& failure) {
    throw failure.prefixed(kLibraryErrorPrefix);
  }
}

bool MediaFileExists(const std::string& songFile, const std::string& mediaName) {
  if (mediaName.empty() || mediaName.find_first_of("\\/") != std::string::npos) return false;
  FileSystem& files = fileSystem();
  return files.FileExists(files.BuildPath(files.GetParentFolderName(songFile), mediaName));
}

}  // namespace melvo
