#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace melvo {

// Window rules are written in twips; Qt works in device-independent pixels.
inline constexpr float kTwipsPerPixel = 15.0f;

// No window is wider than this many pixels; larger (or non-finite) values
// from a settings file saturate here instead of overflowing.
inline constexpr float kMaxPixels = 1 << 24;

inline int toPixels(float twips) {
  const float pixels = twips / kTwipsPerPixel;
  if (std::isnan(pixels)) return 0;
  return static_cast<int>(std::lround(std::clamp(pixels, -kMaxPixels, kMaxPixels)));
}
inline float toTwips(int pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }

// The outer (frame) placement of a top-level window, in twips.
struct TwipsRect {
  float left = 0, top = 0, width = 0, height = 0;
};

inline TwipsRect outerTwips(const QWidget& window) {
  const QRect frame = window.isWindow() ? window.frameGeometry() : window.geometry();
  return {toTwips(frame.x()), toTwips(frame.y()), toTwips(frame.width()), toTwips(frame.height())};
}

// Sets a widget's geometry from twips; sizes are never negative.
inline void setGeometryTwips(QWidget& widget, float left, float top, float width, float height) {
  widget.setGeometry(toPixels(left), toPixels(top), std::max(0, toPixels(width)), std::max(0, toPixels(height)));
}

}  // namespace melvo
