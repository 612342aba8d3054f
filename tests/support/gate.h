#pragma once

#include <condition_variable>
#include <mutex>

namespace melvo::test {

// A point in long work where its thread waits until the test lets it go:
// step() passes the steps before closedFromStep and waits at that one.
class Gate {
 public:
  explicit Gate(int closedFromStep) : m_closedFrom(closedFromStep) {}
  void step() {
    std::unique_lock lock(m_mutex);
    ++m_steps;
    m_opened.wait(lock, [this] { return m_open || m_steps < m_closedFrom; });
  }
  int steps() {
    const std::lock_guard lock(m_mutex);
    return m_steps;
  }
  bool reached() { return steps() >= m_closedFrom; }
  void open() {
    const std::lock_guard lock(m_mutex);
    m_open = true;
    m_opened.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_opened;
  const int m_closedFrom;
  int m_steps = 0;
  bool m_open = false;
};

}  // namespace melvo::test
