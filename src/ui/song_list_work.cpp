/*
 * Runs the song list's folder scan and tag validation as background jobs and feeds their results
 * to the list model and to a report. On the job's thread, HandingOverRows collects scanned rows
 * and passes each one to the job's sink. listBatch then replays the rows batch by batch into the
 * model's row store, and validation results reach reportBatch the same way. Each start copies the
 * folder or song list, the read-ahead options and the step hook into the job, so later changes to
 * them do not reach a job that is already running.
 */
#include "ui/song_list_work.h"

#include <system_error>
#include <utility>

#include "library/validation_report.h"
#include "shell/window_system/error_message.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

// The most a batch holds; the job makes batches smaller when the window
// takes long over them.
constexpr std::size_t kRowsPerBatch = 4096;
constexpr std::size_t kBlocksPerBatch = 1024;

std::function<void()> g_stepHook;

// The scan's rows as they are read, each handed over once it is complete:
// the scan sets a row's sub-items right after adding it, before it yields.
class HandingOverRows : public SongRowStore {
 public:
  explicit HandingOverRows(JobSink<ScannedSong, ScanOutcome>& sink) : m_sink(sink) {}

  // Adding a row completes the previous one, so that one is handed over first. The handle returned
  // is always 0, and every setter ignores it and fills the pending song instead.
  RowHandle addRow(const std::string& text) override {
    handOver();
    m_song.emplace().values[0] = text;
    return 0;
  }
  void setEncoding(RowHandle, TextEncoding encoding) override { m_song->encoding = encoding; }
  void setModified(RowHandle, std::int64_t nanoseconds) override { m_song->modifiedNs = nanoseconds; }
  void setSubItem(RowHandle, int index, const std::string& text) override {
    if (index >= 1 && index < static_cast<int>(m_song->values.size())) m_song->values[index] = text;
  }
  // Called before each new row, at each yield and once after the walk; the reset keeps a row from
  // being handed over twice.
  void handOver() {
    if (m_song) m_sink.add(std::move(*m_song));
    m_song.reset();
  }

 private:

  JobSink<ScannedSong, ScanOutcome>& m_sink;
  std::optional<ScannedSong> m_song;
};

ScanOutcome scanFolder(const std::string& folder, const ReadAheadOptions& readAhead,
                       const std::function<void()>& stepHook, JobSink<ScannedSong, ScanOutcome>& sink) {
  ScanOutcome outcome;
  try {
    HandingOverRows rows(sink);
    // The walk calls this at each yield. The pending row is complete there, so it goes to the
    // window before the hook runs. Returning false once the job is cancelled ends the walk.
    const auto goOn = [&] {
      rows.handOver();
      if (stepHook) stepHook();
      return !sink.cancelled();
    };
    outcome.skipped = BuildFileList(folder, rows, goOn, readAhead).skipped;
    rows.handOver();
  } catch (...) {
    outcome.failure = std::current_exception();
  }
  return outcome;
}

QString causeOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return errorCause(e);
  }
}

}  // namespace

void SongListWork::setStepHook(std::function<void()> hook) { g_stepHook = std::move(hook); }

SongListWork::SongListWork(SongListModel& model, QObject* parent)
    : QObject(parent),
      m_model(model),
      m_scan(kRowsPerBatch, [this](std::vector<ScannedSong>& batch) { listBatch(batch); },
             [this](ScanOutcome& outcome) { endScan(outcome); }),
      m_validation(kBlocksPerBatch, [this](std::vector<SongValidation>& batch) { reportBatch(batch); },
                   [this](bool&) { endValidation(); }) {}

void SongListWork::scan(const std::string& folder) {
  // The running scan is cancelled before the list is emptied, so none of its later batches can
  // reach the new list.
  m_scan.cancel();
  m_folder = folder;
  m_model.clear();
  m_skipped.clear();
  m_scanStopped = false;
  try {
    m_scan.start([folder, readAhead = WorkThreads::readAhead(), hook = g_stepHook](auto& sink) {
      return scanFolder(folder, readAhead, hook, sink);
    });
  } catch (const std::system_error& e) {
    emit scanFailed(fromCore(folder), errorCause(e));
  }
  emit progress();
}

void SongListWork::listBatch(std::vector<ScannedSong>& batch) {
  SongRowStore& store = m_model.rowStore();
  // Each row is replayed into the model's store with the same calls the scan made. flushPending
  // then runs once for the whole batch, not once per row.
  for (ScannedSong& song : batch) {
    const SongRowStore::RowHandle row = store.addRow(song.values[0]);
    if (song.encoding) store.setEncoding(row, *song.encoding);
    store.setModified(row, song.modifiedNs);
    for (int index = 1; index < static_cast<int>(song.values.size()); ++index) {
      store.setSubItem(row, index, song.values[index]);
    }
  }
  m_model.flushPending();
  emit rowsListed();
  emit progress();
}

void SongListWork::endScan(ScanOutcome& outcome) {
  m_skipped = std::move(outcome.skipped);
  // The outcome does not name the folder, so the one kept by scan is used.
  if (outcome.failure) emit scanFailed(fromCore(m_folder), causeOf(outcome.failure));
  emit progress();
  emit finished();
}

void SongListWork::validate(std::vector<std::string> songs, std::unique_ptr<ValidationReport> report) {
  if (isValidating()) return;
  m_report = std::move(report);
  m_report->whenClosed([this] { stopValidation(); });
  m_failures.clear();
  m_validated = 0;
  m_toValidate = static_cast<int>(songs.size());
  try {
    m_validation.start([songs = std::move(songs), readAhead = WorkThreads::readAhead(), hook = g_stepHook](auto& sink) {
      ValidateSongsInOrder(songs, readAhead, [&](SongValidation&& song) {
        if (hook) hook();
        sink.add(std::move(song));
        return !sink.cancelled();
      });
      return true;
    });
  } catch (const std::system_error& e) {
    // No job runs, so the end is reached at once: the report is released and the cause goes out in
    // validationFailed.
    m_failures << errorCause(e);
    endValidation();
    return;
  }
  emit progress();
}

void SongListWork::reportBatch(std::vector<SongValidation>& batch) {
  for (SongValidation& song : batch) {
    // A song that failed adds a line to the failures instead of a block, but it still counts as
    // validated.
    if (song.error) {
      m_failures << fromCore(song.error->description());
    } else {
      m_report->append(song.block);
    }
  }
  m_report->flush();
  m_validated += static_cast<int>(batch.size());
  emit progress();
}

void SongListWork::endValidation() {
  m_report.reset();
  m_toValidate = 0;
  emit progress();
  if (!m_failures.isEmpty()) emit validationFailed(m_failures);
}

void SongListWork::stop() {
  // stop sends progress and finished itself, so listeners see a stopped scan end like a finished
  // one; cancel sends neither signal.
  if (isScanning()) {
    m_scan.cancel();
    m_scanStopped = true;
    emit progress();
    emit finished();
  }
  stopValidation();
}

void SongListWork::stopValidation() {
  if (!isValidating()) return;
  m_validation.cancel();
  m_report.reset();
  m_toValidate = 0;
  emit progress();
}

void SongListWork::cancel() {
  m_scan.cancel();
  m_validation.cancel();
  m_report.reset();
  m_toValidate = 0;
}

}  // namespace melvo
