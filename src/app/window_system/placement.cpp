/*
 * Fits rectangles onto screens: screenFor picks the screen holding the rectangle's centre, else
 * the one it overlaps most, and fitInto shrinks and moves a rectangle into an area. fitToScreen
 * and availableAreaFor combine the two.
 */
#include "app/window_system/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace melvo {
namespace {

const QScreen* screenFor(const QRect& window) {
  if (const QScreen* holding = QGuiApplication::screenAt(window.center())) return holding;
  const QScreen* best = nullptr;
  qint64 bestOverlap = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect overlap = screen->geometry().intersected(window);
    // The area is computed in 64 bits, since multiplying two large int sides can overflow int.
    const qint64 area = qint64(overlap.width()) * overlap.height();
    // The strict comparison means a screen with no overlap is never chosen, and a tie goes to the
    // earlier screen.
    if (area > bestOverlap) {
      best = screen;
      bestOverlap = area;
    }
  }
  return best;
}

}  // namespace

std::optional<QRect> fitToScreen(const QRect& wanted) {
  if (wanted.width() <= 0 || wanted.height() <= 0) return std::nullopt;
  const QScreen* screen = screenFor(wanted);
  if (screen == nullptr) return std::nullopt;
  return fitInto(wanted, screen->availableGeometry());
}

QRect fitInto(const QRect& wanted, const QRect& area) {
  const QSize size = wanted.size().boundedTo(area.size());
  // The upper bound is the area's right edge less the fitted width; for an area of 0..1000, a
  // width of 400 and a left of 800, this gives 600.
  const int left = std::clamp(wanted.left(), area.left(), area.left() + area.width() - size.width());
  const int top = std::clamp(wanted.top(), area.top(), area.top() + area.height() - size.height());
  return QRect(QPoint(left, top), size);
}

bool isNormalState(const QWidget& window) {
  return !window.isMinimized() && !window.isMaximized() && !window.isFullScreen();
}

QRect availableAreaFor(const QRect& window) {
  const QScreen* screen = screenFor(window);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace melvo
