#include "app/window_system/caption_room.h"

#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "app/window_system/twips.h"

namespace melvo {

float captionOverflowTwips(const QPushButton& button) {
  // The caption, the frame and a pixel or two between them.
  const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button) + 2;
  const int needed = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width() + 2 * frame;
  return toTwips(std::max(0, needed - button.width()));
}

}  // namespace melvo
