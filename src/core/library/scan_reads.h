#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/files/opened_folder.h"
#include "core/library/scan_cache.h"
#include "core/song/song_fields.h"

// The scan's single reads: one folder's listing, one song's header. They
// run on the scan's thread or on the read-ahead's workers alike.
namespace melvo {

// A folder as the scan lists it.
struct FolderListing {
  std::shared_ptr<const OpenedFolder> folder;
  std::vector<std::string> files;       // regular files, byte order of names
  std::vector<std::string> subFolders;  // folders, byte order of names
  std::vector<std::string> links;       // to look at anew (see OpenedFolder::list), byte order
  // The root's folders above it (the walk up from it), for the scan to treat
  // as entered; empty for any other folder.
  std::vector<std::pair<dev_t, ino_t>> ancestors;
};

// A result of the read-ahead, or the error that reading it gave.
template <typename Value>
struct ReadOutcome {
  std::shared_ptr<const Value> value;
  std::optional<RuntimeError> error;
};

// The listing of the folder at path; the root also gets its ancestors. A
// folder the cache holds as it is now is only looked at, not listed.
ReadOutcome<FolderListing> readListing(const std::string& path, bool isRoot, const ScanCache* cache);
// The song's listed tags, encoding and stamp; a song an earlier scan read is
// only looked at while its stamp is the same.
ReadOutcome<SeenSong> readSong(const OpenedFolder& folder, const std::string& name, const std::string& path,
                               const ScanCache* cache);

// The bytes of names or values a result holds, for the read-ahead's bound.
std::size_t bytesOf(const ReadOutcome<FolderListing>& outcome);
std::size_t bytesOf(const ReadOutcome<SeenSong>& outcome);

}  // namespace melvo
