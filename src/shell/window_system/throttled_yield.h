#pragma once

#include <QElapsedTimer>
#include <functional>

namespace melvo {

// The event-loop yield of long work: it processes events only when about
// 30 ms have passed since the last time it did, so yielding after every
// file costs almost nothing while the windows stay responsive. Every
// slicesPerFlush such slices it then runs the flush, which hands the work
// done so far to the widgets in one batch, and processes events again to
// show it: each batch costs the widgets it reaches a relayout and a repaint.
class ThrottledYield {
 public:
  ThrottledYield(int slicesPerFlush, std::function<void()> flush);

  // Returns whether a slice ended (events were processed).
  bool operator()();

  // Tests set 0, so that every yield flushes and processes events and what
  // they post runs at a known point of the work.
  static void setInterval(int milliseconds);

 private:
  std::function<void()> m_flush;
  int m_intervalMs;
  int m_slicesPerFlush;
  QElapsedTimer m_sinceEvents;
  QElapsedTimer m_sinceFlush;
};

}  // namespace melvo
