#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/library/folder_scan.h"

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

// A song's validation: its block (what ValidateSongTags appends: CR LF and
// the six lines) and whether one of its media files is missing, or the
// error that stopped it.
struct SongValidation {
  std::string block;
  bool missingFile = false;
  std::optional<RuntimeError> error;
};

SongValidation validationOf(const std::string& songFile);

// Validates songs in their order, reading them ahead on worker threads
// (their headers and media files) once reads turn out slow, so that a
// network share has many requests in flight; each song's outcome goes to
// take on the calling thread, in order, until take returns false.
void ValidateSongsInOrder(const std::vector<std::string>& songs, const ReadAheadOptions& readAhead,
                          const std::function<bool(SongValidation&&)>& take);

}  // namespace melvo
