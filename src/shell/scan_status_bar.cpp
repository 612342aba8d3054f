/*
 * Puts two labels into a status bar: stretching scan-status text on the left and a permanent,
 * initially hidden link on the right. showStatus rewrites both and keeps its own copy of the
 * skipped items, so a later click on the link lists exactly what was last shown.
 */
#include "shell/scan_status_bar.h"

#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>

#include "shell/window_system/error_message.h"

namespace melvo {

// Parented to the bar, so this object is deleted together with the bar; the owner is only the
// parent of the message box.
ScanStatusBar::ScanStatusBar(QStatusBar& bar, QWidget& owner) : QObject(&bar), m_owner(owner) {
  m_statusText = new QLabel(&bar);
  m_statusText->setObjectName(QStringLiteral("scanStatus"));
  m_skippedLink = new QLabel(&bar);
  m_skippedLink->setObjectName(QStringLiteral("skippedLink"));
  m_skippedLink->setTextFormat(Qt::RichText);
  m_skippedLink->setVisible(false);
  connect(m_skippedLink, &QLabel::linkActivated, this, &ScanStatusBar::showSkippedItems);
  bar.addWidget(m_statusText, 1);
  bar.addPermanentWidget(m_skippedLink);
}

void ScanStatusBar::showStatus(const SongListStatus& status) {
  QString count = status.songs == 1 ? tr("1 song") : tr("%1 songs").arg(status.songs);
  // For example, 12 rows shown out of 40 songs with 3 checked reads "12 of 40 songs · 3 checked".
  if (status.filtered) count = tr("%1 of %2").arg(status.shown).arg(count);
  if (status.checked > 0) count += tr(" \u00B7 %1 checked").arg(status.checked);
  m_statusText->setText(status.scanning ? tr("Scanning... %1").arg(count) : count);
  const std::vector<SkippedItem>& skipped = status.skipped;
  m_skipped = skipped;
  m_skippedLink->setVisible(!skipped.empty());
  if (!skipped.empty()) {
    m_skippedLink->setText(tr("<a href=\"skipped\">%1 skipped</a>").arg(skipped.size()));
  }
}

void ScanStatusBar::showSkippedItems() {
  QString details;
  for (const SkippedItem& item : m_skipped) {
    details += fromCore(item.path) + QStringLiteral("\n    ") + fromCore(item.description) + QStringLiteral("\n");
  }
  // The box is window-modal and opened without blocking; it deletes itself when closed.
  auto* box = new QMessageBox(QMessageBox::Information, m_owner.windowTitle(),
                              tr("%1 files or folders could not be read and were skipped.").arg(m_skipped.size()),
                              QMessageBox::Ok, &m_owner);
  box->setObjectName(QStringLiteral("skippedItems"));
  box->setDetailedText(details);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

}  // namespace melvo
