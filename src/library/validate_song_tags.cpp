/*
 * Builds one song's block of the validation report: artist and title as they are read, then a line
 * for each media tag saying whether its file lies beside the song. The block is collected whole in
 * a string builder and appended to the report in one call.
 */
#include "library/validate_song_tags.h"

#include <vector>

#include "common/text_codec.h"
#include "export/string_builder.h"
#include "library/song_file_tools.h"

namespace melvo {
namespace {

// Artist and title, then the media tags, in the order of the report's lines.
const std::vector<std::string> kReportTags = {"#ARTIST", "#TITLE", "#MP3", "#COVER", "#BACKGROUND", "#VIDEO"};
constexpr std::size_t kFirstMediaTag = 2;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void ValidateSongTags(const std::string& songFile, ReportText& report) {
  const std::vector<std::string> values = GetTagValues(songFile, kReportTags);
  cStringBuilder block;
  // The first kFirstMediaTag entries are shown as their values; every later entry is tested as a
  // file name.
  for (std::size_t i = 0; i < kFirstMediaTag; ++i) {
    block.Append(kReportTags[i] + ": " + displayText(values[i]) + std::string(kLineEnd));
  }
  // A missing file's line is framed by "===" so it stands out from the "Exists" lines.
  for (std::size_t i = kFirstMediaTag; i < kReportTags.size(); ++i) {
    const std::string& tag = kReportTags[i];
    block.Append((MediaFileExists(songFile, values[i]) ? tag + ": Exists" : "=== " + tag + ": Missing ===") +
                 std::string(kLineEnd));
  }
  report.append(std::string(kLineEnd) + block.ToString());
}

}  // namespace melvo
