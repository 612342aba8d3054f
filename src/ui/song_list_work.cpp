#include "ui/song_list_work.h"

#include <QPointer>

#include "library/validation_report.h"
#include "shell/window_system/error_message.h"
#include "shell/window_system/throttled_yield.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

// Rows go into the list every third slice: each insertion lays out all the
// list's rows again, so fewer, larger batches cost less.
constexpr int kScanSlicesPerFlush = 3;
// The report takes each slice's text at once: inserting text costs as much
// per line whatever the batch, and smaller batches keep each pause short.
constexpr int kReportSlicesPerFlush = 1;

ReadAheadOptions g_readAhead;

}  // namespace

void SongListWork::setReadAhead(const ReadAheadOptions& options) { g_readAhead = options; }

SongListWork::SongListWork(SongListModel& model, std::function<bool()> stopped, QObject* parent)
    : QObject(parent), m_model(model), m_stopped(std::move(stopped)) {}

void SongListWork::scan(const std::string& folder) {
  m_folder = folder;
  m_model.clear();
  m_skipped.clear();
  ++m_generation;
  // A scan that is running sees the new generation at its next yield, stops,
  // and its loop starts the scan of the new folder.
  if (isScanning()) return;
  m_queued = true;
  emit progress(true);
  QMetaObject::invokeMethod(this, &SongListWork::runScans, Qt::QueuedConnection);
}

void SongListWork::runScans() {
  m_queued = false;
  if (m_stopped()) return;
  const QPointer<SongListWork> alive(this);
  m_running = true;
  unsigned generation = 0;
  do {
    generation = m_generation;
    scanOnce(m_folder, generation);
    if (!alive) return;  // gone with its window: touch nothing
  } while (generation != m_generation && !m_stopped());
  m_running = false;
  emit progress(false);
  if (!m_stopped()) emit finished();
}

void SongListWork::scanOnce(const std::string& folder, unsigned generation) {
  const QPointer<SongListWork> alive(this);
  const auto current = [&] { return alive && !m_stopped() && generation == m_generation; };
  ThrottledYield slice(kScanSlicesPerFlush, [&] {
    if (!current()) return;
    m_model.flushPending();
    emit rowsListed();
    emit progress(true);
  });
  try {
    const ScanResult result = BuildFileList(
        folder, m_model.rowStore(),
        [&] {
          if (!current()) return false;
          slice();
          return current();
        },
        g_readAhead);
    if (!current()) return;
    m_model.flushPending();
    m_skipped = result.skipped;
  } catch (const std::exception& e) {
    if (!current()) return;
    m_model.flushPending();
    emit scanFailed(fromCore(folder), errorCause(e));
  }
}

void SongListWork::validate(const std::vector<std::string>& songs, ValidationReport& report) {
  if (m_validating) return;
  const QPointer<SongListWork> alive(this);
  m_validating = true;
  QStringList failures;
  ThrottledYield slice(kReportSlicesPerFlush, [&report] { report.flush(); });
  for (const std::string& song : songs) {
    try {
      ValidateSongTags(song, report);
    } catch (const std::exception& e) {
      failures << fromCore(e.what());
    }
    slice();
    if (!alive) return;  // gone with its window: touch nothing
    if (m_stopped()) break;
  }
  m_validating = false;
  if (m_stopped()) return;
  report.flush();
  if (!failures.isEmpty()) emit validationFailed(failures);
}

}  // namespace melvo
