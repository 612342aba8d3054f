#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/text_stream.h"
#include "core/library/read_ahead_pool.h"
#include "core/song/song_fields.h"
#include "core/text/charsets.h"

namespace melvo {

// A song file as a scan lists it: its folder (the Path field), its name
// (FileName) and what its header gave, bytes as stored.
struct IndexedSong {
  std::string folder;
  std::string name;
  SeenSong song;
};

// A listed song, shared by the scan's library and the list's row, and
// never changed: a song that changes is listed anew.
using SharedSong = std::shared_ptr<const IndexedSong>;

// Where the scan puts its songs: one row per song file, in the scan's order.
class SongRowStore {
 public:
  virtual ~SongRowStore() = default;
  virtual void addSong(IndexedSong song) = 0;
};

// Called after every file and before every sub-folder; returning false
// stops the scan at once.
using ScanYield = std::function<bool()>;

// A file or folder that the scan could not read and passed over.
struct SkippedItem {
  std::string path;
  int number = 0;
  std::string description;
  bool operator==(const SkippedItem&) const = default;
};

struct ScanResult {
  std::vector<SkippedItem> skipped;
  bool stopped = false;  // the yield asked the scan to stop
};

// Lists every song file (name ending in "txt", any case) below folderPath:
// the songs of a folder first, then each sub-folder depth first, names in
// byte order. A file or sub-folder that cannot be read is skipped and
// reported; a folder is never entered twice (links are followed), nor is a
// folder that holds folderPath (a link up to it, or to "/", is not
// followed). An empty folderPath gives no rows; a folderPath that is missing
// or unreadable fails with the error's description prefixed by
// kLibraryErrorPrefix. Worker threads read folders and song headers ahead
// of the scan (readAhead), which takes their results in its own order: the
// rows, the skipped items and the errors are those of reading one thing at a
// time. The rows and the yield stay on the caller's thread.
ScanResult BuildFileList(const std::string& folderPath, SongRowStore& rows, const ScanYield& yield,
                         const ReadAheadOptions& readAhead = {});

class ScanCache;
struct SeenFolder;

// BuildFileList that takes what cache keeps of an earlier scan: a folder
// whose identity and modification time are unchanged is not listed again
// (its links are looked at anew), and a song whose stamp is unchanged is
// not read again (it is looked at, not opened). The rows, their order, the
// skipped items and the errors are those of a scan without it. Every folder
// the scan entered goes to seen, in the scan's order, where it is given.
ScanResult BuildFileList(const std::string& folderPath, SongRowStore& rows, const ScanYield& yield,
                         const ReadAheadOptions& readAhead, const ScanCache* cache, std::vector<SeenFolder>* seen);

}  // namespace melvo
