#pragma once

#include <string>

namespace melvo {

inline constexpr const char* kLibraryErrorPrefix = "Error from Functions.BuildFileList ";

// The value of one header tag of a song file: the text after the first ":"
// of the first header line that begins with the tag (case-sensitive), or the
// whole line when it has no ":". Empty when the file does not exist, when
// the header has no such line, or when the file ends inside the header. A
// name without a leading "#" gets one. A UTF-8 byte-order mark at the very
// start of the file is skipped. Failures carry kLibraryErrorPrefix in front
// of their description (error 6 for a name longer than 255 characters or a
// first ":" after position 255).
std::string GetTagValue(const std::string& songFile, const std::string& tagName);

// Whether a file (not a folder) called mediaName lies in the song file's
// folder. A name containing "\" or "/", and an empty name, never count.
bool MediaFileExists(const std::string& songFile, const std::string& mediaName);

// The text of the validation report, which grows by whole blocks.
class ReportText {
 public:
  virtual ~ReportText() = default;
  virtual void clear() = 0;
  virtual void append(const std::string& utf8Text) = 0;
};

// Reads the six tags of a song, tests its four media files and appends CR LF
// and the six-line block to report in one step, so a song that fails
// part-way adds nothing. Errors from GetTagValue pass on unchanged.
void ValidateSongTags(const std::string& songFile, ReportText& report);

}  // namespace melvo
