#include <QApplication>
#include <QFile>
#include <QLocale>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/command_line/command_line.h"
#include "app/frame/desktop_services.h"
#include "app/frame/frm_main.h"
#include "app/frame/given_paths.h"
#include "app/frame/translations.h"
#include "app/window_system/background_job.h"
#include "core/base/runtime_error.h"
#include "core/settings/ini_location.h"
#include "core/settings/settings_store.h"

namespace {

// Without a usable place for the settings file the program runs without
// settings, and the frame says why.
melvo::SettingsStore settingsFor(const std::string& programFolder) {
  try {
    return melvo::SettingsStore(
        melvo::decideIniFilePath(programFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  } catch (const melvo::RuntimeError& error) {
    return melvo::SettingsStore(error);
  }
}

// Creates the frame and shows it; the frame's load does the rest.
int run(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Melvo Studio"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.melvostudio.MelvoStudio"));
  const melvo::Translations translations(QLocale::system().uiLanguages());
  const std::string programFolder = QFile::encodeName(QApplication::applicationDirPath()).toStdString();
  auto* frame = new melvo::frmMain(melvo::desktopServices(), settingsFor(programFolder));
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->show();
  melvo::openGivenPaths(*frame, {argv + 1, argv + argc});
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  // A command runs without a window, and without a display.
  if (const std::optional<int> status = melvo::RunCommandLine({argv + 1, argv + argc}, std::cout, std::cerr)) {
    return *status;
  }
  const int status = run(argc, argv);
  // Work cancelled at the exit stops at its next file, at once. A thread
  // blocked in a file system that stopped answering never may: the program
  // ends without it, and without the clean-up it could still be using.
  if (!melvo::WorkThreads::waitUntilNoneAlive(std::chrono::milliseconds(100))) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
