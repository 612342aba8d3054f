#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/check/media_names.h"
#include "core/files/text_stream.h"
#include "core/song/song_header.h"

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
// The problem's name, short: "Media file missing", ...
std::string_view problemName(Problem problem);
// The sentence that tells the problem and, where that is not obvious, what
// to do about it: "Media file missing: add it beside the song or correct
// the tag", ...
std::string_view problemSentence(Problem problem);

struct Finding {
  Finding(Problem problem, std::string tag = {}, std::string detail = {}, std::string fixedValue = {})
      : problem(problem), tag(std::move(tag)), detail(std::move(detail)), fixedValue(std::move(fixedValue)) {}

  Problem problem;
  std::string tag;     // the tag it is about ("#COVER"); empty for the whole file
  std::string detail;  // UTF-8
  // For a letter-case problem with exactly one file that matches: the
  // value the tag takes.
  std::string fixedValue;
  // For a song not stored as UTF-8: its encoding, and whether that was
  // detected, not declared, so that it is converted only after the user
  // has seen it.
  TextEncoding encoding = TextEncoding::Utf8;
  bool guessed = false;
  // For a duplicate: the paths of the other copies (UTF-8), in list order;
  // the detail names the first.
  std::vector<std::string> others;
  // Whether Fix can mend it without losing anything.
  bool fixable() const;
  bool operator==(const Finding&) const = default;
};

// A media tag's value, trimmed, as the song names it.
struct MediaValue {
  std::string tag;
  std::string value;
};

// A song's artist and title as the check reads them (text, trimmed).
struct SongName {
  std::string artist;
  std::string title;
  bool operator==(const SongName&) const = default;
};

// A song as the check read it.
struct CheckedSong {
  std::string path;
  FileStamp stamp;  // as it was read
  std::vector<Finding> findings;
  std::vector<MediaValue> media;  // the media files it names, none empty
  SongName name;
};

// What an earlier check read of a song: its name, the media files it names
// and its findings but those about media files and duplicates, which only
// its own bytes decide. It holds while the song's stamp is the same.
struct KeptCheck {
  FileStamp stamp;
  std::vector<MediaValue> media;
  std::vector<Finding> findings;
  SongName name;
};

// What of a song's check may be kept; nothing for a song that could not be
// read, as that may pass.
std::optional<KeptCheck> keptOf(const CheckedSong& song);

// The most of a song that is checked; a larger file is unreadable to it.
inline constexpr std::size_t kMaxCheckedSongBytes = kMaxSongBytes;

// The tags whose values name media files.
inline constexpr std::string_view kMediaTags[] = {"#MP3",   "#AUDIO",  "#COVER",       "#BACKGROUND",
                                                  "#VIDEO", "#VOCALS", "#INSTRUMENTAL"};

// Reads a song once and finds what is wrong with it, all but duplicates
// (which need the other songs): media files it names that are missing,
// differ in letter case or lie outside its folder (looked up in listings),
// missing tags, a BPM that is no number, and how it is encoded. Tags are
// read by their whole name in any letter case (see isLineOfTag), decoded in
// the song's one encoding and trimmed of blanks. A song that cannot be read
// gets one Unreadable finding with the error's description. Where kept has
// the song's stamp, the song is only opened: kept gives what its bytes
// decide, and its media files are looked up anew.
CheckedSong checkSong(const std::string& path, FolderListings& listings, const KeptCheck* kept = nullptr);

}  // namespace melvo
