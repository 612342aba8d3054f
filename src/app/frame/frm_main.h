#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "app/window_system/background_job.h"
#include "app/window_system/child_host.h"
#include "app/window_system/platform_services.h"
#include "core/library/read_ahead_pool.h"
#include "core/settings/settings_store.h"

class QAction;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace melvo {

class FramePlacement;
class ScanStatusBar;
class WindowMenu;
class frmBPMCalc;
class frmFileList;
class frmLibraryCheck;
class frmResponse;
class frmTxtViewer;

// The multiple-document frame: menus, the toolbar, the status bar and the
// child windows, each created on first reference. It is the host of every
// child and connects them with each other.
class frmMain : public QMainWindow, private ChildHost {
  Q_OBJECT

 public:
  frmMain(PlatformServices services, SettingsStore settings, const ReadAheadOptions& readAhead = {},
          QWidget* parent = nullptr);
  ~frmMain() override;

  PlatformServices& services() { return m_services; }
  QMdiArea* mdiArea() const { return m_mdiArea; }

  frmFileList* fileList();
  frmTxtViewer* txtViewer();
  frmResponse* response();
  frmLibraryCheck* libraryCheck();
  frmBPMCalc* bpmCalc();
  // The song list window if it exists, without creating it.
  frmFileList* existingFileList() const;

  bool isNormalState() const override;
  // From the choice of an export's file until it is written (or not).
  bool isExporting() const { return m_export.isRunning(); }
  // The client area in which the child windows lie, in twips.
  float clientWidthTwips() const override;
  float clientHeightTwips() const override;

  // Saves the placement (normal state only) and closes every window, after
  // unsaved edits in the viewer have been saved or discarded.
  void ExitProgram();
  void ShowHelp();
  bool isExiting() const override { return m_exiting; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The export being written: whether it was, or why it was not.
  struct ExportOutcome {
    bool written = false;
    QString failure;
  };

  // ChildHost
  SettingsStore& settings() override { return m_settings; }
  const ReadAheadOptions& readAhead() const override { return m_readAhead; }
  const PlatformServices& services() const override { return m_services; }
  float outerHeightTwips() const override;
  QRect screenArea() const override;
  QIcon windowIcon() const override { return QMainWindow::windowIcon(); }
  float songListWidthTwips() const override;
  void activate(QMdiSubWindow& child) override;
  QMdiSubWindow* activeChild() const override;

  void createMenus();
  void createToolbar();
  void load();
  void applyResizeRules();
  void keepChildrenInside();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void finishExit();
  void beginExit();
  void onToolbarClick(QAction* button);
  void createFilterField();
  void showFilterError(const std::optional<QString>& error);
  void exportSongList();
  void exportListedSongs(frmFileList& list);
  void exportEnded(const ExportOutcome& outcome);
  void checkLibrary();
  // Runs action on the song list once its scan is done: at once, or when
  // the scan that runs ends. waiting is the list an action of its kind
  // waits for already, so that it is not asked twice.
  void afterTheScan(QPointer<frmFileList>& waiting, std::function<void(frmFileList&)> action);
  void onSubWindowActivated(QMdiSubWindow* window);
  void showFrameMenus();
  void showMenus(const QList<QAction*>& menus);
  void reportSettingsFailure(SettingsStore::Failure kind, const std::exception& error);
  template <typename Child, typename... Arguments>
  Child* childWindow(QPointer<Child>& slot, Arguments&&... arguments);
  void connectSongList(frmFileList& list);

  PlatformServices m_services;
  SettingsStore m_settings;
  const ReadAheadOptions m_readAhead;
  std::unique_ptr<FramePlacement> m_placement;
  QMdiArea* m_mdiArea = nullptr;
  QMenu* m_mnuFile = nullptr;
  QAction* m_mnuExit = nullptr;
  QAction* m_mnuHelp = nullptr;
  WindowMenu* m_mnuWindow = nullptr;
  QToolBar* m_picture1 = nullptr;
  QToolBar* m_theToolbar = nullptr;
  QLineEdit* m_txtFilter = nullptr;
  ScanStatusBar* m_scanStatus = nullptr;
  QPointer<frmFileList> m_fileList;
  QPointer<frmTxtViewer> m_txtViewer;
  QPointer<frmResponse> m_response;
  QPointer<frmLibraryCheck> m_libraryCheck;
  QPointer<frmBPMCalc> m_bpmCalc;
  QPointer<frmFileList> m_exportWaitsFor;  // the list whose scan an export waits for
  BackgroundTask<ExportOutcome> m_export;
  QString m_exportPath;
  int m_exportSongs = 0;
  QPointer<frmFileList> m_checkWaitsFor;  // the list whose scan a library check waits for
  bool m_exiting = false;
};

}  // namespace melvo
