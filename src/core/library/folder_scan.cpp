#include "core/library/folder_scan.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <utility>

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "core/files/opened_folder.h"
#include "core/library/scan_read_ahead.h"
#include "core/song/song_file_tools.h"

namespace melvo {
namespace {

struct FolderId {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
  std::size_t operator()(const FolderId& id) const noexcept {
    return std::hash<ino_t>()(id.inode) * 31 + std::hash<dev_t>()(id.device);
  }
};

// A folder whose files are done and whose sub-folders are being walked.
struct PendingFolder {
  std::string path;
  ScanKey key;  // its place in the scan's order
  std::shared_ptr<const FolderListing> listing{};
  std::size_t next = 0;  // the next of its sub-folders
};

ScanKey keyOf(const PendingFolder& folder, std::size_t index) {
  ScanKey key = folder.key;
  key.push_back(static_cast<std::uint32_t>(index));
  return key;
}

// One run of BuildFileList. The walk keeps its own stack of folders instead
// of recursing, so the depth of the tree is no limit.
class FolderScan {
 public:
  FolderScan(SongRowStore& rows, const ScanYield& yield, const ReadAheadOptions& readAhead, const ScanCache* cache,
             std::vector<SeenFolder>* seen)
      : m_rows(rows), m_yield(yield), m_readAhead(readAhead, cache), m_seen(seen) {}

  ScanResult run(const std::string& folderPath);

 private:
  bool goOn() {
    m_result.stopped = m_yield && !m_yield();
    return !m_result.stopped;
  }
  void walkSubFolders();
  bool enter(std::shared_ptr<const FolderListing> listing, PendingFolder pending);
  void addSong(const std::shared_ptr<const OpenedFolder>& folder, const PendingFolder& pending, std::size_t index,
               const std::string& name);
  void skip(std::string path, const RuntimeError& failure) {
    m_result.skipped.push_back({std::move(path), failure.number(), failure.description()});
  }

  void noteSeen(const FolderListing& listing);

  SongRowStore& m_rows;
  const ScanYield& m_yield;
  ScanReadAhead m_readAhead;
  std::vector<SeenFolder>* m_seen;
  ScanResult m_result;
  std::vector<PendingFolder> m_pending;
  std::unordered_set<FolderId, FolderIdHash> m_entered;
};

ScanResult FolderScan::run(const std::string& folderPath) {
  if (folderPath.empty()) return m_result;
  ReadOutcome<FolderListing> root = m_readAhead.listing({}, folderPath);
  if (root.error) throw root.error->prefixed(kLibraryErrorPrefix);
  const FolderListing& listing = *root.value;
  // A link up to a folder that holds this one would lead back into it, or,
  // for "/", over the whole machine: such folders count as entered.
  for (const auto& [device, inode] : listing.ancestors) m_entered.insert({device, inode});
  m_entered.insert({listing.folder->device(), listing.folder->inode()});
  PendingFolder pending{listing.folder->path(), {}};
  if (enter(std::move(root.value), std::move(pending))) walkSubFolders();
  return m_result;
}

// Walks the queued sub-folders depth first, until all are done or the yield
// stops the scan. A folder entered before in this scan (through a link) is
// passed over.
void FolderScan::walkSubFolders() {
  while (!m_pending.empty()) {
    PendingFolder& parent = m_pending.back();
    const FolderListing& listing = *parent.listing;
    if (parent.next == listing.subFolders.size()) {
      m_pending.pop_back();
      continue;
    }
    const std::size_t index = listing.files.size() + parent.next;
    PendingFolder child{fileSystem().BuildPath(parent.path, listing.subFolders[parent.next++]), keyOf(parent, index)};
    if (!goOn()) return;
    ReadOutcome<FolderListing> outcome = m_readAhead.listing(child.key, child.path);
    if (!outcome.value) {
      skip(std::move(child.path), *outcome.error);
      continue;
    }
    const OpenedFolder& folder = *outcome.value->folder;
    if (!m_entered.insert({folder.device(), folder.inode()}).second) {
      m_readAhead.forget(child.key);
      continue;
    }
    if (outcome.error) {
      skip(std::move(child.path), *outcome.error);
      continue;
    }
    if (!enter(std::move(outcome.value), std::move(child))) return;
  }
}

// Adds the songs of a listed folder and queues its sub-folders; false when
// the yield stopped the scan.
bool FolderScan::enter(std::shared_ptr<const FolderListing> listing, PendingFolder pending) {
  pending.listing = std::move(listing);
  const FolderListing& entered = *pending.listing;
  noteSeen(entered);
  for (std::size_t i = 0; i < entered.files.size(); ++i) {
    if (isSongFileName(entered.files[i])) addSong(entered.folder, pending, i, entered.files[i]);
    if (!goOn()) return false;
  }
  m_pending.push_back(std::move(pending));
  return true;
}

void FolderScan::noteSeen(const FolderListing& listing) {
  if (!m_seen) return;
  const OpenedFolder& folder = *listing.folder;
  // Of the files, only the songs matter to a scan; a library's media files
  // outnumber its songs four to one.
  std::vector<std::string> songs;
  std::copy_if(listing.files.begin(), listing.files.end(), std::back_inserter(songs), isSongFileName);
  m_seen->push_back({folder.path(), folder.device(), folder.inode(), folder.modifiedNs(), folder.changedNs(),
                     std::move(songs), listing.subFolders, listing.links});
}

// Reads the listed tags of one song before its row is added, so a song that
// cannot be read gets no row and is reported as skipped.
void FolderScan::addSong(const std::shared_ptr<const OpenedFolder>& folder, const PendingFolder& pending,
                         std::size_t index, const std::string& name) {
  std::string path = fileSystem().BuildPath(pending.path, name);
  ReadOutcome<SeenSong> song = m_readAhead.song(pending.key, index, folder, name, path);
  if (song.error) {
    skip(std::move(path), *song.error);
    return;
  }
  m_rows.addSong({pending.path, name, *song.value});
}

}  // namespace

ScanResult BuildFileList(const std::string& folderPath, SongRowStore& rows, const ScanYield& yield,
                         const ReadAheadOptions& readAhead) {
  return BuildFileList(folderPath, rows, yield, readAhead, nullptr, nullptr);
}

ScanResult BuildFileList(const std::string& folderPath, SongRowStore& rows, const ScanYield& yield,
                         const ReadAheadOptions& readAhead, const ScanCache* cache, std::vector<SeenFolder>* seen) {
  return FolderScan(rows, yield, readAhead, cache, seen).run(folderPath);
}

}  // namespace melvo
