#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/translatable.h"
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
  BodyLine,
  NoteLength,
  NoteOrder,
  NoteOverlap,
  BreakInside,
  BreakLegacy,
  EndMissing,
  AfterEnd,
  Relative,
  DuetMarkers,
  NumberInvalid,
  MedleyRange,
  Version,
  PitchOctave,
  Duplicate,
  Unreadable,  // the last: see kLastProblem
};
inline constexpr Problem kLastProblem = Problem::Unreadable;

// The context of the kinds' names and sentences for MELVO_TRANSLATABLE.
inline constexpr const char* kProblemTextContext = "melvo::Problem";

// What the program says of a kind of problem. Its id names it in the
// exports and in the song index, so an id never changes once released.
struct ProblemKind {
  Problem problem;
  std::string_view id;        // "media-missing", ...
  std::string_view name;      // short: "Media file missing", ...
  std::string_view sentence;  // the problem and, where not obvious, what to do about it
};

inline constexpr std::array<ProblemKind, static_cast<std::size_t>(kLastProblem) + 1> kProblemKindTable = {{
    {Problem::MediaMissing, "media-missing", MELVO_TRANSLATABLE("melvo::Problem", "Media file missing"),
     MELVO_TRANSLATABLE("melvo::Problem", "Media file missing: add it beside the song, or correct the tag")},
    {Problem::MediaCase, "media-case", MELVO_TRANSLATABLE("melvo::Problem", "Media file differs in letter case"),
     MELVO_TRANSLATABLE(
         "melvo::Problem",
         "Media file differs in letter case: Fix makes the tag match the file, or rename the file or the tag")},
    {Problem::MediaOutside, "media-outside",
     MELVO_TRANSLATABLE("melvo::Problem", "Media file outside the song's folder"),
     MELVO_TRANSLATABLE("melvo::Problem",
                        "Media file outside the song's folder: move it beside the song and name it without a folder")},
    {Problem::TagMissing, "tag-missing", MELVO_TRANSLATABLE("melvo::Problem", "Required tag missing"),
     MELVO_TRANSLATABLE("melvo::Problem", "Required tag missing: add it to the header")},
    {Problem::BpmInvalid, "bpm-invalid", MELVO_TRANSLATABLE("melvo::Problem", "BPM is not a number"),
     MELVO_TRANSLATABLE("melvo::Problem", "BPM is not a number: write it in digits, such as 120 or 120.5")},
    {Problem::EncodingLegacy, "encoding-legacy", MELVO_TRANSLATABLE("melvo::Problem", "Not stored as UTF-8"),
     MELVO_TRANSLATABLE("melvo::Problem",
                        "Not stored as UTF-8: Fix converts it, after a preview where it was guessed")},
    {Problem::EncodingBom, "encoding-bom", MELVO_TRANSLATABLE("melvo::Problem", "Starts with a byte-order mark"),
     MELVO_TRANSLATABLE("melvo::Problem", "Starts with a byte-order mark: Fix removes it")},
    {Problem::EncodingTag, "encoding-tag", MELVO_TRANSLATABLE("melvo::Problem", "Has an #ENCODING tag"),
     MELVO_TRANSLATABLE("melvo::Problem", "Has an #ENCODING tag: Fix stores the song as UTF-8 without it")},
    {Problem::EncodingInvalid, "encoding-invalid",
     MELVO_TRANSLATABLE("melvo::Problem", "Holds bytes that cannot be decoded"),
     MELVO_TRANSLATABLE("melvo::Problem",
                        "Holds bytes that cannot be decoded: open the song and retype what shows as boxes")},
    {Problem::EncodingDouble, "encoding-double", MELVO_TRANSLATABLE("melvo::Problem", "Text encoded twice"),
     MELVO_TRANSLATABLE("melvo::Problem", "Text encoded twice: Fix decodes it once")},
    {Problem::BodyLine, "body-line", MELVO_TRANSLATABLE("melvo::Problem", "Line the format does not know"),
     MELVO_TRANSLATABLE("melvo::Problem",
                        "Line the format does not know: make it a note, a break, E or P1 to P9, or remove it")},
    {Problem::NoteLength, "note-length", MELVO_TRANSLATABLE("melvo::Problem", "Note without length"),
     MELVO_TRANSLATABLE("melvo::Problem", "Note without length: give it a length of 1 or more")},
    {Problem::NoteOrder, "note-order", MELVO_TRANSLATABLE("melvo::Problem", "Notes out of order"),
     MELVO_TRANSLATABLE("melvo::Problem", "Notes out of order: Fix sorts each voice by beat")},
    {Problem::NoteOverlap, "note-overlap", MELVO_TRANSLATABLE("melvo::Problem", "Notes overlap"),
     MELVO_TRANSLATABLE("melvo::Problem", "Notes overlap: shorten the first note or start the second later")},
    {Problem::BreakInside, "break-inside", MELVO_TRANSLATABLE("melvo::Problem", "Line break out of place"),
     MELVO_TRANSLATABLE("melvo::Problem",
                        "Line break out of place: Fix drops a repeated one; move the others between two notes")},
    {Problem::BreakLegacy, "break-legacy",
     MELVO_TRANSLATABLE("melvo::Problem", "Line break with an obsolete second number"),
     MELVO_TRANSLATABLE("melvo::Problem", "Line break with an obsolete second number: Fix drops the number")},
    {Problem::EndMissing, "end-missing", MELVO_TRANSLATABLE("melvo::Problem", "No end mark"),
     MELVO_TRANSLATABLE("melvo::Problem", "No end mark: Fix adds E after the last note")},
    {Problem::AfterEnd, "after-end", MELVO_TRANSLATABLE("melvo::Problem", "Text after the end mark"),
     MELVO_TRANSLATABLE("melvo::Problem", "Text after the end mark: games ignore it; move it above E or remove it")},
    {Problem::Relative, "relative", MELVO_TRANSLATABLE("melvo::Problem", "Relative timing"),
     MELVO_TRANSLATABLE("melvo::Problem", "Relative timing: Fix rewrites every beat as absolute")},
    {Problem::DuetMarkers, "duet-markers",
     MELVO_TRANSLATABLE("melvo::Problem", "Duet singers not named as the format says"),
     MELVO_TRANSLATABLE(
         "melvo::Problem",
         "Duet singers not named as the format says: Fix renames #DUETSINGERP1 and #DUETSINGERP2 to #P1 and #P2; add "
         "the missing ones")},
    {Problem::NumberInvalid, "number-invalid", MELVO_TRANSLATABLE("melvo::Problem", "Value is not a number"),
     MELVO_TRANSLATABLE("melvo::Problem", "Value is not a number: write it in digits, in the unit the detail names")},
    {Problem::MedleyRange, "medley-range", MELVO_TRANSLATABLE("melvo::Problem", "Medley outside the notes"),
     MELVO_TRANSLATABLE("melvo::Problem",
                        "Medley outside the notes: its start beat must come before its end, both within the notes")},
    {Problem::Version, "version", MELVO_TRANSLATABLE("melvo::Problem", "Format version not understood"),
     MELVO_TRANSLATABLE("melvo::Problem",
                        "Format version not understood: write it as major.minor.patch, such as 1.0.0")},
    {Problem::PitchOctave, "pitch-octave", MELVO_TRANSLATABLE("melvo::Problem", "Pitches two octaves off"),
     MELVO_TRANSLATABLE(
         "melvo::Problem",
         "Pitches two octaves off: the song was written two octaves too high or too low; move every pitch by 24")},
    {Problem::Duplicate, "duplicate", MELVO_TRANSLATABLE("melvo::Problem", "Same song elsewhere"),
     MELVO_TRANSLATABLE("melvo::Problem", "Same song elsewhere: keep one copy")},
    {Problem::Unreadable, "unreadable", MELVO_TRANSLATABLE("melvo::Problem", "Cannot be read"),
     MELVO_TRANSLATABLE("melvo::Problem", "Cannot be read: see why in the detail")},
}};
inline constexpr int kProblemKinds = static_cast<int>(kProblemKindTable.size());

// Every kind has its entry, in the enum's order, with an id, a name and a
// sentence: a kind added without them does not compile.
constexpr bool everyProblemDescribed() {
  for (std::size_t i = 0; i < kProblemKindTable.size(); ++i) {
    const ProblemKind& kind = kProblemKindTable[i];
    if (static_cast<std::size_t>(kind.problem) != i || kind.id.empty() || kind.name.empty() || kind.sentence.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(everyProblemDescribed(), "every Problem has its entry in kProblemKindTable");

constexpr const ProblemKind& problemKind(Problem problem) {
  return kProblemKindTable[static_cast<std::size_t>(problem)];
}
std::string_view problemId(Problem problem);
std::string_view problemName(Problem problem);
std::string_view problemSentence(Problem problem);
// The kind with the id, or nothing.
std::optional<Problem> problemWithId(std::string_view id);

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
