/*
 * Builds the Window menu's fixed commands, which act on the MDI area directly, and refills the
 * list of visible children each time the menu opens. The fixed actions are also added to the
 * frame, so their shortcuts work without the menu.
 */
#include "app/frame/window_menu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace melvo {

WindowMenu::WindowMenu(QMdiArea& area, QWidget& frame) : QMenu(tr("&Window"), &frame), m_area(area) {
  setObjectName(QStringLiteral("mnuWindow"));
  addCommand(tr("&Cascade"), "mnuCascade", {}, &QMdiArea::cascadeSubWindows);
  addCommand(tr("&Tile"), "mnuTile", {}, &QMdiArea::tileSubWindows);
  addCommand(tr("&Next"), "mnuNextWindow", {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_F6},
             &QMdiArea::activateNextSubWindow);
  // X reports Shift+Tab as Backtab.
  addCommand(tr("&Previous"), "mnuPreviousWindow",
             {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
             &QMdiArea::activatePreviousSubWindow);
  QAction* close = addAction(tr("Cl&ose"), this, &WindowMenu::closeActiveWindow);
  close->setObjectName(QStringLiteral("mnuCloseWindow"));
  close->setShortcuts({Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_F4});
  // The menu bar changes with the active child; the keys stay with the frame.
  frame.addActions(actions());
  // The separator is added after the actions were copied to the frame, so the frame gets only the
  // commands.
  addSeparator();
  connect(this, &QMenu::aboutToShow, this, &WindowMenu::listOpenWindows);
}

void WindowMenu::addCommand(const QString& text, const char* objectName, const QList<QKeySequence>& keys,
                            void (QMdiArea::*command)()) {
  QAction* action = addAction(text, &m_area, command);
  action->setObjectName(QLatin1String(objectName));
  action->setShortcuts(keys);
}

// The next open window becomes the active one, so that the keys go on.
void WindowMenu::closeActiveWindow() {
  m_area.closeActiveSubWindow();
  if (m_area.activeSubWindow() == nullptr) m_area.activateNextSubWindow();
}

void WindowMenu::listOpenWindows() {
  // The previous list's actions are deleted before the rebuild, so repeated openings do not pile
  // up entries; the fixed commands are untouched.
  qDeleteAll(m_openWindows);
  m_openWindows.clear();
  int number = 0;
  for (QMdiSubWindow* window : m_area.subWindowList()) {
    if (!window->isVisible()) continue;
    ++number;
    QString title = window->windowTitle();
    // Doubled ampersands show literally instead of making a mnemonic.
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Only the first nine windows get a numeric mnemonic, "&1" to "&9"; the tenth and later show
    // the bare title.
    const QString caption = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title;
    // The QPointer makes the item do nothing if its window was destroyed before the item was
    // chosen.
    QAction* item = addAction(caption, &m_area, [area = &m_area, window = QPointer<QMdiSubWindow>(window)] {
      if (window) area->setActiveSubWindow(window);
    });
    item->setCheckable(true);
    item->setChecked(window == m_area.activeSubWindow());
    m_openWindows << item;
  }
}

}  // namespace melvo
