#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/library/folder_scan.h"
#include "core/library/song_index.h"

namespace melvo {

// What the song list shows of a library, as the scan that listed it found
// it; indexed once the song index is known to hold the same.
struct ListedLibrary {
  IndexedLibrary library;
  std::atomic<bool> indexed{false};
};

enum class ScanKind {
  Start,    // an empty list: the index's rows at once, then what changed
  Refresh,  // the list stays until the scan has found what changed
  Full,     // an empty list, every song read, the index not trusted
};

struct IndexedScanRequest {
  std::string folder;
  ScanKind kind = ScanKind::Start;
  // What the list shows, for a refresh; null when that is not known.
  std::shared_ptr<ListedLibrary> listed;
  // Where the song index lives; "" for none.
  std::string indexPath;
  ReadAheadOptions readAhead;
};

// Where a song goes: straight into the list, or into the rows that replace
// the list's once the scan has ended.
enum class RowSource {
  Index,       // the index kept it
  Scan,        // the scan read it
  Replacement  // the scan found it, and the list is to change
};

struct IndexedScanOutcome {
  std::vector<SkippedItem> skipped;
  std::exception_ptr failure;
  // The list becomes the Replacement rows (none when the scan failed).
  bool replaces = false;
  // What the list shows now; null when the scan failed.
  std::shared_ptr<ListedLibrary> listed;
  // Why the song index could not be used, or "".
  std::string indexProblem;
  // Whether the index is to keep what the scan found (see KeepInIndex).
  bool keep = false;
};

using ListSong = std::function<void(const SharedSong& song, RowSource source)>;

// Lists a song folder the quick way the song index allows: the rows it
// kept for the folder are listed at once, and a scan that reads only the
// folders and songs that changed (see IndexCache) then tells whether the
// list is to change; at its end the list is exactly what a scan without
// the index gives. What the scan found is then for KeepInIndex to keep,
// which the list need not wait for. A fault of the index (missing, damaged,
// read-only, locked, on a full disk) only makes this a scan without it, and
// indexProblem says so. yield is called at each step; false cancels.
IndexedScanOutcome RunIndexedScan(const IndexedScanRequest& request, const ListSong& list, const ScanYield& yield);

// Keeps in the song index at indexPath what a scan of folder found, and
// marks it indexed; returns why it could not, or "".
std::string KeepInIndex(const std::string& indexPath, const std::string& folder, ListedLibrary& listed);

}  // namespace melvo
