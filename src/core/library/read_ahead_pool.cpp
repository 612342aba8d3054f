/*
 * Runs the worker threads that read ahead for one piece of work, starting them only once the
 * work's own timed reads prove slow; g_liveWorkers counts the threads of all pools. Workers loop
 * on the owner's runNext under the shared mutex and sleep when it has nothing to begin.
 */
#include "core/library/read_ahead_pool.h"

#include <atomic>
#include <bit>
#include <system_error>
#include <utility>

namespace melvo {
namespace {

std::atomic<int> g_liveWorkers{0};

}  // namespace

ReadAheadPool::ReadAheadPool(const ReadAheadOptions& options, int readCost, RunNext runNext)
    : m_runNext(std::move(runNext)),
      m_slowRead(options.slowRead * readCost),
      m_workerCount(options.workers),
      m_slowReadsToStart(options.slowReadsToStart),
      m_started(options.workers <= 0) {}

ReadAheadPool::~ReadAheadPool() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_workReady.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

int ReadAheadPool::liveWorkers() { return g_liveWorkers; }

bool ReadAheadPool::slowAfter(std::chrono::steady_clock::duration took) {
  // Keeps one bit per read in sixteen; with slowReadsToStart 8, the workers start once 8 of the
  // last 16 timed reads took at least m_slowRead.
  m_recentSlowReads = static_cast<std::uint16_t>(m_recentSlowReads << 1 | (took >= m_slowRead ? 1 : 0));
  return std::popcount(m_recentSlowReads) >= m_slowReadsToStart;
}

void ReadAheadPool::start() {
  m_started = true;
  const std::lock_guard lock(m_mutex);
  try {
    for (int i = 0; i < m_workerCount; ++i) {
      // Counted before the thread exists; a thread the system refuses undoes its count and the
      // remaining workers are not made.
      ++g_liveWorkers;
      m_workers.emplace_back([this] { work(); });
    }
  } catch (const std::system_error&) {
    --g_liveWorkers;
  }
}

void ReadAheadPool::wake(std::size_t startable) {
  if (startable == 0) return;
  // With at least as many startable reads as idle workers, all are woken; otherwise one notify per
  // read that may begin.
  if (startable >= m_idleWorkers) {
    m_workReady.notify_all();
    return;
  }
  for (std::size_t i = 0; i < startable; ++i) m_workReady.notify_one();
}

void ReadAheadPool::work() {
  std::unique_lock lock(m_mutex);
  while (!m_stopping) {
    if (m_runNext(lock)) continue;
    ++m_idleWorkers;
    m_workReady.wait(lock);
    --m_idleWorkers;
  }
  --g_liveWorkers;
}

}  // namespace melvo
