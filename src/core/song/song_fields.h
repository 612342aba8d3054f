#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/translatable.h"
#include "core/files/text_stream.h"
#include "core/text/charsets.h"

namespace melvo {

namespace song_field {
// The fields of a song, in the song list's column order. A plain enum, so a
// field is its column number in the list.
enum SongField : int {
  FileName,
  Path,
  Artist,
  Title,
  Genre,
  Edition,
  Language,
  Year,
  Bpm,
  Creator,
  Version,
  Encoding,
  Modified,
};
}  // namespace song_field
using song_field::SongField;

// Everything the program says of a song field. The song list, its column
// menu and settings, the field search, the exports and the song index all
// take their fields from kSongFields; adding a field is one entry there,
// plus a new schema version of the song index when it has a tag.
// The context of the captions for MELVO_TRANSLATABLE.
inline constexpr const char* kSongFieldTextContext = "melvo::SongField";

struct SongFieldInfo {
  SongField field;
  const char* caption;      // the column's header (in English also in the exports)
  const char* settingsKey;  // its key in the settings' [Columns]
  const char* queryName;    // its name in a field search ("year:1980"); null when it has none
  const char* jsonKey;      // its key in the JSON export
  const char* tag;          // the header tag its value is read from; null when the file gives it
  const char* indexColumn;  // where the song index keeps a tag's value; null when kept otherwise
  bool number;              // sorted and searched by its value where it is a number
  bool shownAtFirst;        // shown until the user chooses the columns
};

inline constexpr std::array<SongFieldInfo, 13> kSongFields = {{
    {SongField::FileName, MELVO_TRANSLATABLE("melvo::SongField", "FileName"), "songFileName", "file", "fileName",
     nullptr, nullptr, false, true},
    {SongField::Path, MELVO_TRANSLATABLE("melvo::SongField", "Path"), "songPath", "path", "path", nullptr, nullptr,
     false, true},
    {SongField::Artist, MELVO_TRANSLATABLE("melvo::SongField", "Artist"), "songArtist", "artist", "artist", "#ARTIST",
     "artist", false, true},
    {SongField::Title, MELVO_TRANSLATABLE("melvo::SongField", "Title"), "songTitle", "title", "title", "#TITLE",
     "title", false, true},
    {SongField::Genre, MELVO_TRANSLATABLE("melvo::SongField", "Genre"), "songGenre", "genre", "genre", "#GENRE",
     "genre", false, true},
    {SongField::Edition, MELVO_TRANSLATABLE("melvo::SongField", "Edition"), "songEdition", "edition", "edition",
     "#EDITION", "edition", false, true},
    {SongField::Language, MELVO_TRANSLATABLE("melvo::SongField", "Language"), "songLanguage", "language", "language",
     "#LANGUAGE", "language", false, false},
    {SongField::Year, MELVO_TRANSLATABLE("melvo::SongField", "Year"), "songYear", "year", "year", "#YEAR", "year", true,
     false},
    {SongField::Bpm, MELVO_TRANSLATABLE("melvo::SongField", "BPM"), "songBpm", "bpm", "bpm", "#BPM", "bpm", true,
     false},
    {SongField::Creator, MELVO_TRANSLATABLE("melvo::SongField", "Creator"), "songCreator", "creator", "creator",
     "#CREATOR", "creator", false, false},
    {SongField::Version, MELVO_TRANSLATABLE("melvo::SongField", "Version"), "songVersion", "version", "version",
     "#VERSION", "version", false, false},
    {SongField::Encoding, MELVO_TRANSLATABLE("melvo::SongField", "Encoding"), "songEncoding", "encoding", "encoding",
     nullptr, nullptr, false, false},
    {SongField::Modified, MELVO_TRANSLATABLE("melvo::SongField", "Modified"), "songModified", nullptr, "modified",
     nullptr, nullptr, false, false},
}};

inline constexpr const SongFieldInfo& songField(int field) { return kSongFields[static_cast<std::size_t>(field)]; }

namespace song_field_table {
constexpr bool inOrder() {
  for (std::size_t i = 0; i < kSongFields.size(); ++i) {
    if (kSongFields[i].field != static_cast<int>(i)) return false;
  }
  return true;
}
// The fields that satisfy has(), counted, when they come first; -1 when
// one of them follows a field that does not.
template <typename Has>
constexpr int leadingCount(Has has) {
  int count = 0;
  while (count < static_cast<int>(kSongFields.size()) && has(kSongFields[static_cast<std::size_t>(count)])) ++count;
  for (std::size_t i = static_cast<std::size_t>(count); i < kSongFields.size(); ++i) {
    if (has(kSongFields[i])) return -1;
  }
  return count;
}
constexpr int tagCount() {
  int count = 0;
  for (const SongFieldInfo& info : kSongFields) count += info.tag != nullptr;
  return count;
}
constexpr bool tagsHaveIndexColumns() {
  for (const SongFieldInfo& info : kSongFields) {
    if ((info.tag == nullptr) != (info.indexColumn == nullptr)) return false;
  }
  return true;
}
}  // namespace song_field_table

static_assert(song_field_table::inOrder(), "kSongFields lists the fields in SongField order");
static_assert(song_field_table::tagsHaveIndexColumns(), "the song index keeps exactly the tags' values");

// The fields a song file's name and header give, ahead of those worked out
// (Encoding, Modified).
inline constexpr int kValueFields = SongField::Encoding;
// The fields a field search knows, ahead of those it does not.
inline constexpr int kQueryFields = song_field_table::leadingCount([](const SongFieldInfo& f) { return f.queryName; });
// Plain words in a search look in the fields shown at first: the song
// list's own columns.
inline constexpr int kPlainWordFields =
    song_field_table::leadingCount([](const SongFieldInfo& f) { return f.shownAtFirst; });
static_assert(kQueryFields > 0 && kPlainWordFields > 0, "searchable and first-shown fields come first");

// The tags the scan reads, in field order (for the song list's Artist to
// Version). The first four, the song list's own columns, are read by
// GetTagValue's rule; the others by their whole name, as the song format
// defines tags.
inline constexpr std::size_t kListedTagCount = static_cast<std::size_t>(song_field_table::tagCount());
inline constexpr int kFirstTagField = SongField::Artist;
inline constexpr std::array<const char*, kListedTagCount> kListedTags = [] {
  std::array<const char*, kListedTagCount> tags{};
  std::size_t next = 0;
  for (const SongFieldInfo& info : kSongFields) {
    if (info.tag) tags[next++] = info.tag;
  }
  return tags;
}();
static_assert(kFirstTagField + static_cast<int>(kListedTagCount) == kValueFields &&
                  songField(kFirstTagField).tag != nullptr,
              "the tags' fields follow FileName and Path and end where the worked-out fields begin");
inline constexpr std::size_t kOlderRuleTags = 4;

// A song as a scan read it.
struct SeenSong {
  std::array<std::string, kListedTagCount> values;
  std::optional<TextEncoding> encoding;
  FileStamp stamp;
};

}  // namespace melvo
