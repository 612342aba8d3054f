#pragma once

#include <sys/types.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/charsets.h"
#include "common/runtime_error.h"
#include "library/folder_scan.h"
#include "library/opened_folder.h"

namespace melvo {

// A place in the order of a scan: the root is {}, the i-th file of the
// folder at key k is k + {i}, its j-th sub-folder k + {files + j}. Keys in
// lexicographic order are the scan's order.
using ScanKey = std::vector<std::uint32_t>;

// A folder as the scan lists it.
struct FolderListing {
  std::shared_ptr<const OpenedFolder> folder;
  std::vector<std::string> files;       // regular files, byte order of names
  std::vector<std::string> subFolders;  // folders, byte order of names
  // The root's folders above it (the walk up from it), for the scan to treat
  // as entered; empty for any other folder.
  std::vector<std::pair<dev_t, ino_t>> ancestors;
};

// The listed tags of a song and its encoding.
struct ListedSong {
  std::array<std::string, 4> values;  // #ARTIST, #TITLE, #GENRE, #EDITION
  std::optional<TextEncoding> encoding;
};

// A result of the read-ahead, or the error that reading it gave.
template <typename Value>
struct ReadOutcome {
  std::optional<Value> value;
  std::optional<RuntimeError> error;
};

// Whether a file name makes a song file: it ends in "txt", in any case.
bool isSongFileName(const std::string& name);

// Reads a scan's folders and song headers ahead of it on worker threads, in
// the scan's order and at most `window` results (and about `heldBytes` of
// names and values) ahead, so that many requests
// are in flight at once on a slow network share. The scan takes each result
// in its own order on its own thread; a result not read yet is read right
// then, on the scan's thread. The workers only read; they stop, and are
// joined, when the object goes. With no workers, everything is read on the
// scan's thread as it is asked for.
class ScanReadAhead {
 public:
  ScanReadAhead(const std::string& rootPath, const ReadAheadOptions& options);
  ~ScanReadAhead();
  ScanReadAhead(const ScanReadAhead&) = delete;
  ScanReadAhead& operator=(const ScanReadAhead&) = delete;

  // The listing of the folder at key; path is its full path. A folder that
  // opened but could not be listed has its folder and an error.
  ReadOutcome<FolderListing> listing(const ScanKey& key, const std::string& path);
  // The song file at key, a file of folder.
  ReadOutcome<ListedSong> song(const ScanKey& key, const std::shared_ptr<const OpenedFolder>& folder,
                               const std::string& name, const std::string& path);
  // The folder at key is not entered: nothing below it is read any more.
  void forget(const ScanKey& key);

  // How many workers of all read-aheads are alive (for tests).
  static int liveWorkers();

 private:
  struct Ancestry;
  struct Task;

  void work();
  bool runNext(std::unique_lock<std::mutex>& lock);
  void execute(Task& task, const ScanKey& key);
  void spawnChildren(const ScanKey& key, const Task& task, const FolderListing& listing);
  Task& taskAt(std::unique_lock<std::mutex>& lock, const ScanKey& key);
  using TaskMap = std::map<ScanKey, std::unique_ptr<Task>>;
  TaskMap::iterator drop(TaskMap::iterator task);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  TaskMap m_tasks;  // read ahead and not taken yet
  std::vector<std::thread> m_workers;
  std::size_t m_window;
  std::size_t m_byteBudget;
  std::size_t m_heldBytes = 0;
  bool m_stopping = false;
};

}  // namespace melvo
