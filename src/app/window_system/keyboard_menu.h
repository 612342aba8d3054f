#pragma once

#include <QPoint>

class QAbstractItemView;
class QKeyEvent;

namespace melvo {

// Whether a key opens the menu of a row: the Menu key or Shift+F10.
bool isMenuKey(const QKeyEvent& key);

// Where a menu opened from the keyboard shows, in global coordinates: at
// the view's current row, or at the top of the view without one.
QPoint keyboardMenuPlace(const QAbstractItemView& view);

}  // namespace melvo
