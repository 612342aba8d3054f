#pragma once

#include <QList>
#include <QMdiSubWindow>

class QAction;

namespace melvo {

class frmMain;

// A child window of the frame. Its outer size is the sub-window's geometry;
// its menus replace the frame's while it is the active child.
class MdiChild : public QMdiSubWindow {
  Q_OBJECT

 public:
  explicit MdiChild(frmMain& frame);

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

 protected:
  frmMain& frame() const { return m_frame; }

 private:
  QSize frameExtent() const;

  frmMain& m_frame;
};

}  // namespace melvo
