/*
 * Picks a folder with Qt's directory dialog and strips trailing slashes, keeping the root "/"; a
 * cancel gives an empty string.
 */
#include "app/frame/folder_browser.h"

#include <QFileDialog>

namespace melvo {

QString SelectFolder(QWidget* owner, const QString& prompt, const QString& startFolder) {
  QString folder = QFileDialog::getExistingDirectory(owner, prompt, startFolder, QFileDialog::ShowDirsOnly);
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

}  // namespace melvo
