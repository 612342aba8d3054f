/*
 * Checks a song folder without a window: it lists the songs, by a plain file scan or through the
 * song index, checks each, and gathers every finding into rows. The take callback stores results
 * by position in call order, so results must come back in the listing's order. Duplicate findings
 * are added after each song's own findings, and rows are built song by song in listing order.
 */
#include "core/check/folder_check.h"

#include "core/base/runtime_error.h"
#include "core/check/indexed_check.h"
#include "core/check/library_check.h"
#include "core/files/path_text.h"
#include "core/library/indexed_scan.h"

namespace melvo {
namespace {

class PathList : public SongRowStore {
 public:
  explicit PathList(std::vector<std::string>& paths) : m_paths(paths) {}
  // Only the joined path of each listed song is kept.
  void addSong(IndexedSong song) override { m_paths.push_back(joinPath(song.folder, song.name)); }

 private:
  std::vector<std::string>& m_paths;
};

void listSongs(const std::string& folder, const std::string& indexPath, const ReadAheadOptions& readAhead,
               FolderCheck& check) {
  // The scan is never asked to stop.
  const ScanYield goOn = [] { return true; };
  if (indexPath.empty()) {
    PathList paths(check.songs);
    check.skipped = BuildFileList(folder, paths, goOn, readAhead).skipped;
    return;
  }
  // The row callback does nothing; the songs are read from the listing the scan returns.
  const IndexedScanOutcome outcome = RunIndexedScan(
      {folder, ScanKind::Start, nullptr, indexPath, readAhead}, [](const SharedSong&, RowSource) {}, goOn);
  // A failure the scan caught is thrown again here, before its listing is used.
  if (outcome.failure) std::rethrow_exception(outcome.failure);
  for (const SharedSong& song : outcome.listed->library.songs)
    check.songs.push_back(joinPath(song->folder, song->name));
  check.skipped = outcome.skipped;
  // The listing is written back to the index only when the scan says to keep it.
  if (outcome.keep) KeepInIndex(indexPath, folder, *outcome.listed);
}

}  // namespace

FolderCheck CheckFolder(const std::string& folder, const std::string& indexPath, const ReadAheadOptions& readAhead) {
  std::string path = folder;
  // The folder handed on always ends in '/'.
  if (!path.ends_with('/')) path += '/';
  FolderCheck check;
  listSongs(path, indexPath, readAhead, check);
  std::vector<std::vector<Finding>> found(check.songs.size());
  check.stamps.resize(check.songs.size());
  std::size_t next = 0;
  // Each call fills the next slot, so there must be at most one result per song, arriving in
  // check.songs' order; it always asks to go on.
  const auto take = [&](CheckedSong&& song) {
    check.stamps[next] = song.stamp;
    found[next++] = std::move(song.findings);
    return true;
  };
  const Duplicates duplicates = indexPath.empty() ? CheckSongsInOrder(check.songs, readAhead, take)
                                                  : RunIndexedCheck(check.songs, readAhead, indexPath, take);
  // Each duplicate pairs a song's index with a finding and lands after that song's own findings.
  for (const auto& [song, finding] : duplicates) found[song].push_back(finding);
  for (std::size_t song = 0; song < found.size(); ++song) {
    // notFixedBecause stays empty, since no fix is tried here.
    for (Finding& finding : found[song]) check.rows.push_back({song, check.songs[song], std::move(finding), {}});
  }
  return check;
}

}  // namespace melvo
