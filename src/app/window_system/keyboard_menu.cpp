/*
 * Helps item views open a row's context menu from the keyboard.
 */
#include "app/window_system/keyboard_menu.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace melvo {

bool isMenuKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

QPoint keyboardMenuPlace(const QAbstractItemView& view) {
  const QRect row = view.visualRect(view.currentIndex());
  // A current row scrolled out of sight falls back to the viewport's top-left corner.
  const QPoint place = row.isValid() && view.viewport()->rect().intersects(row) ? row.bottomLeft() : QPoint(0, 0);
  return view.viewport()->mapToGlobal(place);
}

}  // namespace melvo
