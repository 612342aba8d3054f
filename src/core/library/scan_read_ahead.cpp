#include "core/library/scan_read_ahead.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>

#include "core/base/ascii.h"
#include "core/files/file_system.h"
#include "core/files/path_anchor.h"
#include "core/song/song_file_tools.h"

namespace melvo {
namespace {

bool startsWith(const ScanKey& key, const ScanKey& prefix) {
  return key.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), key.begin());
}

ScanKey childKey(const ScanKey& key, std::size_t index) {
  ScanKey child = key;
  child.push_back(static_cast<std::uint32_t>(index));
  return child;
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
  std::size_t heldBytes = 0;
  std::string path;
  std::string name;                            // a song's file name
  std::shared_ptr<const OpenedFolder> folder;  // a song's folder
  std::shared_ptr<const Ancestry> ancestry;    // the folders above a listed one
  ReadOutcome<FolderListing> listing;
  ReadOutcome<SeenSong> song;
};

// A folder the scan is in, kept until the workers start so that they can
// begin with what the scan has not reached yet.
struct ScanReadAhead::EnteredFolder {
  ScanKey key;
  std::shared_ptr<const FolderListing> listing;
};

ScanReadAhead::ScanReadAhead(const ReadAheadOptions& options, const ScanCache* cache)
    : m_cache(cache),
      m_window(static_cast<std::size_t>(std::max(1, options.window))),
      m_heldBytesLimit(options.heldBytes),
      m_pool(options, 1, [this](std::unique_lock<std::mutex>& lock) { return runNext(lock); }) {}

ScanReadAhead::~ScanReadAhead() {
  // The workers finish what they read but queue nothing more.
  const std::lock_guard lock(m_pool.mutex());
  m_stopping = true;
}

// The folders from the root down to a listed folder, given those above it;
// null when the folder is one of them (a link loop).
std::shared_ptr<const ScanReadAhead::Ancestry> ScanReadAhead::ancestryOf(std::shared_ptr<const Ancestry> above,
                                                                         const FolderListing& listing) {
  for (auto it = listing.ancestors.rbegin(); it != listing.ancestors.rend(); ++it) {
    above = std::make_shared<const Ancestry>(Ancestry{it->first, it->second, above});
  }
  const OpenedFolder& folder = *listing.folder;
  if (above && above->holds(folder.device(), folder.inode())) return nullptr;
  return std::make_shared<const Ancestry>(Ancestry{folder.device(), folder.inode(), std::move(above)});
}

// Remembers a folder the scan has listed on its own thread while the
// workers have not started.
void ScanReadAhead::enteredFolder(const ScanKey& key, const ReadOutcome<FolderListing>& outcome) {
  while (!m_enteredFolders.empty() && !startsWith(key, m_enteredFolders.back().key)) m_enteredFolders.pop_back();
  if (outcome.value && !outcome.error) m_enteredFolders.push_back({key, outcome.value});
}

// Starts the workers on whatever in the folders the scan is in comes after
// the song at key. Those folders are the scan's path from the root down, so
// none of them is a link loop.
void ScanReadAhead::startWorkers(const ScanKey& key) {
  {
    const std::lock_guard lock(m_pool.mutex());
    std::shared_ptr<const Ancestry> here;
    for (const EnteredFolder& entered : m_enteredFolders) {
      if (!startsWith(key, entered.key)) break;
      here = ancestryOf(std::move(here), *entered.listing);
      if (!here) break;
      spawnChildren(entered.key, here, *entered.listing, key[entered.key.size()] + 1);
    }
  }
  m_enteredFolders.clear();
  m_pool.start();
}

bool ScanReadAhead::mayStart() const {
  return !m_stopping && !m_waiting.empty() && m_begun < m_window && m_heldBytes < m_heldBytesLimit;
}

// Runs the first waiting task, if the results begun and not taken yet leave
// room for it.
bool ScanReadAhead::runNext(std::unique_lock<std::mutex>& lock) {
  if (!mayStart()) return false;
  const TaskMap::iterator next = *m_waiting.begin();
  begin(next);
  lock.unlock();
  execute(*next->second, next->first);
  lock.lock();
  return true;
}

// Wakes as many idle workers as there are tasks they may begin.
void ScanReadAhead::wakeWorkers() {
  if (mayStart()) m_pool.wake(std::min(m_waiting.size(), m_window - m_begun));
}

void ScanReadAhead::begin(TaskMap::iterator task) {
  m_waiting.erase(task);
  task->second->state = Task::State::Running;
  ++m_begun;
}

// Reads without the lock, then publishes the result (and, for a folder, the
// reads of what it holds) under it.
void ScanReadAhead::execute(Task& task, const ScanKey& key) {
  ReadOutcome<FolderListing> listing;
  ReadOutcome<SeenSong> song;
  if (task.isListing) {
    listing = readListing(task.path, key.empty(), m_cache);
  } else {
    song = readSong(*task.folder, task.name, task.path, m_cache);
  }
  const std::lock_guard lock(m_pool.mutex());
  if (listing.value && !listing.error && !task.forgotten && !m_stopping) {
    if (auto here = ancestryOf(task.ancestry, *listing.value)) spawnChildren(key, here, *listing.value, 0);
  }
  task.heldBytes = bytesOf(listing) + bytesOf(song);
  m_heldBytes += task.heldBytes;
  task.listing = std::move(listing);
  task.song = std::move(song);
  task.state = Task::State::Done;
  if (task.forgotten) {
    release(m_tasks.find(key));
    wakeWorkers();
  }
  if (m_awaited == &task) m_resultReady.notify_one();
}

