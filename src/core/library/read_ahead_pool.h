#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace melvo {

// How far and on how many threads long work (the scan, the validation, the
// library check) reads ahead of itself; no workers read everything on the
// work's own thread.
struct ReadAheadOptions {
  int workers = 16;
  int window = 256;                  // reads begun and not yet taken
  std::size_t heldBytes = 16 << 20;  // names and values read and not yet taken (the scan)
  // The workers start once, of the last 16 reads on the work's own thread,
  // this many have each taken at least slowRead times the read's cost (see
  // ReadAheadPool): a header in the cache is read in a few microseconds,
  // one from a disk several times that, and one from a share a millisecond
  // or more.
  std::chrono::microseconds slowRead{20};
  int slowReadsToStart = 8;
};

// The worker threads that read ahead of one piece of long work, and the one
// rule for when they start. On a local disk with a warm cache a read is
// quicker than handing it to another thread, and idle workers would only
// compete with the work for the processor, so the work reads by itself
// first and the workers start once its reads turn out slow.
//
// What is read next, and in which order, is the owner's: runNext is called
// by a worker with the pool's mutex locked, begins the next read if one may
// begin (unlocking around the read itself), and says whether it did. The
// workers stop, and are joined, when the pool goes: declare it after
// everything runNext uses.
class ReadAheadPool {
 public:
  using RunNext = std::function<bool(std::unique_lock<std::mutex>&)>;

  // readCost: what one of the owner's reads costs, in reads of a song
  // header; it scales the slow-read time.
  ReadAheadPool(const ReadAheadOptions& options, int readCost, RunNext runNext);
  ~ReadAheadPool();
  ReadAheadPool(const ReadAheadPool&) = delete;
  ReadAheadPool& operator=(const ReadAheadPool&) = delete;

  std::mutex& mutex() { return m_mutex; }

  // On the work's thread: whether its reads are still being timed, that is
  // the workers have not started and there are workers to start.
  bool timing() const { return !m_started; }
  // On the work's thread while timing: counts one of its reads; whether the
  // reads have been slow enough that the workers should start now.
  bool slowAfter(std::chrono::steady_clock::duration took);
  // Starts the workers. One the system will not give is done without:
  // whatever no worker reads, the work reads itself.
  void start();

  // With the mutex locked: wakes as many idle workers as reads may begin.
  void wake(std::size_t startable);

  // How many workers of all pools are alive (for tests).
  static int liveWorkers();

 private:
  void work();

  const RunNext m_runNext;
  const std::chrono::microseconds m_slowRead;
  const int m_workerCount;
  const int m_slowReadsToStart;
  bool m_started;
  std::uint16_t m_recentSlowReads = 0;  // a bit for each of the last 16 reads timed

  std::mutex m_mutex;
  std::condition_variable m_workReady;  // a read may begin, or the workers stop
  std::size_t m_idleWorkers = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace melvo
