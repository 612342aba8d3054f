#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "app/frame/frm_main.h"
#include "core/library/folder_scan.h"
#include "support/temp_folder.h"

namespace melvo::test {

// Scans in window tests read one song or folder ahead of themselves from
// their first song on, so a change a test makes in a library while it is
// scanned is seen at a known point.
inline constexpr ReadAheadOptions kTestReadAhead{.workers = 4, .window = 1, .slowRead = {}, .slowReadsToStart = 1};

// Starts the real frame on a settings file in a temporary folder, with the
// platform dialogs replaced: the folder picker answers pickedFolder, the
// save dialog savedFileName (recording where it starts), and opened pages
// are recorded.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  frmMain& start();
  // Runs the event loop until the song list's scan and validation have
  // ended and no thread of long work is left.
  void waitForWork();
  // Runs the event loop until condition holds (at most 60 s); whether it does.
  bool waitUntil(const std::function<bool()>& condition);
  // Runs pending events, including the deletion of closed windows.
  void settle();
  frmFileList& list();
  // A song file with the given header lines (CR LF after each) and a lyric.
  std::string writeSong(const std::string& relative, const std::string& header);
  std::string setting(const std::string& section, const std::string& key) const;
  // The open message box with that object name, or null.
  QMessageBox* messageBox(const char* objectName) const;
  // How many message boxes with that object name are open.
  int messageBoxCount(const char* objectName) const;
  void answer(const char* objectName, int standardButton);

  TempFolder dir;
  TempFolder cacheHome;  // the song index's, outside the song folders
  std::string iniPath;
  QString pickedFolder;
  int pickerCalls = 0;
  QString pickerPrompt;
  QString pickerStart;
  QString savedFileName;
  QString saveDialogStart;  // the file name the save dialog was offered
  QString savedType;        // the type chosen in the save dialog, where it offers some
  QList<QUrl> openedUrls;
  bool urlsOpen = true;  // whether a program could be started for a page
  std::unique_ptr<frmMain> frame;

 private:
  QList<QMessageBox*> openMessageBoxes(const char* objectName) const;
};

}  // namespace melvo::test
