#pragma once

#include <QObject>
#include <vector>

#include "app/song_list/frm_file_list.h"

class QLabel;
class QProgressBar;
class QToolButton;
class QStatusBar;
class QWidget;

namespace melvo {

// The status bar's account of the song list: "Scanning... N songs" with a
// busy bar while a scan runs, "N songs" after ("N of M songs" while a
// filter hides some, "· K checked" when rows are checked, "Scan stopped"
// first when the user stopped it), a bar "Validating k of n" while a
// validation runs, a Stop button beside either bar, and a link to the items
// the scan skipped, which lists each with its reason.
class ScanStatusBar : public QObject {
  Q_OBJECT

 public:
  ScanStatusBar(QStatusBar& bar, QWidget& owner);

  void showStatus(const SongListStatus& status);

 signals:
  void stopRequested();

 private:
  void showProgress(const SongListStatus& status);
  void showSkippedItems();

  QStatusBar& m_bar;
  QWidget& m_owner;
  QLabel* m_statusText = nullptr;
  QProgressBar* m_progress = nullptr;
  QToolButton* m_stop = nullptr;
  QLabel* m_skippedLink = nullptr;
  std::vector<SkippedItem> m_skipped;
};

}  // namespace melvo
