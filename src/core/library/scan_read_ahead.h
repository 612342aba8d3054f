#pragma once

#include <sys/types.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/files/opened_folder.h"
#include "core/library/folder_scan.h"
#include "core/library/read_ahead_pool.h"
#include "core/library/scan_cache.h"
#include "core/library/scan_reads.h"
#include "core/text/charsets.h"

namespace melvo {

// A place in the order of a scan: the root is {}, the i-th file of the
// folder at key k is k + {i}, its j-th sub-folder k + {files + j}. Keys in
// lexicographic order are the scan's order.
using ScanKey = std::vector<std::uint32_t>;

// Whether a file name makes a song file: it ends in "txt", in any case.
bool isSongFileName(const std::string& name);

// Reads a scan's folders and song headers ahead of it on worker threads, in
// the scan's order, with at most `window` reads begun and not taken yet (and
// about `heldBytes` of names and values held), so that many requests are in
// flight at once on a slow network share. The scan takes each result in its
// own order on its own thread; a result not read yet is read right then, on
// the scan's thread. The workers start once song reads on the scan's thread
// have been slow (see ReadAheadPool). The workers only read; they stop,
// and are joined, when the object goes.
class ScanReadAhead {
 public:
  // Takes from cache what an earlier scan read, where it still holds (see
  // BuildFileList); cache may be null.
  ScanReadAhead(const ReadAheadOptions& options, const ScanCache* cache);
  ~ScanReadAhead();
  ScanReadAhead(const ScanReadAhead&) = delete;
  ScanReadAhead& operator=(const ScanReadAhead&) = delete;

  // The listing of the folder at key; path is its full path. A folder that
  // opened but could not be listed has its folder and an error.
  ReadOutcome<FolderListing> listing(const ScanKey& key, const std::string& path);
  // The song file at index in the folder at folderKey.
  ReadOutcome<SeenSong> song(const ScanKey& folderKey, std::size_t index,
                             const std::shared_ptr<const OpenedFolder>& folder, const std::string& name,
                             const std::string& path);
  // The folder at key is not entered: nothing below it is read any more.
  void forget(const ScanKey& key);

 private:
  struct Ancestry;
  struct Task;
  struct EnteredFolder;
  using TaskMap = std::map<ScanKey, std::unique_ptr<Task>>;
  struct ByKey {
    bool operator()(TaskMap::iterator a, TaskMap::iterator b) const { return a->first < b->first; }
  };

  static std::shared_ptr<const Ancestry> ancestryOf(std::shared_ptr<const Ancestry> above,
                                                    const FolderListing& listing);
  void enteredFolder(const ScanKey& key, const ReadOutcome<FolderListing>& outcome);
  void startWorkers(const ScanKey& key);
  bool mayStart() const;
  bool runNext(std::unique_lock<std::mutex>& lock);
  void wakeWorkers();
  void begin(TaskMap::iterator task);
  void execute(Task& task, const ScanKey& key);
  void spawnChildren(const ScanKey& key, const std::shared_ptr<const Ancestry>& here, const FolderListing& listing,
                     std::size_t first);
  std::unique_ptr<Task> take(std::unique_lock<std::mutex>& lock, TaskMap::iterator found);
  std::unique_ptr<Task> release(TaskMap::iterator found);

  const ScanCache* m_cache;
  const std::size_t m_window;
  const std::size_t m_heldBytesLimit;
  // Before the workers start, on the scan's thread only.
  std::vector<EnteredFolder> m_enteredFolders;  // from the root down

  // Under the pool's mutex.
  std::condition_variable m_resultReady;         // the task the scan waits for is done
  TaskMap m_tasks;                               // read ahead and not taken yet
  std::set<TaskMap::iterator, ByKey> m_waiting;  // not begun, in the scan's order
  const Task* m_awaited = nullptr;
  std::size_t m_begun = 0;  // tasks begun and not taken yet
  std::size_t m_heldBytes = 0;
  bool m_stopping = false;
  ReadAheadPool m_pool;  // last: its workers use all of the above
};

}  // namespace melvo
