#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/song_list/export_song_list.h"
#include "app/window_system/mdi_child.h"
#include "core/check/library_check.h"
#include "core/library/folder_scan.h"

class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QMouseEvent;
class QMenu;
class QPushButton;
class QTimer;
class QTreeView;

namespace melvo {

class EmptyLibraryHint;
class SongListColumns;
class SongListModel;
class SongListWork;
class ValidationWork;
class SongRefresh;
class ValidationReport;

// What the status bar tells of the song list.
struct SongListStatus {
  int shown = 0;          // the rows the filter lets through
  int songs = 0;          // every row
  int checked = 0;        // the checked rows among the shown ones
  bool filtered = false;  // a filter is set
  bool scanning = false;
  std::vector<SkippedItem> skipped;
  bool scanStopped = false;  // the user stopped the last scan
  bool checking = false;     // the list is complete as the song index kept it; the scan checks it
  int validated = 0;         // songs validated so far
  int toValidate = 0;        // songs a running validation validates; 0 when none runs
};

// The song list window: the folder field, Browse, and the list of every
// song file below the folder, sortable by column, with a check box per row.
class frmFileList : public MdiChild {
  Q_OBJECT

 public:
  // openReport gives the report window that Validate # Tags writes to.
  using ReportOpener = std::function<std::unique_ptr<ValidationReport>()>;
  frmFileList(ChildHost& host, ReportOpener openReport);
  ~frmFileList() override;
  void load();

  QList<QAction*> childMenus() const override;

  SongListModel& model() const { return *m_model; }
  SongListColumns& columns() const { return *m_columns; }
  // Puts a folder (bytes) into the folder field, which empties the list and
  // scans the folder.
  void setSongFolder(const std::string& folder);
  // From the request until the last row is in the list.
  bool isScanning() const;
  // From the request until the last block is in the report.
  bool isValidating() const;
  // Stops the scan or validation that runs, keeping what it listed or
  // reported so far (Esc).
  void stopWork();
  // Nothing more of the running work reaches a window (the program exits).
  void cancelWork();
  const std::vector<SkippedItem>& skippedItems() const;
  SongListStatus status() const;

  // Shows only the rows in which every word of text occurs.
  // Returns why the query matches nothing, when it is unsound.
  std::optional<QString> setFilter(const QString& text);
  // The rows of a song file just saved show its tags as they are now.
  void refreshSong(const std::string& path);

  void browse();
  // Lists a folder (bytes) as Browse does: with a trailing separator, and
  // remembered as the last song folder.
  void chooseFolder(std::string folder);
  void validateTags();
  void openSelectedSong();
  // Goes to the list and selects its first shown row (Down or Enter in the
  // filter field).
  void selectFirstShownRow();
  // The songs the list shows, in its order, for the library check.
  std::vector<std::string> shownSongs() const;
  // The list as an export writes it.
  ShownSongList shownList() const;

 signals:
  // The list changed: the scan went on or ended, the filter or a check
  // changed.
  void statusChanged(const SongListStatus& status);
  // The user asked the list's work to stop (Esc or Stop).
  void workStopped();
  // Validate # Tags ended or was stopped: what it did, in a line.
  void validationEnded(const QString& summary);
  // A scan has walked its whole folder (or failed); not sent for a scan that
  // was stopped because the window closed or the program exits.
  void scanFinished();
  // The viewer is to open a song: its file name and path (bytes).
  void openSongRequested(const QString& fileName, const std::string& path);
  void helpRequested();
  // Tools > Check Library.
  void checkLibraryRequested();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void createMenus();
  void createContextMenu();
  void connectWork();
  void keepPlaceWhenReplaced();
  void precomputeSortKeys();
  void reportStatus();
  bool handleListKey(const QKeyEvent& key);
  void popUpContextMenu(const QMouseEvent& mouse);
  void popUpRowMenu(const QModelIndex& row, const QPoint& place);
  std::optional<int> selectedRow() const;
  static std::optional<std::string> droppedFolder(const QMimeData& data);

  ReportOpener m_openReport;
  QLineEdit* m_txtSongFolder = nullptr;
  QPushButton* m_btnBrowse = nullptr;
  float m_browseExtraTwips = 0;  // beyond its designed width, for a longer caption
  QTreeView* m_fileList1 = nullptr;
  SongListModel* m_model = nullptr;
  SongListColumns* m_columns = nullptr;
  EmptyLibraryHint* m_emptyHint = nullptr;
  SongListWork* m_work = nullptr;
  ValidationWork* m_validation = nullptr;
  std::unique_ptr<SongRefresh> m_refresh;
  QMenu* m_mnuFile = nullptr;
  QMenu* m_mnuEdit = nullptr;
  QAction* m_mnuOpenSong = nullptr;
  QAction* m_mnuOpenFolder = nullptr;
  QAction* m_mnuCopyPath = nullptr;
  QMenu* m_mnuTools = nullptr;
  QAction* m_mnuHelp = nullptr;
  QTimer* m_sortKeyWork = nullptr;
  std::string m_folder;
  // The current row and the top row while the rows are replaced.
  std::string m_currentPath;
  std::string m_topPath;
};

}  // namespace melvo
