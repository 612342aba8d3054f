#include <array>

#include "common/text_codec.h"
#include "export/string_builder.h"
#include "library/song_file_tools.h"

namespace melvo {
namespace {

const std::array<std::string, 4> kMediaTags = {"#MP3", "#COVER", "#BACKGROUND", "#VIDEO"};
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void ValidateSongTags(const std::string& songFile, ReportText& report) {
  const std::string artist = GetTagValue(songFile, "#ARTIST");
  const std::string title = GetTagValue(songFile, "#TITLE");
  std::array<std::string, 4> media;
  for (std::size_t i = 0; i < kMediaTags.size(); ++i) media[i] = GetTagValue(songFile, kMediaTags[i]);

  cStringBuilder block;
  block.Append("#ARTIST: " + displayText(artist) + std::string(kLineEnd));
  block.Append("#TITLE: " + displayText(title) + std::string(kLineEnd));
  for (std::size_t i = 0; i < kMediaTags.size(); ++i) {
    const std::string& tag = kMediaTags[i];
    block.Append((MediaFileExists(songFile, media[i]) ? tag + ": Exists" : "=== " + tag + ": Missing ===") +
                 std::string(kLineEnd));
  }
  report.append(std::string(kLineEnd) + block.ToString());
}

}  // namespace melvo
