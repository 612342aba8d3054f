/*
 * Runs the song list's scan as a background job and feeds its rows into the list model. start()
 * cancels any running scan and resets the scan state; unless the scan is a refresh, it also
 * empties the model, then runs RunIndexedScan on the job. Each batch passes through listBatch:
 * rows marked Replacement go into a separate model, which endScan swaps in with takeRowsOf, and
 * all other rows go into the shown list. Songs saved during a scan are updated at once and
 * replayed after the swap. Once the scan ends, what it listed may be kept in the song index by a
 * second task.
 */
#include "app/song_list/song_list_work.h"

#include <system_error>
#include <utility>

#include "app/song_list/song_list_model.h"
#include "app/window_system/error_message.h"

namespace melvo {
namespace {

// The most a batch holds; the job makes batches smaller when the window
// takes long over them.
constexpr std::size_t kRowsPerBatch = 4096;

// Each scan copies the hook when it starts, so setting it affects only scans started afterwards.
std::function<void()> g_stepHook;
// The song index's faults are told once in a run of the program: a fault
// costs only speed.
bool g_indexProblemTold = false;

QString causeOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return errorCause(e);
  }
}

}  // namespace

void SongListWork::setStepHook(std::function<void()> hook) { g_stepHook = std::move(hook); }

SongListWork::SongListWork(SongListModel& model, const ReadAheadOptions& readAhead, QObject* parent)
    : QObject(parent),
      m_model(model),
      m_readAhead(readAhead),
      m_scan(
          kRowsPerBatch, [this](std::vector<ScannedSong>& batch) { listBatch(batch); },
          [this](IndexedScanOutcome& outcome) { endScan(outcome); }),
      m_keeping([this](std::string& problem) { tellIndexProblem(problem); }) {}

SongListWork::~SongListWork() = default;

void SongListWork::scan(const std::string& folder) { start(folder, ScanKind::Start); }

void SongListWork::refresh() { start(m_folder, ScanKind::Refresh); }

void SongListWork::scanFully() { start(m_folder, ScanKind::Full); }

void SongListWork::start(const std::string& folder, ScanKind kind) {
  m_scan.cancel();
  m_folder = folder;
  m_replacement.reset();
  m_updates.clear();
  m_scanStopped = false;
  // Checking starts on only for a refresh; listBatch turns it on once any row comes from the
  // index.
  m_checking = kind == ScanKind::Refresh;
  IndexedScanRequest request{folder, kind, nullptr, songIndexPath(), m_readAhead};
  // A refresh that is stopped leaves the list as it was.
  if (kind == ScanKind::Refresh) request.listed = m_listed;
  // Only a refresh keeps the current list and what it was listed from; the other kinds start from
  // an empty model.
  if (kind != ScanKind::Refresh) {
    m_listed.reset();
    m_model.clear();
    m_skipped.clear();
  }
  try {
    // The yield callback returns false once the job is cancelled, which is how cancel() stops
    // RunIndexedScan.
    m_scan.start([request = std::move(request), hook = g_stepHook](auto& sink) {
      const auto list = [&](const SharedSong& song, RowSource source) { sink.add({song, source}); };
      return RunIndexedScan(request, list, [&] {
        if (hook) hook();
        return !sink.cancelled();
      });
    });
  } catch (const std::system_error& e) {
    // Without a worker thread, the failure is reported for this folder, and progress is still
    // emitted below.
    emit scanFailed(fromCore(folder), errorCause(e));
  }
  emit progress();
}

void SongListWork::listBatch(std::vector<ScannedSong>& batch) {
  bool listed = false;
  for (ScannedSong& scanned : batch) {
    // The replacement model is made only when the first Replacement row arrives.
    if (scanned.source == RowSource::Replacement && !m_replacement) m_replacement = std::make_unique<SongListModel>();
    SongListModel& model = scanned.source == RowSource::Replacement ? *m_replacement : m_model;
    model.addSong(std::move(scanned.song));
    // Signals are sent only when a row went into the shown list, not for a batch that only fills
    // the replacement.
    listed = listed || &model == &m_model;
    m_checking = m_checking || scanned.source == RowSource::Index;
  }
  // The replacement is flushed batch by batch, like the shown list, so no rows wait in it when it
  // is swapped in.
  if (m_replacement) m_replacement->flushPending();
  if (!listed) return;
  m_model.flushPending();
  emit rowsListed();
  emit progress();
}

void SongListWork::endScan(IndexedScanOutcome& outcome) {
  if (outcome.replaces) {
    // A scan that replaces the list but sent no Replacement rows swaps in an empty model, so the
    // list ends up empty.
    if (!m_replacement) m_replacement = std::make_unique<SongListModel>();
    m_model.takeRowsOf(*m_replacement);
  }
  // Rows the scan read before a song was saved show what it holds now.
  for (const auto& update : m_updates) update(m_model);
  // Cleared after the replay so that a later scan does not apply these updates again.
  m_updates.clear();
  m_replacement.reset();
  m_checking = false;
  m_skipped = std::move(outcome.skipped);
  m_listed = std::move(outcome.listed);
  if (outcome.failure) emit scanFailed(fromCore(m_folder), causeOf(outcome.failure));
  tellIndexProblem(outcome.indexProblem);
  // The listed library is kept in the index only when the outcome asks for it.
  if (outcome.keep) keepInIndex(m_listed);
  emit progress();
  emit finished();
}

void SongListWork::keepInIndex(const std::shared_ptr<ListedLibrary>& listed) {
  try {
    // The task captures the index path, folder and library by value, so it does not read this
    // object's members later.
    m_keeping.start(
        [index = songIndexPath(), folder = m_folder, listed](auto&) { return KeepInIndex(index, folder, *listed); });
  } catch (const std::system_error&) {
    // Without a thread the index is not kept: only the next start's speed is lost.
  }
}

void SongListWork::tellIndexProblem(const std::string& problem) {
  // The flag is shared by every SongListWork, so only the first non-empty problem in a run reaches
  // the user.
  if (problem.empty() || g_indexProblemTold) return;
  g_indexProblemTold = true;
  emit indexFailed(fromCore(problem));
}

void SongListWork::updateSong(const std::string& path, const std::array<std::string, kListedTags.size()>& tags,
                              std::optional<TextEncoding> encoding, std::int64_t modifiedNs) {
  // The update captures its arguments by value, so it can be replayed on the model after the scan
  // ends.
  const auto update = [=](SongListModel& model) { model.updateSong(path, tags, encoding, modifiedNs); };
  update(m_model);
  if (isScanning()) m_updates.push_back(update);
}

void SongListWork::stop() {
  if (isScanning()) {
    // Unlike cancel(), stopping marks the scan as stopped and still emits finished, so the window
    // treats it as ended.
    m_scan.cancel();
    m_replacement.reset();
    m_checking = false;
    m_scanStopped = true;
    emit progress();
    emit finished();
  }
}

void SongListWork::cancel() {
  m_scan.cancel();
  m_keeping.cancel();
  m_replacement.reset();
}

}  // namespace melvo
