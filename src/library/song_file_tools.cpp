/*
 * Reads header tags of song files and tests whether a named media file lies beside a song.
 * GetTagValue is ReadSongTags asked for one tag without the encoding. ReadSongTags opens the file
 * at most once, through openSongHeader, and rethrows any RuntimeError with kLibraryErrorPrefix in
 * front of its description.
 */
#include "library/song_file_tools.h"

#include <optional>
#include <utility>

#include "common/runtime_error.h"
#include "library/file_system.h"
#include "library/song_header.h"

namespace melvo {

std::string GetTagValue(const std::string& songFile, const std::string& tagName) {
  return ReadSongTags(songFile, {tagName}, false).values.front();
}

std::optional<SongHeader> openSongHeader(const std::string& songFile) {
  FileSystem& files = fileSystem();
  if (!files.FileExists(songFile)) return std::nullopt;
  return SongHeader(files.OpenTextFile(songFile));
}

SongTags ReadSongTags(const std::string& songFile, const std::vector<std::string>& tagNames, bool withEncoding) {
  SongTags tags{std::vector<std::string>(tagNames.size()), std::nullopt};
  try {
    std::optional<SongHeader> header;
    bool looked = false;
    for (std::size_t i = 0; i < tagNames.size(); ++i) {
      // songTagName runs before the file is first opened, so a name too long fails even for a file
      // that does not exist.
      const std::string tag = songTagName(tagNames[i]);
      // A missing file is looked for once and has no tags.
      if (!std::exchange(looked, true)) header = openSongHeader(songFile);
      if (header) tags.values[i] = header->tagValue(tag);
    }
    // With no tag names the loop never opens the file, so the encoding stays empty even when it is
    // asked for.
    if (withEncoding && header) tags.encoding = header->encoding();
  } catch (const RuntimeError& failure) {
    throw failure.prefixed(kLibraryErrorPrefix);
  }
  return tags;
}

bool MediaFileExists(const std::string& songFile, const std::string& mediaName) {
  // A name with either separator, or an empty name, is answered without touching the file system.
  if (mediaName.empty() || mediaName.find_first_of("\\/") != std::string::npos) return false;
  FileSystem& files = fileSystem();
  return files.FileExists(files.BuildPath(files.GetParentFolderName(songFile), mediaName));
}

}  // namespace melvo
