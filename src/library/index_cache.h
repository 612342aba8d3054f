#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "library/scan_cache.h"
#include "library/song_index.h"

namespace melvo {

// What the index kept of a library's last scan, as the next scan takes it:
// folder listings and songs whose identity and stamp are as they are now,
// and that had not changed shortly before that scan began (a change within
// the file system's clock tick of the scan leaves the stamp as it was). The
// library must outlive it.
class IndexCache : public ScanCache {
 public:
  explicit IndexCache(const IndexedLibrary& library);

  const SeenFolder* folder(const std::string& path, dev_t device, ino_t inode, std::int64_t modifiedNs) const override;
  const SeenSong* song(const std::string& path, const FileStamp& stamp) const override;
  // Whether a folder or song was asked for that it could not give.
  bool missed() const { return m_missed; }

 private:
  std::int64_t m_trustedBefore;
  mutable std::atomic<bool> m_missed{false};
  std::unordered_map<std::string, const SeenFolder*> m_folders;
  std::unordered_map<std::string, const SeenSong*> m_songs;
};

// Whether a scan found what the list shows of the index: the same songs in
// the same order, with the same values, encodings and modification times,
// and the same skipped items.
bool sameAsIndexed(const IndexedLibrary& indexed, const IndexedLibrary& scanned);

}  // namespace melvo
