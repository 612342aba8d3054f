/*
 * Provides a test fixture for the main window. Each test gets its own settings file and cache
 * folder. The folder picker, save dialog and URL opener are replaced by lambdas that record their
 * arguments and return values the test has set. start builds and shows the window, then waits for
 * its first work to end. The destructor destroys the window before waiting for all work threads,
 * and the waits run Qt's event queue.
 */
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_work.h"
#include "app/window_system/background_job.h"
#include "core/settings/ini_file.h"
#include "support/unprivileged.h"

namespace melvo::test {

// XDG_CACHE_HOME is set for the whole process, so every window and scan in the test keeps its
// index under cacheHome.
WindowTest::WindowTest() : iniPath(dir.at("melvos.ini")) {
  // Tests that scan as an unprivileged user keep their index too.
  giveToUnprivilegedUser(cacheHome.path());
  ::setenv("XDG_CACHE_HOME", cacheHome.path().c_str(), 1);
}

WindowTest::~WindowTest() {
  // The window is destroyed first; its work threads then get up to 60 seconds to end.
  frame.reset();
  EXPECT_TRUE(WorkThreads::waitUntilNoneAlive(std::chrono::seconds(60))) << "work of this test still runs";
}

frmMain& WindowTest::start() {
  PlatformServices services;
  // The picker returns pickedFolder as the user's choice, counting its calls and recording the
  // prompt and start folder.
  services.selectFolder = [this](QWidget*, const QString& prompt, const QString& start) {
    ++pickerCalls;
    pickerPrompt = prompt;
    pickerStart = start;
    return pickedFolder;
  };
  // type is filled only when the caller passes a place for it.
  services.saveFileName = [this](QWidget*, const QString&, const QString& fileName, const QString&, QString* type) {
    saveDialogStart = fileName;
    if (type) *type = savedType;
    return savedFileName;
  };
  services.openUrl = [this](const QUrl& url) {
    openedUrls << url;
    return urlsOpen;
  };
  // The settings come from iniPath in the test's own folder.
  frame = std::make_unique<frmMain>(services, SettingsStore(iniPath), kTestReadAhead);
  frame->show();
  waitForWork();
  return *frame;
}

// Events are processed between checks so that queued signals from work threads reach the window;
// after 60 seconds the result of a last check is returned.
bool WindowTest::waitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition() && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

void WindowTest::waitForWork() {
  settle();
  // Done when no scan, validation or export runs and no work thread is alive; the file list or
  // window may not exist yet.
  EXPECT_TRUE(waitUntil([this] {
    const frmFileList* list = frame ? frame->existingFileList() : nullptr;
    return !(list && (list->isScanning() || list->isValidating())) && !(frame && frame->isExporting()) &&
           WorkThreads::alive() == 0;
  })) << "the work did not end";
  settle();
}

frmFileList& WindowTest::list() { return *frame->fileList(); }

std::string WindowTest::writeSong(const std::string& relative, const std::string& header) {
  // "#TITLE:A" gives "#TITLE:A\r\nLyrics line one\r\n", with Windows line ends.
  return dir.write(relative, header + "\r\nLyrics line one\r\n");
}

std::string WindowTest::setting(const std::string& section, const std::string& key) const {
  return ReadIniValue(iniPath, section, key);
}

// Searches both top-level widgets and the window's children, since a box may be either; a box
// found twice is listed once, and only visible boxes with the given object name count.
QList<QMessageBox*> WindowTest::openMessageBoxes(const char* objectName) const {
  QList<QMessageBox*> open;
  const auto add = [&](QMessageBox* box) {
    if (box && box->objectName() == QLatin1String(objectName) && box->isVisible() && !open.contains(box)) open << box;
  };
  for (QWidget* widget : QApplication::topLevelWidgets()) add(qobject_cast<QMessageBox*>(widget));
  if (frame) {
    for (auto* box : frame->findChildren<QMessageBox*>(QString::fromLatin1(objectName))) add(box);
  }
  return open;
}

QMessageBox* WindowTest::messageBox(const char* objectName) const {
  const QList<QMessageBox*> open = openMessageBoxes(objectName);
  return open.isEmpty() ? nullptr : open.first();
}

int WindowTest::messageBoxCount(const char* objectName) const {
  return static_cast<int>(openMessageBoxes(objectName).size());
}

// standardButton is cast to QMessageBox::StandardButton, so callers pass values such as
// QMessageBox::Yes.
void WindowTest::answer(const char* objectName, int standardButton) {
  QMessageBox* box = messageBox(objectName);
  ASSERT_NE(box, nullptr) << objectName << " is not shown";
  box->button(static_cast<QMessageBox::StandardButton>(standardButton))->click();
  settle();
}

void WindowTest::settle() {
  QApplication::processEvents();
  // Closed windows are deleted later; without a running event loop that
  // happens only when asked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A second pass handles events that the deletions themselves queued.
  QApplication::processEvents();
}

}  // namespace melvo::test