// Queues the reads of the songs and sub-folders of the folder at key, from
// its entry `first` on.
void ScanReadAhead::spawnChildren(const ScanKey& key, const std::shared_ptr<const Ancestry>& here,
                                  const FolderListing& listing, std::size_t first) {
  const std::string& folderPath = listing.folder->path();
  for (std::size_t i = first; i < listing.files.size(); ++i) {
    if (!isSongFileName(listing.files[i])) continue;
    auto song = std::make_unique<Task>();
    song->isListing = false;
    song->name = listing.files[i];
    song->path = fileSystem().BuildPath(folderPath, song->name);
    song->folder = listing.folder;
    m_waiting.insert(m_tasks.emplace(childKey(key, i), std::move(song)).first);
  }
  const std::size_t files = listing.files.size();
  for (std::size_t j = std::max(first, files) - files; j < listing.subFolders.size(); ++j) {
    auto sub = std::make_unique<Task>();
    sub->path = fileSystem().BuildPath(folderPath, listing.subFolders[j]);
    sub->ancestry = here;
    m_waiting.insert(m_tasks.emplace(childKey(key, files + j), std::move(sub)).first);
  }
  wakeWorkers();
}

// Takes the task at key out, done: read now on this thread when no worker
// has begun it. While a worker reads it, this thread reads what comes next
// if the window allows, and sleeps only when it does not: on a fast disk
// the wait is shorter than a sleep.
std::unique_ptr<ScanReadAhead::Task> ScanReadAhead::take(std::unique_lock<std::mutex>& lock, TaskMap::iterator found) {
  Task& task = *found->second;
  if (task.state == Task::State::Waiting) {
    begin(found);
    lock.unlock();
    execute(task, found->first);
    lock.lock();
  }
  while (task.state != Task::State::Done) {
    if (runNext(lock)) continue;
    m_awaited = &task;
    m_resultReady.wait(lock);
    m_awaited = nullptr;
  }
  std::unique_ptr<Task> taken = release(found);
  // Workers are woken once the window has half emptied, not for every
  // result taken.
  if (m_begun <= m_window / 2) wakeWorkers();
  return taken;
}

// A result that is not read ahead (the workers have not started, or
// nothing is read ahead below a folder) is read here and now.
ReadOutcome<FolderListing> ScanReadAhead::listing(const ScanKey& key, const std::string& path) {
  if (m_pool.timing()) {
    ReadOutcome<FolderListing> outcome = readListing(path, key.empty(), m_cache);
    enteredFolder(key, outcome);
    return outcome;
  }
  std::unique_lock lock(m_pool.mutex());
  const auto found = m_tasks.find(key);
  if (found == m_tasks.end()) {
    lock.unlock();
    return readListing(path, key.empty(), m_cache);
  }
  return std::move(take(lock, found)->listing);
}

ReadOutcome<SeenSong> ScanReadAhead::song(const ScanKey& folderKey, std::size_t index,
                                          const std::shared_ptr<const OpenedFolder>& folder, const std::string& name,
                                          const std::string& path) {
  if (m_pool.timing()) {
    const auto start = std::chrono::steady_clock::now();
    ReadOutcome<SeenSong> outcome = readSong(*folder, name, path, m_cache);
    if (m_pool.slowAfter(std::chrono::steady_clock::now() - start)) startWorkers(childKey(folderKey, index));
    return outcome;
  }
  std::unique_lock lock(m_pool.mutex());
  const auto found = m_tasks.find(childKey(folderKey, index));
  if (found == m_tasks.end()) {
    lock.unlock();
    return readSong(*folder, name, path, m_cache);
  }
  return std::move(take(lock, found)->song);
}

std::unique_ptr<ScanReadAhead::Task> ScanReadAhead::release(TaskMap::iterator found) {
  std::unique_ptr<Task> task = std::move(found->second);
  m_heldBytes -= task->heldBytes;
  if (task->state == Task::State::Waiting) {
    m_waiting.erase(found);
  } else {
    --m_begun;
  }
  m_tasks.erase(found);
  return task;
}

void ScanReadAhead::forget(const ScanKey& key) {
  if (!m_enteredFolders.empty() && m_enteredFolders.back().key == key) m_enteredFolders.pop_back();
  const std::lock_guard lock(m_pool.mutex());
  for (auto it = m_tasks.lower_bound(key); it != m_tasks.end() && startsWith(it->first, key);) {
    if (it->second->state == Task::State::Running) {
      it->second->forgotten = true;
      ++it;
    } else {
      release(it++);
    }
  }
  wakeWorkers();
}

}  // namespace melvo
