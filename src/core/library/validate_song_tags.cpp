#include "core/library/validate_song_tags.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/library/ordered_reads.h"
#include "core/song/song_file_tools.h"
#include "core/text/string_builder.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// What a report block shows of a song: its artist, its title, and for each
// media line the tag and the file it names.
struct ReportedTags {
  std::string artist;
  std::string title;
  std::vector<std::pair<std::string, std::string>> media;  // tag, value
  std::optional<TextEncoding> encoding;
};

// The audio line reports #MP3, or #AUDIO, the audio tag of newer songs, when
// the header has no #MP3 line but has that one.
ReportedTags readReportedTags(const std::string& songFile) {
  ReportedTags tags;
  tags.media = {{"#MP3", ""}, {"#COVER", ""}, {"#BACKGROUND", ""}, {"#VIDEO", ""}};
  try {
    std::optional<SongHeader> header = openSongHeader(songFile);
    if (!header) return tags;
    tags.artist = header->tagValue("#ARTIST");
    tags.title = header->tagValue("#TITLE");
    const std::optional<std::string> mp3 = header->findTag("#MP3");
    std::optional<std::string> audio = mp3 ? std::nullopt : header->namedTag("#AUDIO");
    if (audio) tags.media[0] = {"#AUDIO", *audio};
    if (mp3) tags.media[0].second = *mp3;
    for (std::size_t i = 1; i < tags.media.size(); ++i) tags.media[i].second = header->tagValue(tags.media[i].first);
    tags.encoding = header->valueEncoding();
  } catch (const RuntimeError& failure) {
    throw failure.prefixed(kLibraryErrorPrefix);
  }
  return tags;
}

}  // namespace

void ValidateSongTags(const std::string& songFile, ReportText& report) { report.append(validationOf(songFile).block); }

void ValidateSongsInOrder(const std::vector<std::string>& songs, const ReadAheadOptions& readAhead,
                          const std::function<bool(SongValidation&&)>& take) {
  const auto validate = [&songs](std::size_t index) {
    SongValidation outcome;
    try {
      outcome = validationOf(songs[index]);
    } catch (const RuntimeError& failure) {
      outcome.error = failure;
    } catch (const std::exception& failure) {
      outcome.error = RuntimeError(err::DeviceIo, failure.what());
    }
    return outcome;
  };
  // A song's validation reads its header and looks up four files: five
  // times a scan's read of a song.
  OrderedReads<SongValidation> reads(songs.size(), validate, readAhead, 5);
  while (!reads.done() && take(reads.take())) {
  }
}

SongValidation validationOf(const std::string& songFile) {
  const ReportedTags tags = readReportedTags(songFile);
  SongValidation validation;
  cStringBuilder block;
  const auto shown = [&tags](const std::string& value) {
    return tags.encoding ? displayText(value, *tags.encoding) : displayText(value);
  };
  block.Append("#ARTIST: " + shown(tags.artist) + std::string(kLineEnd));
  block.Append("#TITLE: " + shown(tags.title) + std::string(kLineEnd));
  for (const auto& [tag, value] : tags.media) {
    const bool exists = MediaFileExists(songFile, value);
    validation.missingFile = validation.missingFile || !exists;
    block.Append((exists ? tag + ": Exists" : "=== " + tag + ": Missing ===") + std::string(kLineEnd));
  }
  validation.block = std::string(kLineEnd) + block.ToString();
  return validation;
}

}  // namespace melvo
