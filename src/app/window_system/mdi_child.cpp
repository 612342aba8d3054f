/*
 * A sub-window that exposes its outer geometry in twips through toTwips/toPixels and works with
 * the ChildHost it is given: the host activates it, reports the active child and supplies the song
 * list's width. When it is shown, it either follows a maximised active child or is moved back
 * inside its parent's area with fitInto.
 */
#include "app/window_system/mdi_child.h"

#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "app/window_system/placement.h"
#include "app/window_system/twips.h"

namespace melvo {

MdiChild::MdiChild(ChildHost& host) : m_host(host) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(host.windowIcon());
  // The frame's Window menu owns the keys that close and switch windows.
  if (QMenu* menu = systemMenu()) {
    for (QAction* item : menu->actions()) item->setShortcuts({});
  }
}

float MdiChild::leftTwips() const { return toTwips(geometry().x()); }
float MdiChild::topTwips() const { return toTwips(geometry().y()); }
float MdiChild::widthTwips() const { return toTwips(geometry().width()); }
float MdiChild::heightTwips() const { return toTwips(geometry().height()); }

void MdiChild::setLeftTwips(float left) { move(toPixels(left), y()); }
void MdiChild::setTopTwips(float top) { move(x(), toPixels(top)); }
// Clamping at 0 turns a negative width in twips into an empty window instead of a negative pixel
// size.
void MdiChild::setWidthTwips(float width) { resize(std::max(0, toPixels(width)), height()); }
void MdiChild::setHeightTwips(float height) { resize(width(), std::max(0, toPixels(height))); }

QSize MdiChild::frameExtent() const {
  QStyleOptionTitleBar option;
  option.initFrom(this);
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
  // There is border on both sides horizontally, but vertically only below the title bar, so the
  // extent is 2 * border wide and title + border high.
  return {2 * border, title + border};
}

void MdiChild::setClientSizeTwips(float width, float height) {
  // Adding the frame extent gives the requested size to the client area; for example, 3000 × 1500
  // twips becomes 200 × 100 pixels plus the frame.
  resize(QSize(toPixels(width), toPixels(height)) + frameExtent());
}

void MdiChild::showInFront() {
  show();
  m_host.activate(*this);
  raise();
}

void MdiChild::keepInside() {
  if (!isNormalState(*this) || parentWidget() == nullptr) return;
  const QRect area = parentWidget()->rect();
  // With an empty area, fitInto would shrink the window to zero size.
  if (area.isEmpty()) return;
  const QRect fitted = fitInto(geometry(), area);
  if (fitted != geometry()) setGeometry(fitted);
}

void MdiChild::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  const QMdiSubWindow* active = m_host.activeChild();
  // A maximised active child makes the new one come up maximised too; keepInside is skipped
  // because the maximised geometry is then the state's own.
  if (active != nullptr && active != this && active->isMaximized() && !isMaximized()) {
    showMaximized();
    return;
  }
  keepInside();
}

void MdiChild::placeBesideSongList() { setLeftTwips(m_host.songListWidthTwips()); }

}  // namespace melvo
