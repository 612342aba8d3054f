#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace melvo {

// Shows one window-modal message naming the operation and the cause (the
// error's description names the file), without blocking the caller.
void showError(QWidget* parent, const QString& operation, const std::exception& error);
void showError(QWidget* parent, const QString& operation, const QString& cause);
// The same, once the event loop runs again: for failures found while a
// window is still being built and not shown yet.
void showErrorLater(QWidget* parent, const QString& operation, const std::exception& error);

// The cause an error gives: its description and, for a RuntimeError, its
// number.
QString errorCause(const std::exception& error);

// Text from the core (bytes, perhaps not UTF-8) for display.
QString fromCore(const std::string& bytes);
// A path from the core (bytes) as Qt names files, for dialogs, the clipboard
// and the desktop.
QString pathFromCore(const std::string& path);

}  // namespace melvo
