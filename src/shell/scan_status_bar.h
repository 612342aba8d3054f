#pragma once

#include <QObject>
#include <vector>

#include "library/folder_scan.h"

class QLabel;
class QStatusBar;
class QWidget;

namespace melvo {

// The status bar's account of the song list's scan: "Scanning... N songs"
// while it runs, "N songs" after, and a link to the items it skipped, which
// lists each with its reason.
class ScanStatusBar : public QObject {
  Q_OBJECT

 public:
  ScanStatusBar(QStatusBar& bar, QWidget& owner);

  void showStatus(int songs, bool running, const std::vector<SkippedItem>& skipped);

 private:
  void showSkippedItems();

  QWidget& m_owner;
  QLabel* m_statusText = nullptr;
  QLabel* m_skippedLink = nullptr;
  std::vector<SkippedItem> m_skipped;
};

}  // namespace melvo
