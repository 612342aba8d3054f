#pragma once

#include <QMainWindow>
#include <QPointer>
#include <string>
#include <vector>

#include "library/folder_scan.h"
#include "settings/settings_store.h"
#include "shell/platform_services.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace melvo {

class frmBPMCalc;
class frmFileList;
class frmResponse;
class frmTxtViewer;

// The multiple-document frame: menus, the toolbar, the status bar and the
// child windows, each created on first reference.
class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  frmMain(PlatformServices services, SettingsStore settings, QWidget* parent = nullptr);
  ~frmMain() override;

  PlatformServices& services() { return m_services; }
  QMdiArea* mdiArea() const { return m_mdiArea; }

  frmFileList* fileList();
  frmTxtViewer* txtViewer();
  frmResponse* response();
  frmBPMCalc* bpmCalc();
  // The song list window if it exists, without creating it.
  frmFileList* existingFileList() const;

  bool isNormalState() const;
  // The client area in which the child windows lie, in twips.
  float clientWidthTwips() const;
  float clientHeightTwips() const;

  // Saves the placement (normal state only) and closes every window, after
  // unsaved edits in the viewer have been saved or discarded.
  void ExitProgram();
  void ShowHelp();
  bool isExiting() const { return m_exiting; }

  // Called by the song list window while and after it scans.
  void showScanStatus(int songs, bool running, const std::vector<SkippedItem>& skipped);

  // Reads and writes a setting; the first failure of each kind is shown to
  // the user, later ones are not.
  void writeSetting(const std::string& section, const std::string& key, const std::string& value);
  std::string readSetting(const std::string& section, const std::string& key);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void createMenus();
  void createToolbar();
  void createStatusBar();
  void load();
  void restorePlacement();
  QRect defaultPlacement() const;
  void fitFrameOnceDecorated();
  void applyResizeRules();
  void savePlacement();
  void reportSettingsFailure(SettingsStore::Failure kind, const std::exception& error);
  void finishExit();
  void onToolbarClick(QAction* button);
  void exportSongList();
  void onSubWindowActivated(QMdiSubWindow* window);
  void showFrameMenus();
  void showSkippedItems();
  template <typename Child>
  Child* childWindow(QPointer<Child>& slot);

  PlatformServices m_services;
  SettingsStore m_settings;
  QMdiArea* m_mdiArea = nullptr;
  QMenu* m_mnuFile = nullptr;
  QAction* m_mnuExit = nullptr;
  QAction* m_mnuHelp = nullptr;
  QToolBar* m_picture1 = nullptr;
  QToolBar* m_theToolbar = nullptr;
  QLabel* m_statusText = nullptr;
  QLabel* m_skippedLink = nullptr;
  std::vector<SkippedItem> m_skipped;
  QPointer<frmFileList> m_fileList;
  QPointer<frmTxtViewer> m_txtViewer;
  QPointer<frmResponse> m_response;
  QPointer<frmBPMCalc> m_bpmCalc;
  QRect m_pendingOuter;  // the outer placement to reach once the frame is known
  bool m_exiting = false;
  QPointer<frmFileList> m_exportWaitsFor;  // the list whose scan an export waits for
};

}  // namespace melvo
