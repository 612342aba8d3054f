#pragma once

#include <string>

namespace melvo {

// The text of the validation report, which grows by whole blocks.
class ReportText {
 public:
  virtual ~ReportText() = default;
  virtual void clear() = 0;
  virtual void append(const std::string& utf8Text) = 0;
};

// Reads the six tags of a song through one opening of it, tests its four
// media files and appends CR LF and the six-line block to report in one
// step, so a song that fails part-way adds nothing. The values and errors
// are those of six GetTagValue calls.
void ValidateSongTags(const std::string& songFile, ReportText& report);

}  // namespace melvo
