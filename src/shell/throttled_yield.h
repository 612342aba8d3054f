#pragma once

#include <QElapsedTimer>
#include <functional>

namespace melvo {

// The event-loop yield of long work: it processes events only when about
// 30 ms have passed since the last time it did, so yielding after every
// file costs almost nothing while the windows stay responsive. Every third
// such slice (about every 100 ms) it first runs the flush, which hands the
// work done so far to the widgets in one batch: each batch repaints the
// widgets it reaches, and repainting is what costs.
class ThrottledYield {
 public:
  explicit ThrottledYield(std::function<void()> flush);

  // Returns whether a slice ended (events were processed).
  bool operator()();

  // Tests set 0, so that every yield flushes and processes events and what
  // they post runs at a known point of the work.
  static void setInterval(int milliseconds);

 private:
  std::function<void()> m_flush;
  int m_intervalMs;
  QElapsedTimer m_sinceEvents;
  QElapsedTimer m_sinceFlush;
};

}  // namespace melvo
