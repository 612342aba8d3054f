#include "core/library/indexed_scan.h"

#include <optional>

#include "core/base/runtime_error.h"
#include "core/files/opened_folder.h"
#include "core/library/index_cache.h"

namespace melvo {
namespace {

// The rows of a scan, collected as songs; where list is given, each one is
// also handed on as it comes.
class CollectedSongs : public SongRowStore {
 public:
  CollectedSongs(std::vector<SharedSong>& songs, const ListSong* list, RowSource source)
      : m_songs(songs), m_list(list), m_source(source) {}

  void addSong(IndexedSong song) override {
    SharedSong& shared = m_songs.emplace_back(std::make_shared<const IndexedSong>(std::move(song)));
    if (m_list) (*m_list)(shared, m_source);
  }

 private:
  std::vector<SharedSong>& m_songs;
  const ListSong* m_list;
  RowSource m_source;
};

// What the index kept of root; an index that cannot be read is given up.
std::optional<IndexedLibrary> loadIndexed(std::unique_ptr<SongIndex>& index, const std::string& root,
                                          std::string& problem) {
  if (!index) return std::nullopt;
  try {
    return index->load(root);
  } catch (const RuntimeError& failure) {
    problem = failure.description();
    index.reset();
    return std::nullopt;
  }
}

}  // namespace

IndexedScanOutcome RunIndexedScan(const IndexedScanRequest& request, const ListSong& list, const ScanYield& yield) {
  IndexedScanOutcome outcome;
  const std::string root = request.folder.empty() ? std::string() : fullFolderPath(request.folder);
  std::unique_ptr<SongIndex> index = root.empty() ? nullptr : openSongIndex(request.indexPath, outcome.indexProblem);
  std::optional<IndexedLibrary> kept;
  if (request.kind != ScanKind::Full && !request.listed) kept = loadIndexed(index, root, outcome.indexProblem);
  // What the list shows at the scan's end unless it changes.
  const IndexedLibrary* shown = nullptr;
  if (request.kind == ScanKind::Start && kept) {
    for (const SharedSong& song : kept->songs) list(song, RowSource::Index);
    shown = &*kept;
  }
  if (request.kind == ScanKind::Refresh && request.listed) shown = &request.listed->library;
  const IndexedLibrary* earlier = request.listed ? &request.listed->library : kept ? &*kept : nullptr;
  std::optional<IndexCache> cache;
  if (earlier && request.kind != ScanKind::Full) cache.emplace(*earlier);

  auto found = std::make_shared<ListedLibrary>();
  IndexedLibrary& scanned = found->library;
  scanned.scannedNs = wallClockNs();
  if (earlier) {
    scanned.songs.reserve(earlier->songs.size());
    scanned.folders.reserve(earlier->folders.size());
  }
  const RowSource streamAs = request.kind == ScanKind::Refresh ? RowSource::Replacement : RowSource::Scan;
  CollectedSongs rows(scanned.songs, shown ? nullptr : &list, streamAs);
  bool stopped = false;
  const ScanYield goOn = [&] {
    stopped = !yield();
    return !stopped;
  };
  try {
    // A song the index holds costs a scan one look at its stamp, where a
    // read takes several requests: on a share, twice the workers keep as
    // many requests under way.
    ReadAheadOptions readAhead = request.readAhead;
    if (cache) readAhead.workers *= 2;
    scanned.skipped =
        BuildFileList(request.folder, rows, goOn, readAhead, cache ? &*cache : nullptr, &scanned.folders).skipped;
  } catch (...) {
    outcome.failure = std::current_exception();
    outcome.replaces = shown || request.kind == ScanKind::Refresh;
    return outcome;
  }
  if (stopped) return outcome;
  outcome.skipped = scanned.skipped;
  const bool changed = !shown || !sameAsIndexed(*shown, scanned);
  if (shown && changed) {
    for (const SharedSong& song : scanned.songs) list(song, RowSource::Replacement);
  }
  outcome.replaces = shown ? changed : request.kind == ScanKind::Refresh;
  const bool indexHoldsIt = shown && !changed && !cache->missed() && (kept || request.listed->indexed);
  found->indexed = indexHoldsIt;
  outcome.keep = !indexHoldsIt && index;
  outcome.listed = std::move(found);
  return outcome;
}

std::string KeepInIndex(const std::string& indexPath, const std::string& folder, ListedLibrary& listed) {
  try {
    SongIndex(indexPath).store(fullFolderPath(folder), listed.library);
    listed.indexed = true;
    return {};
  } catch (const RuntimeError& failure) {
    return failure.description();
  }
}

}  // namespace melvo
