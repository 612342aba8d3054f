#pragma once

#include <QEvent>
#include <QRect>

class QWidget;

namespace melvo {

class SettingsStore;

// The frame's outer placement, kept in the settings: restored at start and
// fitted to the screen, made exact once the window manager has framed the
// window, and saved at exit while the frame is in its normal state. Whether
// the frame and the song list were maximised is kept too.
class FramePlacement {
 public:
  FramePlacement(QWidget& frame, SettingsStore& settings);

  void restore();
  bool songListMaximized() const;
  // To be called with every move, resize, show and state change of the frame.
  void frameChanged(QEvent::Type change);
  void save(const QWidget* songList);

 private:
  QRect defaultPlacement() const;
  void fitFrameOnceDecorated();

  QWidget& m_frame;
  SettingsStore& m_settings;
  QRect m_pendingOuter;  // the outer placement to reach once the frame is known
};

}  // namespace melvo
