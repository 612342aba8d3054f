#pragma once

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window_system/background_job.h"
#include "app/window_system/mdi_child.h"
#include "core/check/library_check.h"
#include "core/check/song_fix.h"

class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;
class QTreeView;

namespace melvo {

class FindingsModel;

// A song after its fix, checked again when it was fixed.
struct FixedSong {
  std::size_t song = 0;
  SongFix fix;
  CheckedSong checked;
  bool upgrade = false;  // to format 1.0.0, not a fix
};

// The Library Check window: what is wrong with every song the list shows,
// one finding a row, with a choice of one kind of problem, and the fixes
// that lose nothing.
class frmLibraryCheck : public MdiChild {
  Q_OBJECT

 public:
  explicit frmLibraryCheck(ChildHost& host);
  void load();

  QList<QAction*> childMenus() const override;

  // Checks the songs (paths), in their order, replacing what was found
  // before.
  void check(std::vector<std::string> songs);
  // From the request until the last finding is in the table.
  bool isChecking() const { return m_check.isRunning(); }
  // From the request until the last fixed song is checked again.
  bool isFixing() const { return m_fix.isRunning(); }
  // Stops the check or the fixes that run; what is done stays, and the
  // duplicates among the songs checked are found.
  void stop();

  // Fixes the songs of the selected findings, after asking once and
  // showing each song whose encoding was guessed before it is converted.
  void fixSelected();
  // Upgrades the songs of the selected findings to format 1.0.0, after
  // asking once what will change.
  void upgradeSelected();
  void exportFindings();
  // From the choice of the file until the findings are written (or not).
  bool isExporting() const { return m_export.isRunning(); }

  FindingsModel& findings() const { return *m_model; }
  // The clock of the backups; tests put their own in.
  std::function<std::tm()> localTime;

 signals:
  // The viewer is to open a song: its file name and path (bytes).
  void openSongRequested(const QString& fileName, const std::string& path);
  // A song was fixed: the song list shows it anew.
  void songFixed(const std::string& path);
  // Check Again: the songs the list shows now are to be checked.
  void checkAgainRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void exportEnded(const QString& failure);
  void createControls();
  void createMenus();
  void listChecked(std::vector<CheckedSong>& batch);
  void endCheck(Duplicates& duplicates);
  void confirmFixes(std::vector<SongToFix> songs);
  void fix(std::vector<SongToFix> songs);
  void showFixed(std::vector<FixedSong>& batch);
  std::vector<SongToFix> selectedFixes() const;
  std::vector<SongToFix> selectedUpgrades() const;
  void showKinds();
  void showStatus();
  void openCurrentSong();

  QComboBox* m_cboProblemKind = nullptr;
  QTreeView* m_lvwFindings = nullptr;
  QLabel* m_lblCheckStatus = nullptr;
  QProgressBar* m_prgWork = nullptr;
  QToolButton* m_btnStop = nullptr;
  FindingsModel* m_model = nullptr;
  QMenu* m_mnuFile = nullptr;
  QMenu* m_mnuFindings = nullptr;

  std::size_t m_toCheck = 0;
  std::vector<FileStamp> m_stamps;  // of each song, as its check read it
  std::size_t m_checked = 0;
  // Set by Stop: the work ends at its next song and delivers what it has.
  std::shared_ptr<std::atomic<bool>> m_stopRequested = std::make_shared<std::atomic<bool>>(false);
  int m_toFix = 0;
  int m_fixed = 0;
  int m_notFixed = 0;
  QString m_fixOutcome;         // "Fixed N songs; ..." until the next check
  QElapsedTimer m_sinceStatus;  // since the counts were last shown
  BackgroundJob<CheckedSong, Duplicates> m_check;
  // A fix's outcome is the duplicates found anew, as a fix may rename a song.
  BackgroundJob<FixedSong, Duplicates> m_fix;
  // Export Findings' writing; its outcome is why it failed, or "".
  BackgroundTask<QString> m_export;
  QString m_exportPath;
  std::size_t m_exportCount = 0;
};

}  // namespace melvo
