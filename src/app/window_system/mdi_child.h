#pragma once

#include <QList>
#include <QMdiSubWindow>

#include "app/window_system/child_host.h"

class QAction;

namespace melvo {

// A child window of the frame. Its outer size is the sub-window's geometry;
// its menus replace the frame's while it is the active child.
class MdiChild : public QMdiSubWindow {
  Q_OBJECT

 public:
  explicit MdiChild(ChildHost& host);

  // The entries of the menu bar while this child is active (menus' own
  // actions, or plain items); none means the frame's menu bar stays.
  virtual QList<QAction*> childMenus() const { return {}; }

  // Outer placement in twips.
  float leftTwips() const;
  float topTwips() const;
  float widthTwips() const;
  float heightTwips() const;
  void setLeftTwips(float left);
  void setTopTwips(float top);
  void setWidthTwips(float width);
  void setHeightTwips(float height);
  // Makes the client area (inside borders and title bar) this size.
  void setClientSizeTwips(float width, float height);

  // Shows the window as the active child, in front of the others.
  void showInFront();
  // Brings the window fully inside the frame's client area, unless it is
  // maximised or minimised.
  void keepInside();

 signals:
  // File > Exit: the whole program is to end.
  void exitRequested();

 protected:
  ChildHost& host() const { return m_host; }
  // A child comes up maximised while the active one is, else inside the
  // frame.
  void showEvent(QShowEvent* event) override;
  // Puts the left edge at the song list's right edge.
  void placeBesideSongList();

 private:
  QSize frameExtent() const;

  ChildHost& m_host;
};

}  // namespace melvo
