#pragma once

#include <QIcon>
#include <QRect>

class QMdiSubWindow;

namespace melvo {

class SettingsStore;
struct PlatformServices;
struct ReadAheadOptions;

// What a child window needs of the frame it lives in. The frame hands it to
// each child at creation; a child reports what the frame must do (a song to
// open, a request to exit, ...) through its own signals.
class ChildHost {
 public:
  virtual SettingsStore& settings() = 0;
  virtual const PlatformServices& services() const = 0;
  // How the children's long work reads ahead of itself.
  virtual const ReadAheadOptions& readAhead() const = 0;
  // The program is closing: long work stops and nothing asks any more.
  virtual bool isExiting() const = 0;

  // The frame: its state, its outer height and its client area (where the
  // children lie), in twips, and the available area of its screen.
  virtual bool isNormalState() const = 0;
  virtual float outerHeightTwips() const = 0;
  virtual float clientWidthTwips() const = 0;
  virtual float clientHeightTwips() const = 0;
  virtual QRect screenArea() const = 0;
  virtual QIcon windowIcon() const = 0;

  // The song list's outer width, 0 while there is no song list: the other
  // children place themselves beside it.
  virtual float songListWidthTwips() const = 0;

  // Makes a shown child the active one, in front of the others.
  virtual void activate(QMdiSubWindow& child) = 0;
  // The active child, or none.
  virtual QMdiSubWindow* activeChild() const = 0;

 protected:
  ~ChildHost() = default;
};

}  // namespace melvo
