#pragma once

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace melvo {

// When the reads of a list start its worker threads: once, of the last 16
// reads on the caller's own thread, `slowReads` have each taken `slowRead`
// or longer. On a local disk with a warm cache a read is quicker than
// handing it to another thread, and idle workers would only compete with
// the caller for the processor.
struct SlowStart {
  std::chrono::microseconds slowRead;
  int slowReads;
};

// Reads a list of things (songs, folders) on worker threads, ahead of the
// caller and in its order: read(i) runs for i = 0, 1, ... with at most
// `window` reads begun and not taken yet, so that a slow network share has
// many requests in flight while memory stays bounded. The caller takes the
// results in index order on its own thread; a result no worker has begun
// is read right then on the caller's thread. The workers start once reads
// turn out slow (see SlowStart). A read must not throw: it returns its
// failure as part of its result. The workers are joined when the object
// goes; each finishes the read it is in.
template <typename Result>
class OrderedReads {
 public:
  OrderedReads(std::size_t count, std::function<Result(std::size_t)> read, int workers, std::size_t window,
               SlowStart slowStart)
      : m_count(count),
        m_read(std::move(read)),
        m_window(std::max<std::size_t>(1, window)),
        m_workerCount(workers),
        m_slowStart(slowStart) {}
  ~OrderedReads() {
    {
      const std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_workReady.notify_all();
    for (std::thread& worker : m_workers) worker.join();
  }
  OrderedReads(const OrderedReads&) = delete;
  OrderedReads& operator=(const OrderedReads&) = delete;

  bool done() const { return m_taken == m_count; }

  // The next result in order.
  Result take() {
    std::unique_lock lock(m_mutex);
    const std::size_t index = m_taken++;
    if (index == m_nextToBegin) {
      ++m_nextToBegin;
      lock.unlock();
      const auto start = std::chrono::steady_clock::now();
      Result result = m_read(index);
      if (m_workers.empty()) noteReadTime(std::chrono::steady_clock::now() - start);
      lock.lock();
      m_workReady.notify_all();
      return result;
    }
    m_resultReady.wait(lock, [&] { return m_results.contains(index); });
    Result result = std::move(m_results.extract(index).mapped());
    m_workReady.notify_one();
    return result;
  }

 private:
  void noteReadTime(std::chrono::steady_clock::duration took) {
    m_recentSlowReads = static_cast<std::uint16_t>(m_recentSlowReads << 1 | (took >= m_slowStart.slowRead ? 1 : 0));
    if (std::popcount(m_recentSlowReads) < m_slowStart.slowReads) return;
    try {
      for (int i = 0; i < m_workerCount; ++i) m_workers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Without the threads the system will not give, the caller reads itself.
    }
    if (m_workers.empty()) m_workerCount = 0;
  }

  bool mayBegin() const { return m_nextToBegin < m_count && m_nextToBegin - m_taken < m_window; }

  void work() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
      if (!mayBegin()) {
        m_workReady.wait(lock);
        continue;
      }
      const std::size_t index = m_nextToBegin++;
      lock.unlock();
      Result result = m_read(index);
      lock.lock();
      m_results.emplace(index, std::move(result));
      m_resultReady.notify_all();
    }
  }

  const std::size_t m_count;
  const std::function<Result(std::size_t)> m_read;
  const std::size_t m_window;
  int m_workerCount;
  const SlowStart m_slowStart;
  std::uint16_t m_recentSlowReads = 0;  // a bit for each of the last 16 reads on the caller's thread
  std::mutex m_mutex;
  std::condition_variable m_workReady;    // a read may begin, or the workers stop
  std::condition_variable m_resultReady;  // a result is in
  std::map<std::size_t, Result> m_results;
  std::size_t m_nextToBegin = 0;
  std::size_t m_taken = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace melvo
