#include "library/index_cache.h"

#include <algorithm>

#include "common/path_text.h"

namespace melvo {
namespace {

// Stamps are compared to the nanosecond, but file systems advance their
// clocks more coarsely (two seconds on FAT): what changed this shortly
// before a scan began may have changed again since with the same stamp.
constexpr std::int64_t kUncertainNs = 2'000'000'000;

// What the cache gives, noting when it gives nothing.
template <typename Kept>
const Kept* given(const Kept* kept, std::atomic<bool>& missed) {
  if (!kept) missed = true;
  return kept;
}

}  // namespace

IndexCache::IndexCache(const IndexedLibrary& library) : m_trustedBefore(library.scannedNs - kUncertainNs) {
  for (const SeenFolder& folder : library.folders) m_folders.emplace(folder.path, &folder);
  for (const IndexedSong& song : library.songs) m_songs.emplace(joinPath(song.folder, song.name), &song.song);
}

const SeenFolder* IndexCache::folder(const std::string& path, dev_t device, ino_t inode,
                                     std::int64_t modifiedNs) const {
  const auto found = m_folders.find(path);
  if (found == m_folders.end()) return given<SeenFolder>(nullptr, m_missed);
  const SeenFolder& kept = *found->second;
  const bool same = kept.device == device && kept.inode == inode && kept.modifiedNs == modifiedNs;
  return given(same && modifiedNs < m_trustedBefore ? &kept : nullptr, m_missed);
}

const SeenSong* IndexCache::song(const std::string& path, const FileStamp& stamp) const {
  const auto found = m_songs.find(path);
  if (found == m_songs.end()) return given<SeenSong>(nullptr, m_missed);
  const SeenSong& kept = *found->second;
  const bool settled = std::max(stamp.modifiedNs, stamp.changedNs) < m_trustedBefore;
  return given(kept.stamp == stamp && settled ? &kept : nullptr, m_missed);
}

bool sameAsIndexed(const IndexedLibrary& indexed, const IndexedLibrary& scanned) {
  const auto sameSong = [](const IndexedSong& a, const IndexedSong& b) {
    return a.folder == b.folder && a.name == b.name && a.song.values == b.song.values &&
           a.song.encoding == b.song.encoding && a.song.stamp.modifiedNs == b.song.stamp.modifiedNs;
  };
  return std::equal(indexed.songs.begin(), indexed.songs.end(), scanned.songs.begin(), scanned.songs.end(), sameSong) &&
         indexed.skipped == scanned.skipped;
}

}  // namespace melvo
