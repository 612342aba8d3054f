/*
 * Builds a shown main frame whose cache, settings file and Save As answer all lie in the scratch
 * folder, and returns only after its first scan has ended; the two helpers spin the event loop
 * until the list or the work threads are idle.
 */
#include "bench_window.h"

#include <QApplication>
#include <cstdlib>

#include "app/window_system/background_job.h"

namespace melvo::bench {

void waitWhileScanning(frmFileList& list) {
  while (list.isScanning()) QApplication::processEvents();
}

void waitForWorkThreads() {
  while (WorkThreads::alive() > 0) QApplication::processEvents();
}

BenchWindow::BenchWindow(const std::string& scratch) : m_exportPath(scratch + "/MySongList.html") {
  ::setenv("XDG_CACHE_HOME", (scratch + "/cache").c_str(), 1);
  PlatformServices services;
  services.saveFileName = [this](QWidget*, const QString&, const QString&, const QString&, QString*) {
    return QString::fromStdString(m_exportPath);
  };
  m_frame = std::make_unique<frmMain>(services, SettingsStore(scratch + "/melvos.ini"));
  m_frame->show();
  QApplication::processEvents();
  waitWhileScanning(list());
}

BenchWindow::~BenchWindow() { m_frame->ExitProgram(); }

}  // namespace melvo::bench
