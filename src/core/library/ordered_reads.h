#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "core/library/read_ahead_pool.h"

namespace melvo {

// Reads a list of things (songs) ahead of the caller and in its order, on a
// ReadAheadPool: read(i) runs for i = 0, 1, ... with at most the options'
// window of reads begun and not taken yet, so that a slow network share has
// many requests in flight while memory stays bounded. The caller takes the
// results in index order on its own thread; a result no worker has begun
// is read right then on the caller's thread. A read must not throw: it
// returns its failure as part of its result. Each worker finishes the read
// it is in when the object goes.
template <typename Result>
class OrderedReads {
 public:
  // readCost: see ReadAheadPool.
  OrderedReads(std::size_t count, std::function<Result(std::size_t)> read, const ReadAheadOptions& options,
               int readCost)
      : m_count(count),
        m_read(std::move(read)),
        m_window(static_cast<std::size_t>(std::max(1, options.window))),
        m_pool(options, readCost, [this](std::unique_lock<std::mutex>& lock) { return runNext(lock); }) {}
  OrderedReads(const OrderedReads&) = delete;
  OrderedReads& operator=(const OrderedReads&) = delete;

  bool done() const { return m_taken == m_count; }

  // The next result in order.
  Result take() {
    std::unique_lock lock(m_pool.mutex());
    const std::size_t index = m_taken++;
    if (index == m_nextToBegin) {
      ++m_nextToBegin;
      lock.unlock();
      const auto start = std::chrono::steady_clock::now();
      Result result = m_read(index);
      if (m_pool.timing() && m_pool.slowAfter(std::chrono::steady_clock::now() - start)) m_pool.start();
      lock.lock();
      m_pool.wake(startable());
      return result;
    }
    m_resultReady.wait(lock, [&] { return m_results.contains(index); });
    Result result = std::move(m_results.extract(index).mapped());
    m_pool.wake(startable());
    return result;
  }

 private:
  // How many reads may begin now.
  std::size_t startable() const {
    const std::size_t begun = m_nextToBegin - m_taken;
    if (m_nextToBegin >= m_count || begun >= m_window) return 0;
    return std::min(m_count - m_nextToBegin, m_window - begun);
  }

  bool runNext(std::unique_lock<std::mutex>& lock) {
    if (startable() == 0) return false;
    const std::size_t index = m_nextToBegin++;
    lock.unlock();
    Result result = m_read(index);
    lock.lock();
    m_results.emplace(index, std::move(result));
    m_resultReady.notify_all();
    return true;
  }

  const std::size_t m_count;
  const std::function<Result(std::size_t)> m_read;
  const std::size_t m_window;
  std::condition_variable m_resultReady;  // a result is in
  std::map<std::size_t, Result> m_results;
  std::size_t m_nextToBegin = 0;
  std::size_t m_taken = 0;
  ReadAheadPool m_pool;  // last: its workers use all of the above
};

}  // namespace melvo
