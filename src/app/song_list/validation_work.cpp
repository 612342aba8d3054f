/*
 * Runs ValidateSongsInOrder on a background job and writes each song's result into a
 * ValidationReport, one batch at a time. It also counts the songs validated and those with a
 * missing file. The report is held from validate() until the run ends or is stopped, and closing
 * the report stops the run. endValidation emits the summary and any failures, stop emits a
 * "stopped after" message instead, and cancel emits nothing.
 */
#include "app/song_list/validation_work.h"

#include <system_error>
#include <utility>

#include "app/window_system/error_message.h"
#include "core/library/validation_report.h"

namespace melvo {
namespace {

// The most a batch holds; the job makes batches smaller when the report
// takes long over them.
constexpr std::size_t kBlocksPerBatch = 1024;

std::function<void()> g_stepHook;

}  // namespace

void ValidationWork::setStepHook(std::function<void()> hook) { g_stepHook = std::move(hook); }

ValidationWork::ValidationWork(const ReadAheadOptions& readAhead, QObject* parent)
    : QObject(parent),
      m_readAhead(readAhead),
      m_validation(
          kBlocksPerBatch, [this](std::vector<SongValidation>& batch) { reportBatch(batch); },
          [this](bool&) { endValidation(); }) {}

ValidationWork::~ValidationWork() = default;

void ValidationWork::validate(std::vector<std::string> songs, std::unique_ptr<ValidationReport> report) {
  // A request made while a validation runs is ignored, along with its report.
  if (isValidating()) return;
  m_report = std::move(report);
  // Closing the report window stops the run through stop().
  m_report->whenClosed([this] { stop(); });
  m_failures.clear();
  m_validated = 0;
  m_missing = 0;
  m_toValidate = static_cast<int>(songs.size());
  try {
    m_validation.start([songs = std::move(songs), readAhead = m_readAhead, hook = g_stepHook](auto& sink) {
      ValidateSongsInOrder(songs, readAhead, [&](SongValidation&& song) {
        if (hook) hook();
        sink.add(std::move(song));
        return !sink.cancelled();
      });
      return true;
    });
  } catch (const std::system_error& e) {
    // If no thread can be started, the run ends at once with zero songs and this cause listed as
    // its failure.
    m_failures << errorCause(e);
    endValidation();
    return;
  }
  emit progress();
}

void ValidationWork::reportBatch(std::vector<SongValidation>& batch) {
  for (SongValidation& song : batch) {
    // A song with an error adds nothing to the report and is not counted as missing, but it still
    // counts as validated below.
    if (song.error) {
      m_failures << fromCore(song.error->description());
    } else {
      m_report->append(song.block);
      m_missing += song.missingFile ? 1 : 0;
    }
  }
  // The report is flushed once per batch, not once per song.
  m_report->flush();
  m_validated += static_cast<int>(batch.size());
  emit progress();
}

void ValidationWork::endValidation() {
  m_report.reset();
  m_toValidate = 0;
  emit progress();
  // For example, 3 songs validated with 1 missing file gives "3 songs, 1 with a missing file".
  const QString songs = m_validated == 1 ? tr("1 song") : tr("%1 songs").arg(m_validated);
  emit ended(tr("%1, %2 with a missing file").arg(songs).arg(m_missing));
  if (!m_failures.isEmpty()) emit validationFailed(m_failures);
}

void ValidationWork::stop() {
  if (!isValidating()) return;
  m_validation.cancel();
  m_report.reset();
  // The total is saved before it is reset, for the message.
  const int toValidate = m_toValidate;
  m_toValidate = 0;
  emit progress();
  emit ended(tr("Stopped after %1 of %2 songs").arg(m_validated).arg(toValidate));
}

void ValidationWork::cancel() {
  m_validation.cancel();
  m_report.reset();
  m_toValidate = 0;
}

}  // namespace melvo
