/*
 * Starts the program: names the application, picks the settings file path from the program's
 * folder and the XDG_CONFIG_HOME and HOME variables, then creates and shows the main frame and
 * runs the event loop until it quits.
 */
#include <QApplication>
#include <QFile>
#include <cstdlib>

#include "settings/ini_location.h"
#include "shell/frm_main.h"
#include "shell/platform_services.h"

// Creates the frame and shows it; the frame's load does the rest.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Melvo Studio"));
  QApplication::setDesktopFileName(QStringLiteral("melvo-studio"));
  const std::string programFolder = QFile::encodeName(QApplication::applicationDirPath()).toStdString();
  const std::string iniFilePath =
      melvo::decideIniFilePath(programFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  auto* frame = new melvo::frmMain(melvo::PlatformServices::real(), iniFilePath);
  // The frame is freed when its window closes.
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->show();
  return QApplication::exec();
}
