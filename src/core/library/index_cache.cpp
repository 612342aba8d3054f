/*
 * Decides which parts of an earlier scan a new scan may reuse. IndexCache looks up kept folders by
 * path and kept songs by full path. It hands one back only when its identity and stamp still match
 * and it had settled kUncertainNs before the earlier scan began. Each lookup that gives nothing
 * sets a flag that only ever turns true, and sameAsIndexed compares a finished scan with what was
 * shown.
 */
#include "core/library/index_cache.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "core/files/path_text.h"

namespace melvo {
namespace {

// What the cache gives, noting when it gives nothing.
template <typename Kept>
const Kept* given(const Kept* kept, std::atomic<bool>& missed) {
  if (!kept) missed = true;
  return kept;
}

}  // namespace

std::int64_t wallClockNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t uncertainBefore(std::int64_t momentNs) {
  // A stored moment may be anything; it must not overflow.
  constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
  // For momentNs 10'000'000'000 this gives 8'000'000'000; a moment within kUncertainNs of the
  // minimum gives the minimum instead of wrapping.
  return momentNs < kEarliest + kUncertainNs ? kEarliest : momentNs - kUncertainNs;
}

bool settledBefore(const FileStamp& stamp, std::int64_t momentNs) {
  return std::max(stamp.modifiedNs, stamp.changedNs) < uncertainBefore(momentNs);
}

IndexCache::IndexCache(const IndexedLibrary& library) : m_scannedNs(library.scannedNs) {
  m_folders.reserve(library.folders.size());
  for (const SeenFolder& folder : library.folders) m_folders.emplace(folder.path, &folder);
  std::size_t pathBytes = 0;
  // Counts each song's folder, one separator byte and name, so the buffer is sized before the
  // first view into it is taken.
  for (const SharedSong& song : library.songs) pathBytes += song->folder.size() + 1 + song->name.size();
  // The keys are views into one buffer that never grows past its reserve.
  m_songPaths.reserve(pathBytes);
  m_songs.reserve(library.songs.size());
  for (const SharedSong& song : library.songs) {
    const std::size_t start = m_songPaths.size();
    m_songPaths += joinPath(song->folder, song->name);
    m_songs.emplace(std::string_view(m_songPaths).substr(start), &song->song);
  }
}

const SeenFolder* IndexCache::folder(const OpenedFolder& folder) const {
  const auto found = m_folders.find(folder.path());
  if (found == m_folders.end()) return given<SeenFolder>(nullptr, m_missed);
  const SeenFolder& kept = *found->second;
  const bool same = kept.device == folder.device() && kept.inode == folder.inode() &&
                    kept.modifiedNs == folder.modifiedNs() && kept.changedNs == folder.changedNs();
  // Measured against the earlier scan's start: with m_scannedNs at 100 s, a folder last changed at
  // 99 s is not reused, since 99 s is not before 98 s.
  const bool settled = std::max(folder.modifiedNs(), folder.changedNs()) < uncertainBefore(m_scannedNs);
  return given(same && settled ? &kept : nullptr, m_missed);
}

const SeenSong* IndexCache::song(const std::string& path, const FileStamp& stamp) const {
  const auto found = m_songs.find(path);
  if (found == m_songs.end()) return given<SeenSong>(nullptr, m_missed);
  const SeenSong& kept = *found->second;
  return given(kept.stamp == stamp && settledBefore(stamp, m_scannedNs) ? &kept : nullptr, m_missed);
}

bool sameAsIndexed(const IndexedLibrary& indexed, const IndexedLibrary& scanned) {
  const auto sameSong = [](const SharedSong& a, const SharedSong& b) {
    // Equal pointers mean the same shared song; otherwise names, values and encoding are compared,
    // and of the stamp only the modification time. The two lists must also have the same length.
    return a == b || (a->folder == b->folder && a->name == b->name && a->song.values == b->song.values &&
                      a->song.encoding == b->song.encoding && a->song.stamp.modifiedNs == b->song.stamp.modifiedNs);
  };
  return std::equal(indexed.songs.begin(), indexed.songs.end(), scanned.songs.begin(), scanned.songs.end(), sameSong) &&
         indexed.skipped == scanned.skipped;
}

}  // namespace melvo
