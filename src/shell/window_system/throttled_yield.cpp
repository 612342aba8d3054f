#include "shell/window_system/throttled_yield.h"

#include <QCoreApplication>

namespace melvo {

namespace {
int g_intervalMs = 30;
}  // namespace

ThrottledYield::ThrottledYield(int slicesPerFlush, std::function<void()> flush)
    : m_flush(std::move(flush)), m_intervalMs(g_intervalMs), m_slicesPerFlush(slicesPerFlush) {
  m_sinceEvents.start();
  m_sinceFlush.start();
}

void ThrottledYield::setInterval(int milliseconds) { g_intervalMs = milliseconds; }

bool ThrottledYield::operator()() {
  if (m_sinceEvents.elapsed() < m_intervalMs) return false;
  // Timed from the start of the slice, so that the event loop runs about
  // every interval however long the slice's own work takes.
  m_sinceEvents.restart();
  QCoreApplication::processEvents();
  if (m_flush && m_sinceFlush.elapsed() >= m_slicesPerFlush * m_intervalMs) {
    // The user's input has been handled above, before the batch; handing
    // it over and repainting is a pause of its own.
    m_flush();
    m_sinceFlush.restart();
    QCoreApplication::processEvents();
  }
  return true;
}

}  // namespace melvo
