/*
 * Reads a folder tree ahead of a scan on worker threads. Tasks are kept in a map keyed by ScanKey,
 * a chain of child indexes in which a folder's files take the first indexes and its sub-folders
 * follow. Finishing a folder's listing adds tasks for its songs and sub-folders. Workers run
 * waiting tasks among the first m_window entries while held result bytes stay under budget. The
 * scan's listing and song calls take a task's result, running the task themselves if no worker
 * has, and then drop it. forget drops a subtree the scan will skip, and m_mutex guards all shared
 * state.
 */
#include "library/scan_read_ahead.h"

#include <algorithm>
#include <atomic>

#include "common/ascii.h"
#include "library/file_system.h"
#include "library/song_header.h"

namespace melvo {
namespace {

// The tags shown in the song list, for sub-items 2 to 5.
const std::array<std::string, 4> kListedTags = {"#ARTIST", "#TITLE", "#GENRE", "#EDITION"};

// Counts the threads inside work across all instances.
std::atomic<int> g_liveWorkers{0};

bool startsWith(const ScanKey& key, const ScanKey& prefix) {
  // For example, {2, 0, 5} starts with {2, 0} and with the empty key, which every key starts with.
  return key.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), key.begin());
}

ScanKey childKey(const ScanKey& key, std::size_t index) {
  ScanKey child = key;
  child.push_back(static_cast<std::uint32_t>(index));
  return child;
}

// Whatever a read throws becomes the error of its result.
template <typename Value, typename Read>
void readInto(ReadOutcome<Value>& outcome, Read&& read) {
  try {
    read();
  } catch (const RuntimeError& failure) {
    outcome.error = failure;
  } catch (const std::exception& failure) {
    // Other standard exceptions become a DeviceIo error carrying their message.
    outcome.error = RuntimeError(err::DeviceIo, failure.what());
  }
}

ReadOutcome<FolderListing> readListing(const std::string& path, bool isRoot) {
  ReadOutcome<FolderListing> outcome;
  readInto(outcome, [&] {
    FolderListing& listing = outcome.value.emplace();
    auto folder = std::make_shared<OpenedFolder>(fileSystem().GetFolder(path));
    listing.folder = folder;
    if (isRoot) listing.ancestors = folder->ancestors();
    folder->list(listing.files, listing.subFolders);
  });
  // A failure before the folder was opened leaves a listing without a folder, which is cleared so
  // only the error remains.
  if (outcome.value && !outcome.value->folder) outcome.value.reset();
  return outcome;
}

std::size_t bytesOf(const ReadOutcome<FolderListing>& outcome) {
  std::size_t bytes = 0;
  if (!outcome.value) return bytes;
  // Only name lengths are counted, as the cost of a held result against the byte budget.
  for (const std::string& name : outcome.value->files) bytes += name.size();
  for (const std::string& name : outcome.value->subFolders) bytes += name.size();
  return bytes;
}

std::size_t bytesOf(const ReadOutcome<ListedSong>& outcome) {
  std::size_t bytes = 0;
  if (!outcome.value) return bytes;
  for (const std::string& value : outcome.value->values) bytes += value.size();
  return bytes;
}

ReadOutcome<ListedSong> readSong(const OpenedFolder& folder, const std::string& name, const std::string& path) {
  ReadOutcome<ListedSong> outcome;
  readInto(outcome, [&] {
    SongHeader header(folder.openTextFile(name, path));
    ListedSong song;
    for (std::size_t i = 0; i < kListedTags.size(); ++i) song.values[i] = header.tagValue(kListedTags[i]);
    song.encoding = header.encoding();
    outcome.value = std::move(song);
  });
  return outcome;
}

}  // namespace

bool isSongFileName(const std::string& name) {
  if (name.size() < 3) return false;
  const char* last = name.data() + name.size() - 3;
  return asciiLower(last[0]) == 't' && asciiLower(last[1]) == 'x' && asciiLower(last[2]) == 't';
}

// The folders from the root (and above it) down to a folder: a folder met
// again below itself is a link loop, whose content is not read ahead.
struct ScanReadAhead::Ancestry {
  dev_t device;
  ino_t inode;
  std::shared_ptr<const Ancestry> parent;

  // Walks the parent chain to its top, so the cost grows with depth.
  bool holds(dev_t d, ino_t i) const {
    for (const Ancestry* a = this; a != nullptr; a = a->parent.get()) {
      if (a->device == d && a->inode == i) return true;
    }
    return false;
  }
};

