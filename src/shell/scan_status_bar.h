#pragma once

#include <QObject>
#include <vector>

#include "ui/frm_file_list.h"

class QLabel;
class QStatusBar;
class QWidget;

namespace melvo {

// The status bar's account of the song list: "Scanning... N songs" while a
// scan runs, "N songs" after ("N of M songs" while a filter hides some,
// "· K checked" when rows are checked), and a link to the items the scan
// skipped, which lists each with its reason.
class ScanStatusBar : public QObject {
  Q_OBJECT

 public:
  ScanStatusBar(QStatusBar& bar, QWidget& owner);

  void showStatus(const SongListStatus& status);

 private:
  void showSkippedItems();

  QWidget& m_owner;
  QLabel* m_statusText = nullptr;
  QLabel* m_skippedLink = nullptr;
  std::vector<SkippedItem> m_skipped;
};

}  // namespace melvo
