#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/library/scan_cache.h"
#include "core/library/song_index.h"

namespace melvo {

// Stamps are compared to the nanosecond, but file systems advance their
// clocks more coarsely (two seconds on FAT): what changed this shortly
// before a scan or check began may have changed again since with the same
// stamp.
inline constexpr std::int64_t kUncertainNs = 2'000'000'000;

// Now by the wall clock, as file stamps are: nanoseconds since 1970.
std::int64_t wallClockNs();
// The moment kUncertainNs before momentNs, or the earliest there is.
std::int64_t uncertainBefore(std::int64_t momentNs);
// Whether a file of this stamp had not changed within kUncertainNs before
// the moment: no later change to it can have kept the stamp.
bool settledBefore(const FileStamp& stamp, std::int64_t momentNs);

// What the index kept of a library's last scan, as the next scan takes it:
// folder listings and songs whose identity and stamp are as they are now,
// and that had not changed shortly before that scan began (a change within
// the file system's clock tick of the scan leaves the stamp as it was). The
// library must outlive it.
class IndexCache : public ScanCache {
 public:
  explicit IndexCache(const IndexedLibrary& library);

  const SeenFolder* folder(const OpenedFolder& folder) const override;
  const SeenSong* song(const std::string& path, const FileStamp& stamp) const override;
  // Whether a folder or song was asked for that it could not give.
  bool missed() const { return m_missed; }

 private:
  std::int64_t m_scannedNs;
  mutable std::atomic<bool> m_missed{false};
  std::unordered_map<std::string_view, const SeenFolder*> m_folders;
  std::string m_songPaths;
  std::unordered_map<std::string_view, const SeenSong*> m_songs;
};

// Whether a scan found what the list shows of the index: the same songs in
// the same order, with the same values, encodings and modification times,
// and the same skipped items.
bool sameAsIndexed(const IndexedLibrary& indexed, const IndexedLibrary& scanned);

}  // namespace melvo
