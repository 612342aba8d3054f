#pragma once

#include <QRect>
#include <optional>

class QWidget;

namespace melvo {

// Where a stored outer placement (in device-independent pixels) goes on the
// screens there are now: into the available area of the screen it lands on
// (the one holding its centre, else the one it overlaps most), no larger
// than that area and moved in until all of it, title bar first, lies inside.
// Nothing when it lands on no screen or has no size.
std::optional<QRect> fitToScreen(const QRect& wanted);

// wanted moved into area until all of it lies inside, and made smaller
// only where it is larger than area.
QRect fitInto(const QRect& wanted, const QRect& area);

// Neither minimised, maximised nor full screen.
bool isNormalState(const QWidget& window);

// The available area of the screen a window lies on (the primary screen when
// it lies on none), or an empty rectangle without any screen.
QRect availableAreaFor(const QRect& window);

}  // namespace melvo
