/*
 * Slices long work: a call returns false until the interval has passed, then flushes, processes
 * events and restarts the timer.
 */
#include "shell/throttled_yield.h"

#include <QCoreApplication>

namespace melvo {

namespace {
int g_intervalMs = 30;
}

// The interval is read here, so setInterval affects only later instances.
ThrottledYield::ThrottledYield(std::function<void()> flush) : m_flush(std::move(flush)), m_intervalMs(g_intervalMs) {
  m_sinceLast.start();
}

void ThrottledYield::setInterval(int milliseconds) { g_intervalMs = milliseconds; }

bool ThrottledYield::operator()() {
  if (m_sinceLast.elapsed() < m_intervalMs) return false;
  if (m_flush) m_flush();
  QCoreApplication::processEvents();
  m_sinceLast.restart();
  return true;
}

}  // namespace melvo
