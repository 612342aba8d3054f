#pragma once

#include <string>
#include <vector>

#include "core/check/findings_csv.h"
#include "core/library/folder_scan.h"

namespace melvo {

// A song folder checked without a window, as the library check checks the
// songs the song list shows.
struct FolderCheck {
  std::vector<std::string> songs;  // in the scan's order
  std::vector<FileStamp> stamps;   // of each song, as its check read it
  std::vector<FindingRow> rows;    // each song's findings, then its duplicates
  std::vector<SkippedItem> skipped;
};

// Lists the songs below folder and checks each, keeping both in the song
// index at indexPath as the windows do ("" for none). Throws a RuntimeError
// when the folder cannot be read.
FolderCheck CheckFolder(const std::string& folder, const std::string& indexPath, const ReadAheadOptions& readAhead);

}  // namespace melvo
