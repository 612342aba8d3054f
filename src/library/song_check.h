#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/media_names.h"
#include "library/text_stream.h"

namespace melvo {

// What the library check finds wrong with a song, in the order a song's
// findings are listed.
enum class Problem : std::uint8_t {
  MediaMissing,
  MediaCase,
  MediaOutside,
  TagMissing,
  BpmInvalid,
  EncodingLegacy,
  EncodingBom,
  EncodingTag,
  EncodingInvalid,
  EncodingDouble,
  Duplicate,
  Unreadable,
};
inline constexpr int kProblemKinds = 12;

// The problem's id, as the export writes it: "media-missing", ...
std::string_view problemId(Problem problem);
// A short sentence that tells the problem: "Media file missing", ...
std::string_view problemSentence(Problem problem);

struct Finding {
  Problem problem;
  std::string tag;     // the tag it is about ("#COVER"); empty for the whole file
  std::string detail;  // UTF-8
  // For a letter-case problem with exactly one file that matches: the
  // name the tag's value becomes.
  std::string fixedValue;
  // Whether Fix can mend it without losing anything.
  bool fixable() const;
};

// A media tag's value, trimmed, as the song names it.
struct MediaValue {
  std::string tag;
  std::string value;
};

// A song as the check read it.
struct CheckedSong {
  std::string path;
  FileStamp stamp;  // as it was read
  std::vector<Finding> findings;
  std::vector<MediaValue> media;  // the media files it names, none empty
};

// What an earlier check read of a song: the media files it names and its
// findings but those about media files and duplicates, which only its own
// bytes decide. It holds while the song's stamp is the same.
struct KeptCheck {
  FileStamp stamp;
  std::vector<MediaValue> media;
  std::vector<Finding> findings;
};

// What of a song's check may be kept; nothing for a song that could not be
// read, as that may pass.
std::optional<KeptCheck> keptOf(const CheckedSong& song);

// The most of a song that is checked; a larger file is unreadable to it.
inline constexpr std::size_t kMaxCheckedSongBytes = 4 << 20;

// The tags whose values name media files.
inline constexpr std::string_view kMediaTags[] = {"#MP3",   "#AUDIO",  "#COVER",       "#BACKGROUND",
                                                  "#VIDEO", "#VOCALS", "#INSTRUMENTAL"};

// Reads a song once and finds what is wrong with it, all but duplicates
// (which need the other songs): media files it names that are missing,
// differ in letter case or lie outside its folder (looked up in listings),
// missing tags, a BPM that is no number, and how it is encoded. Values are
// read by the header rules and trimmed of blanks. A song that cannot be
// read gets one Unreadable finding with the error's description. Where kept
// has the song's stamp, the song is only opened: kept gives what its bytes
// decide, and its media files are looked up anew.
CheckedSong checkSong(const std::string& path, FolderListings& listings, const KeptCheck* kept = nullptr);

}  // namespace melvo
