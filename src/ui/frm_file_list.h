#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/folder_scan.h"
#include "shell/window_system/mdi_child.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QTreeView;

namespace melvo {

class SongListModel;
class SongListWork;
class ValidationReport;

// The song list window: the folder field, Browse, and the list of every
// song file below the folder, sortable by column, with a check box per row.
class frmFileList : public MdiChild {
  Q_OBJECT

 public:
  // openReport gives the report window that Validate # Tags writes to.
  using ReportOpener = std::function<std::unique_ptr<ValidationReport>()>;
  frmFileList(ChildHost& host, ReportOpener openReport);
  void load();

  QList<QAction*> childMenus() const override;

  SongListModel& model() const { return *m_model; }
  // Puts a folder (bytes) into the folder field, which empties the list and
  // scans the folder.
  void setSongFolder(const std::string& folder);
  bool isScanning() const;
  const std::vector<SkippedItem>& skippedItems() const;

  void browse();
  void validateTags();
  void openSelectedSong();

 signals:
  // The scan's progress: the songs listed so far, whether it still runs and
  // what it skipped.
  void scanStatusChanged(int songs, bool running, const std::vector<SkippedItem>& skipped);
  // A scan has walked its whole folder (or failed); not sent for a scan that
  // was stopped because the window closed or the program exits.
  void scanFinished();
  // The viewer is to open a song: its file name and path (bytes).
  void openSongRequested(const QString& fileName, const std::string& path);
  void helpRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void createMenus();
  void connectWork();
  void precomputeSortKeys();

  ReportOpener m_openReport;
  QLineEdit* m_txtSongFolder = nullptr;
  QPushButton* m_btnBrowse = nullptr;
  QTreeView* m_fileList1 = nullptr;
  SongListModel* m_model = nullptr;
  SongListWork* m_work = nullptr;
  QMenu* m_mnuFile = nullptr;
  QMenu* m_mnuEdit = nullptr;
  QMenu* m_mnuTools = nullptr;
  QAction* m_mnuHelp = nullptr;
  QTimer* m_sortKeyWork = nullptr;
  bool m_closing = false;
};

}  // namespace melvo
