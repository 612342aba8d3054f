#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/opened_folder.h"
#include "core/files/text_stream.h"
#include "core/library/folder_scan.h"
#include "core/text/charsets.h"

namespace melvo {

// A folder as a scan listed it: what the next scan may take instead of
// listing it again while its identity and modification time are the same.
struct SeenFolder {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;           // a change of permissions moves only this
  std::vector<std::string> files;       // the song files as listed, links among them
  std::vector<std::string> subFolders;  // as listed, links among them
  std::vector<std::string> links;       // to look at anew (see OpenedFolder::list)
};

// What a scan may take from an earlier one instead of reading it again.
// Called from the scan's worker threads at once: it must only read.
class ScanCache {
 public:
  virtual ~ScanCache() = default;
  // The listing kept for the folder, when its identity and times are as
  // they were; null otherwise.
  virtual const SeenFolder* folder(const OpenedFolder& folder) const = 0;
  // The values kept for the song at path, when its stamp is as given; null
  // otherwise.
  virtual const SeenSong* song(const std::string& path, const FileStamp& stamp) const = 0;
};

}  // namespace melvo
