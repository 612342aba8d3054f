#pragma once

#include <string>
#include <vector>

#include "core/check/song_check.h"

namespace melvo {

// A finding as the library check's table lists it: the song's path (bytes)
// and what became of a fix of it, if one was tried and failed.
struct FindingRow {
  std::size_t song = 0;  // the song's place in the checked list
  std::string path;
  Finding finding;
  std::string notFixedBecause;  // UTF-8; empty unless a fix failed

  // The detail as the table shows it, with why a fix failed: a duplicate's
  // names the first other copy and how many there are.
  std::string shownDetail() const;
  // The detail whole, as the export writes it: a duplicate's names every
  // other copy.
  std::string wholeDetail() const;
};

// The findings as CSV (RFC 4180, UTF-8 without a byte-order mark, CR LF):
// the header Check,Tag,Detail,File,Folder, then one record per row.
std::string findingsCsv(const std::vector<const FindingRow*>& rows);

// The same findings as JSON: an array with an object per row holding check,
// tag, detail, file and folder.
std::string findingsJson(const std::vector<const FindingRow*>& rows);

}  // namespace melvo
