/*
 * Turns core byte strings and exceptions into display text and shows them in warning boxes that do
 * not block the caller.
 */
#include "app/window_system/error_message.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include "core/base/runtime_error.h"
#include "core/text/text_codec.h"

namespace melvo {

QString fromCore(const std::string& bytes) { return QString::fromStdString(displayText(bytes)); }

QString pathFromCore(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

void showError(QWidget* parent, const QString& operation, const QString& cause) {
  // The box belongs to the parent's top-level window, or to none without a parent.
  QWidget* owner = parent ? parent->window() : nullptr;
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Melvo Studio"), operation, QMessageBox::Ok, owner);
  box->setObjectName(QStringLiteral("errorMessage"));
  box->setInformativeText(cause);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // WA_DeleteOnClose frees the box once it is dismissed.
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

QString errorCause(const std::exception& error) {
  QString cause = fromCore(error.what());
  if (const auto* runtime = dynamic_cast<const RuntimeError*>(&error)) {
    // A RuntimeError numbered 5 gives its description followed by " (error 5)".
    cause += QCoreApplication::translate("melvo::ErrorMessage", " (error %1)").arg(runtime->number());
  }
  return cause;
}

void showError(QWidget* parent, const QString& operation, const std::exception& error) {
  showError(parent, operation, errorCause(error));
}

void showErrorLater(QWidget* parent, const QString& operation, const std::exception& error) {
  // The cause is built now, because the exception does not outlive the caller; the queued call
  // runs on a later event-loop turn.
  QMetaObject::invokeMethod(
      parent, [parent, operation, cause = errorCause(error)] { showError(parent, operation, cause); },
      Qt::QueuedConnection);
}

}  // namespace melvo