struct ScanReadAhead::Task {
  enum class State { Waiting, Running, Done };
  bool isListing = true;
  State state = State::Waiting;
  bool forgotten = false;  // the scan will not ask for it: dropped when done
  // These bytes count in m_heldBytes until the task is dropped, and a task not yet done holds
  // none.
  std::size_t heldBytes = 0;
  std::string path;
  std::string name;                            // a song's file name
  std::shared_ptr<const OpenedFolder> folder;  // a song's folder
  std::shared_ptr<const Ancestry> ancestry;    // the folders above a listed one
  ReadOutcome<FolderListing> listing;
  ReadOutcome<ListedSong> song;
};

ScanReadAhead::ScanReadAhead(const std::string& rootPath, const ReadAheadOptions& options)
    : m_window(static_cast<std::size_t>(std::max(1, options.window))), m_byteBudget(options.heldBytes) {
  // Without workers no root task is made, so every listing and song call reads at once on the
  // caller's thread.
  if (options.workers <= 0) return;
  auto root = std::make_unique<Task>();
  root->path = rootPath;
  m_tasks.emplace(ScanKey{}, std::move(root));
  // Workers start after the root task is in place, so the first of them can list the root.
  for (int i = 0; i < options.workers; ++i) m_workers.emplace_back([this] { work(); });
}

