/*
 * Builds the status bar's song-list widgets once and redraws them from each SongListStatus it is
 * handed. showStatus composes the count text, then showProgress sets up the bar and the Stop
 * button. The skipped items are kept so that the link can list them later in a message box. The
 * Stop button only forwards its click as stopRequested.
 */
#include "app/frame/scan_status_bar.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include "app/window_system/error_message.h"

namespace melvo {
namespace {

constexpr int kBusyWidth = 120;
// Pixels added to the width of the longest validation text when sizing the bar.
constexpr int kProgressTextMargins = 40;

}  // namespace

ScanStatusBar::ScanStatusBar(QStatusBar& bar, QWidget& owner) : QObject(&bar), m_bar(bar), m_owner(owner) {
  m_statusText = new QLabel(&bar);
  m_statusText->setObjectName(QStringLiteral("scanStatus"));
  m_progress = new QProgressBar(&bar);
  m_progress->setObjectName(QStringLiteral("workProgress"));
  m_progress->setAccessibleName(tr("Progress"));
  m_progress->setFixedWidth(kBusyWidth);
  m_progress->setVisible(false);
  m_stop = new QToolButton(&bar);
  m_stop->setObjectName(QStringLiteral("btnStop"));
  m_stop->setText(tr("Stop"));
  m_stop->setToolTip(tr("Stop (Esc in the song list)"));
  m_stop->setAccessibleName(tr("Stop"));
  m_stop->setVisible(false);
  connect(m_stop, &QToolButton::clicked, this, &ScanStatusBar::stopRequested);
  m_skippedLink = new QLabel(&bar);
  m_skippedLink->setObjectName(QStringLiteral("skippedLink"));
  m_skippedLink->setTextFormat(Qt::RichText);
  m_skippedLink->setVisible(false);
  connect(m_skippedLink, &QLabel::linkActivated, this, &ScanStatusBar::showSkippedItems);
  // The count text stretches over the free space; the rest are permanent widgets on the right,
  // which a temporary message does not cover.
  bar.addWidget(m_statusText, 1);
  bar.addPermanentWidget(m_progress);
  bar.addPermanentWidget(m_stop);
  bar.addPermanentWidget(m_skippedLink);
}

void ScanStatusBar::showStatus(const SongListStatus& status) {
  QString count = status.songs == 1 ? tr("1 song") : tr("%1 songs").arg(status.songs);
  // Example: with 12 of 40 shown, this reads "12 of 40 songs", and the later steps can make it
  // "Scanning... 12 of 40 songs · 3 checked".
  if (status.filtered) count = tr("%1 of %2").arg(status.shown).arg(count);
  if (status.checked > 0) count += tr(" \u00B7 %1 checked").arg(status.checked);
  // Checking wins over scanning, and scanning wins over a stopped scan, so at most one prefix is
  // added.
  if (status.checking) {
    count = tr("Checking for changes... %1").arg(count);
  } else if (status.scanning) {
    count = tr("Scanning... %1").arg(count);
  } else if (status.scanStopped) {
    count = tr("Scan stopped \u00B7 %1").arg(count);
  }
  // A message (an export's) gives way when the counts change.
  if (count != m_statusText->text() && !m_bar.currentMessage().isEmpty()) m_bar.clearMessage();
  m_statusText->setText(count);
  showProgress(status);
  const std::vector<SkippedItem>& skipped = status.skipped;
  m_skipped = skipped;
  m_skippedLink->setVisible(!skipped.empty());
  if (!skipped.empty()) {
    m_skippedLink->setText(tr("<a href=\"skipped\">%1 skipped</a>").arg(skipped.size()));
  }
}

void ScanStatusBar::showProgress(const SongListStatus& status) {
  const bool validating = status.toValidate > 0;
  m_progress->setVisible(status.scanning || validating);
  m_stop->setVisible(status.scanning || validating);
  // When neither runs, the bar and the button are only hidden; their range and width stay as last
  // set.
  if (validating) {
    // The bar is as wide as its longest text, so that the text never wraps
    // or is cut.
    const QString longest = tr("Validating %1 of %1").arg(status.toValidate);
    // With toValidate 250, the text measured is "Validating 250 of 250", so the width stays put as
    // the count grows.
    m_progress->setFixedWidth(m_progress->fontMetrics().horizontalAdvance(longest) + kProgressTextMargins);
    m_progress->setRange(0, status.toValidate);
    m_progress->setValue(status.validated);
    m_progress->setFormat(tr("Validating %v of %m"));
    m_progress->setTextVisible(true);
  } else if (status.scanning) {
    m_progress->setFixedWidth(kBusyWidth);
    m_progress->setRange(0, 0);  // busy: how many songs there are is not known yet
    m_progress->setTextVisible(false);
  }
}

void ScanStatusBar::showSkippedItems() {
  QString details;
  // Each skipped item becomes its path, with its reason indented on the next line, in the box's
  // details.
  for (const SkippedItem& item : m_skipped) {
    details += fromCore(item.path) + QStringLiteral("\n    ") + fromCore(item.description) + QStringLiteral("\n");
  }
  auto* box = new QMessageBox(QMessageBox::Information, m_owner.windowTitle(),
                              tr("%1 files or folders could not be read and were skipped.").arg(m_skipped.size()),
                              QMessageBox::Ok, &m_owner);
  box->setObjectName(QStringLiteral("skippedItems"));
  box->setDetailedText(details);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Window-modal over the owner and opened without blocking; it deletes itself when closed.
  box->setWindowModality(Qt::WindowModal);
  box->open();
}

}  // namespace melvo
