/*
 * Wires the platform's dialogs into PlatformServices. The folder picker is SelectFolder, Save As
 * uses Qt's dialog with filter details hidden, and opening a document reports whether the desktop
 * accepted the URL.
 */
#include "app/frame/desktop_services.h"

#include <QDesktopServices>
#include <QFileDialog>

#include "app/frame/folder_browser.h"

namespace melvo {

PlatformServices desktopServices() {
  PlatformServices services;
  services.selectFolder = SelectFolder;
  services.saveFileName = [](QWidget* owner, const QString& title, const QString& fileName, const QString& filter,
                             QString* selectedFilter) {
    return QFileDialog::getSaveFileName(owner, title, fileName, filter, selectedFilter,
                                        QFileDialog::HideNameFilterDetails);
  };
  services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return services;
}

}  // namespace melvo
