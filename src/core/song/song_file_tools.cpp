/*
 * Looks up song files through the program's file system. GetTagValue reads one tag by the older
 * case-sensitive rule, and readListedSong reads every listed tag from one stream already open.
 * MediaFileExists checks for a plain file name next to a song.
 */
#include "core/song/song_file_tools.h"

#include <optional>
#include <utility>

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "core/song/song_header.h"

namespace melvo {

std::string GetTagValue(const std::string& songFile, const std::string& tagName) {
  try {
    // The name is checked before the file is opened, so too long a name fails even for a missing
    // file.
    const std::string tag = songTagName(tagName);
    std::optional<SongHeader> header = openSongHeader(songFile);
    return header ? header->tagValue(tag) : std::string();
  } catch (const RuntimeError& failure) {
    // Only RuntimeError gets the prefix; any other exception passes through unchanged.
    throw failure.prefixed(kLibraryErrorPrefix);
  }
}

std::optional<SongHeader> openSongHeader(const std::string& songFile) {
  FileSystem& files = fileSystem();
  if (!files.FileExists(songFile)) return std::nullopt;
  return SongHeader(files.OpenTextFile(songFile));
}

SeenSong readListedSong(TextStream stream) {
  SeenSong song;
  // The stamp is taken before the stream is moved into the header.
  song.stamp = stream.Stamp();
  SongHeader header(std::move(stream));
  for (std::size_t i = 0; i < kListedTags.size(); ++i) {
    song.values[i] =
        i < kOlderRuleTags ? header.tagValue(kListedTags[i]) : header.namedTag(kListedTags[i]).value_or("");
  }
  // This may read the whole file, up to kMaxSongBytes, when the header does not decide the
  // encoding.
  song.encoding = header.encoding().encoding;
  return song;
}

bool MediaFileExists(const std::string& songFile, const std::string& mediaName) {
  // Names with a path separator are refused, so only the song's own folder is looked in.
  if (mediaName.empty() || mediaName.find_first_of("\\/") != std::string::npos) return false;
  FileSystem& files = fileSystem();
  return files.FileExists(files.BuildPath(files.GetParentFolderName(songFile), mediaName));
}

}  // namespace melvo
