#pragma once

#include <QPointer>
#include <QString>

#include "app/window_system/mdi_child.h"
#include "core/library/validation_report.h"

class QPlainTextEdit;
class QMenu;

namespace melvo {

// The tag validation report: a read-only, selectable text that grows by
// whole blocks, placed beside the song list when it becomes active.
class frmResponse : public MdiChild {
  Q_OBJECT

 public:
  explicit frmResponse(ChildHost& host);
  void load();

  QList<QAction*> childMenus() const override;

  void clearReport();
  // Inserts text at the end, never rewriting what is there.
  void appendReport(const QString& text);
  QString reportText() const;

 signals:
  // The user closes the window.
  void closing();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void placeOnActivation();

  QPlainTextEdit* m_txtResponse = nullptr;
  QMenu* m_mnuFile = nullptr;
};

// The report as the validation sees it: blocks are collected and handed to
// the window in one insertion per flush.
class ResponseReport : public ValidationReport {
 public:
  explicit ResponseReport(frmResponse& window) : m_window(&window) {}
  ~ResponseReport() override;
  void clear() override;
  void append(const std::string& utf8Text) override;
  void show() override;
  void flush() override;
  void whenClosed(std::function<void()> closed) override;

 private:
  QPointer<frmResponse> m_window;
  QString m_pending;
  QMetaObject::Connection m_closing;
};

}  // namespace melvo