ScanReadAhead::~ScanReadAhead() {
  {
    const std::lock_guard lock(m_mutex);
    // The flag is set under the lock, so a worker between its check and its wait cannot miss the
    // notify.
    m_stopping = true;
  }
  m_changed.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

int ScanReadAhead::liveWorkers() { return g_liveWorkers; }

void ScanReadAhead::work() {
  ++g_liveWorkers;
  std::unique_lock lock(m_mutex);
  while (!m_stopping) {
    // wait releases m_mutex while the worker is idle, and notify_all on a new result, drop or stop
    // wakes it.
    if (!runNext(lock)) m_changed.wait(lock);
  }
  --g_liveWorkers;
}

// Runs the first waiting task within the window, if there is one and the
// results not taken yet leave room.
bool ScanReadAhead::runNext(std::unique_lock<std::mutex>& lock) {
  // Nothing new starts once held bytes reach the budget; taking results frees room.
  if (m_heldBytes >= m_byteBudget) return false;
  std::size_t place = 0;
  for (auto& [key, task] : m_tasks) {
    // Only the first m_window tasks in key order count, running and done ones included. For
    // example, with a window of 4 and the first four tasks all running, nothing starts.
    if (place++ == m_window) return false;
    if (task->state != Task::State::Waiting || task->forgotten) continue;
    task->state = Task::State::Running;
    const ScanKey running = key;
    Task& taken = *task;
    lock.unlock();
    // The reference stays valid while unlocked, because map nodes do not move and forget only
    // marks a running task.
    execute(taken, running);
    lock.lock();
    return true;
  }
  return false;
}

// Reads without the lock, then publishes the result (and, for a folder, the
// reads of what it holds) under it.
void ScanReadAhead::execute(Task& task, const ScanKey& key) {
  ReadOutcome<FolderListing> listing;
  ReadOutcome<ListedSong> song;
  if (task.isListing) {
    // The empty key is the root, whose listing also records the folders above it.
    listing = readListing(task.path, key.empty());
  } else {
    song = readSong(*task.folder, task.name, task.path);
  }
  const std::lock_guard lock(m_mutex);
  // A forgotten task's listing, or one finished while stopping, adds no children.
  if (listing.value && !listing.error && !task.forgotten && !m_stopping) spawnChildren(key, task, *listing.value);
  task.heldBytes = bytesOf(listing) + bytesOf(song);
  m_heldBytes += task.heldBytes;
  task.listing = std::move(listing);
  task.song = std::move(song);
  task.state = Task::State::Done;
  // A forgotten task is dropped at once, since nobody will take it.
  if (task.forgotten) drop(m_tasks.find(key));
  // Wakes idle workers and any caller blocked in taskAt.
  m_changed.notify_all();
}

void ScanReadAhead::spawnChildren(const ScanKey& key, const Task& task, const FolderListing& listing) {
  const OpenedFolder& folder = *listing.folder;
  std::shared_ptr<const Ancestry> above = task.ancestry;
  // Walking in reverse makes the first entry of ancestors the nearest parent, and only the root
  // listing has ancestors.
  for (auto it = listing.ancestors.rbegin(); it != listing.ancestors.rend(); ++it) {
    above = std::make_shared<const Ancestry>(Ancestry{it->first, it->second, above});
  }
  // A folder already on its own ancestry is a link loop, so nothing under it is read ahead, and
  // the scan reads it directly if it asks.
  if (above && above->holds(folder.device(), folder.inode())) return;
  const auto here = std::make_shared<const Ancestry>(Ancestry{folder.device(), folder.inode(), above});
  for (std::size_t i = 0; i < listing.files.size(); ++i) {
    if (!isSongFileName(listing.files[i])) continue;
    auto song = std::make_unique<Task>();
    song->isListing = false;
    song->name = listing.files[i];
    song->path = fileSystem().BuildPath(folder.path(), song->name);
    song->folder = listing.folder;
    // A song keeps its index among all the listed files, so other files leave gaps, and
    // sub-folders follow: with 3 files, sub-folder 0 gets index 3.
    m_tasks.emplace(childKey(key, i), std::move(song));
  }
  for (std::size_t j = 0; j < listing.subFolders.size(); ++j) {
    auto sub = std::make_unique<Task>();
    sub->path = fileSystem().BuildPath(folder.path(), listing.subFolders[j]);
    sub->ancestry = here;
    m_tasks.emplace(childKey(key, listing.files.size() + j), std::move(sub));
  }
}

// The task at key, done: read now on this thread when no worker has begun
// it, waited for when one has.
ScanReadAhead::Task& ScanReadAhead::taskAt(std::unique_lock<std::mutex>& lock, const ScanKey& key) {
  // at throws for a missing key, which is why the callers check contains first.
  Task& task = *m_tasks.at(key);
  if (task.state == Task::State::Waiting) {
    task.state = Task::State::Running;
    lock.unlock();
    execute(task, key);
    lock.lock();
  }
  // The wait covers a task a worker is running; a task executed just above is already Done.
  m_changed.wait(lock, [&task] { return task.state == Task::State::Done; });
  return task;
}

// A result that is not read ahead (no workers, or nothing read ahead
// below a folder) is read here and now.
ReadOutcome<FolderListing> ScanReadAhead::listing(const ScanKey& key, const std::string& path) {
  std::unique_lock lock(m_mutex);
  // A key without a task is read here without the lock; this happens with no workers, under a link
  // loop, or for a key already taken.
  if (!m_tasks.contains(key)) {
    lock.unlock();
    return readListing(path, key.empty());
  }
  ReadOutcome<FolderListing> outcome = std::move(taskAt(lock, key).listing);
  // The result is dropped at once, which frees its bytes for the budget, so asking for the same
  // key again reads afresh.
  drop(m_tasks.find(key));
  // Wakes workers held back by the window or the byte budget.
  m_changed.notify_all();
  return outcome;
}

ReadOutcome<ListedSong> ScanReadAhead::song(const ScanKey& key, const std::shared_ptr<const OpenedFolder>& folder,
                                            const std::string& name, const std::string& path) {
  std::unique_lock lock(m_mutex);
  if (!m_tasks.contains(key)) {
    lock.unlock();
    return readSong(*folder, name, path);
  }
  ReadOutcome<ListedSong> outcome = std::move(taskAt(lock, key).song);
  drop(m_tasks.find(key));
  m_changed.notify_all();
  return outcome;
}

ScanReadAhead::TaskMap::iterator ScanReadAhead::drop(TaskMap::iterator task) {
  // Keeps m_heldBytes equal to the sum over the stored tasks.
  m_heldBytes -= task->second->heldBytes;
  return m_tasks.erase(task);
}

void ScanReadAhead::forget(const ScanKey& key) {
  const std::lock_guard lock(m_mutex);
  // lower_bound starts at the key itself, and the keys that begin with it follow one after another
  // in key order.
  for (auto it = m_tasks.lower_bound(key); it != m_tasks.end() && startsWith(it->first, key);) {
    // A running task cannot be erased while a thread holds it, so it is only marked, and execute
    // drops it when it is done.
    if (it->second->state == Task::State::Running) {
      it->second->forgotten = true;
      ++it;
    } else {
      it = drop(it);
    }
  }
  m_changed.notify_all();
}

}  // namespace melvo
