#pragma once

#include <QMenu>

class QMdiArea;

namespace melvo {

// The "&Window" menu of every menu bar: arranges the child windows, moves
// between them, closes the active one and lists the open ones, the active
// one checked. Its keys work wherever the focus is in the frame.
class WindowMenu : public QMenu {
  Q_OBJECT

 public:
  WindowMenu(QMdiArea& area, QWidget& frame);

 private:
  void addCommand(const QString& text, const char* objectName, const QList<QKeySequence>& keys,
                  void (QMdiArea::*command)());
  void closeActiveWindow();
  void listOpenWindows();

  QMdiArea& m_area;
  QList<QAction*> m_openWindows;
};

}  // namespace melvo
