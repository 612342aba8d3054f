#include "core/library/scan_reads.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "core/files/file_system.h"
#include "core/files/path_anchor.h"
#include "core/song/song_file_tools.h"

namespace melvo {
namespace {

// Whatever a read throws becomes the error of its result.
template <typename Value, typename Read>
void readInto(ReadOutcome<Value>& outcome, Read&& read) {
  try {
    read();
  } catch (const RuntimeError& failure) {
    outcome.error = failure;
  } catch (const std::exception& failure) {
    outcome.error = RuntimeError(err::DeviceIo, failure.what());
  }
}

// A folder's names as an earlier scan listed them, its links looked at now.
void takeKept(const OpenedFolder& folder, const SeenFolder& kept, FolderListing& listing) {
  const auto isLink = [&](const std::string& name) {
    return std::binary_search(kept.links.begin(), kept.links.end(), name);
  };
  std::copy_if(kept.files.begin(), kept.files.end(), std::back_inserter(listing.files), std::not_fn(isLink));
  std::copy_if(kept.subFolders.begin(), kept.subFolders.end(), std::back_inserter(listing.subFolders),
               std::not_fn(isLink));
  for (const std::string& link : kept.links) {
    struct stat status {};
    if (!folder.statEntry(link, status)) continue;
    if (S_ISREG(status.st_mode)) listing.files.push_back(link);
    if (S_ISDIR(status.st_mode)) listing.subFolders.push_back(link);
  }
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.subFolders.begin(), listing.subFolders.end());
  listing.links = kept.links;
}

// A folder whose listing the cache holds as it is now is only looked at,
// not opened: a refresh that finds nothing changed then costs one look at
// each folder and each song.
bool takeKeptAt(const std::string& path, const ScanCache& cache, FolderListing& listing) {
  const std::string full = fullFolderPath(path);
  struct stat status {};
  if (!PathAnchor(full).stat(status) || !S_ISDIR(status.st_mode)) return false;
  auto folder = std::make_shared<OpenedFolder>(OpenedFolder::known(full, status));
  const SeenFolder* kept = cache.folder(*folder);
  // Links are looked at from the opened folder, as its listing looks at
  // them: through the full path, a chain of links may count too many.
  if (!kept || !kept->links.empty()) return false;
  listing.folder = folder;
  takeKept(*folder, *kept, listing);
  return true;
}

}  // namespace

ReadOutcome<FolderListing> readListing(const std::string& path, bool isRoot, const ScanCache* cache) {
  ReadOutcome<FolderListing> outcome;
  auto listing = std::make_shared<FolderListing>();
  readInto(outcome, [&] {
    // The root is opened, as its ancestors are walked from it.
    if (cache && !isRoot && takeKeptAt(path, *cache, *listing)) return;
    auto folder = std::make_shared<OpenedFolder>(fileSystem().GetFolder(path));
    listing->folder = folder;
    if (isRoot) listing->ancestors = folder->ancestors();
    const SeenFolder* kept = cache ? cache->folder(*folder) : nullptr;
    if (kept) {
      takeKept(*folder, *kept, *listing);
    } else {
      folder->list(listing->files, listing->subFolders, &listing->links);
    }
  });
  if (listing->folder) outcome.value = std::move(listing);
  return outcome;
}

std::size_t bytesOf(const ReadOutcome<FolderListing>& outcome) {
  std::size_t bytes = 0;
  if (!outcome.value) return bytes;
  for (const std::string& name : outcome.value->files) bytes += name.size();
  for (const std::string& name : outcome.value->subFolders) bytes += name.size();
  return bytes;
}

std::size_t bytesOf(const ReadOutcome<SeenSong>& outcome) {
  std::size_t bytes = 0;
  if (!outcome.value) return bytes;
  for (const std::string& value : outcome.value->values) bytes += value.size();
  return bytes;
}

ReadOutcome<SeenSong> readSong(const OpenedFolder& folder, const std::string& name, const std::string& path,
                               const ScanCache* cache) {
  ReadOutcome<SeenSong> outcome;
  readInto(outcome, [&] {
    struct stat status {};
    if (cache && folder.statEntry(name, status) && S_ISREG(status.st_mode)) {
      if (const SeenSong* kept = cache->song(path, stampOf(status))) {
        outcome.value = std::make_shared<SeenSong>(*kept);
        return;
      }
    }
    outcome.value = std::make_shared<SeenSong>(readListedSong(folder.openTextFile(name, path)));
  });
  return outcome;
}

}  // namespace melvo
