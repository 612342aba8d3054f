#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace melvo {

// The platform dialogs and the shell, held by the frame so that tests can
// put their own in.
struct PlatformServices {
  // The folder chosen, without a trailing separator, or "" when cancelled;
  // the dialog starts in startFolder when it is not empty.
  std::function<QString(QWidget* owner, const QString& prompt, const QString& startFolder)> selectFolder;
  // The file name chosen in a Save As dialog, or "" when cancelled; the
  // type chosen among filter's goes to selectedFilter where it is given.
  std::function<QString(QWidget* owner, const QString& title, const QString& fileName, const QString& filter,
                        QString* selectedFilter)>
      saveFileName;
  // Opens a document with the user's associated program; false when no
  // program could be started for it.
  std::function<bool(const QUrl& url)> openUrl;
};

}  // namespace melvo
