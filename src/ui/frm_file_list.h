#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "library/folder_scan.h"
#include "shell/mdi_child.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QTreeView;

namespace melvo {

class SongListModel;

// The song list window: the folder field, Browse, and the list of every
// song file below the folder, sortable by column, with a check box per row.
class frmFileList : public MdiChild {
  Q_OBJECT

 public:
  explicit frmFileList(frmMain& frame);
  void load();

  QList<QAction*> childMenus() const override;

  SongListModel& model() const { return *m_model; }
  // Puts a folder (bytes) into the folder field, which empties the list and
  // scans the folder.
  void setSongFolder(const std::string& folder);
  const std::string& songFolder() const { return m_folder; }
  bool isScanning() const { return m_scanRunning || m_scanQueued; }
  const std::vector<SkippedItem>& skippedItems() const { return m_skipped; }

  void browse();
  void validateTags();
  void openSelectedSong();

 signals:
  // A scan has walked its whole folder (or failed); not sent for a scan that
  // was stopped because the window closed or the program exits.
  void scanFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void createMenus();
  void onFolderChanged();
  void runScans();
  void scanOnce(const std::string& folder, unsigned generation, const QPointer<frmFileList>& self);
  void reportScanStatus(bool running);
  void precomputeSortKeys();

  QLineEdit* m_txtSongFolder = nullptr;
  QPushButton* m_btnBrowse = nullptr;
  QTreeView* m_fileList1 = nullptr;
  SongListModel* m_model = nullptr;
  QMenu* m_mnuFile = nullptr;
  QMenu* m_mnuEdit = nullptr;
  QMenu* m_mnuTools = nullptr;
  QAction* m_mnuHelp = nullptr;
  QTimer* m_sortKeyWork = nullptr;

  std::string m_folder;
  std::vector<SkippedItem> m_skipped;
  unsigned m_scanGeneration = 0;
  bool m_scanRunning = false;
  bool m_scanQueued = false;
  bool m_validating = false;
  bool m_closing = false;
};

}  // namespace melvo
