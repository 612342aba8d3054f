#pragma once

#include <QObject>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_system/background_job.h"
#include "core/library/indexed_scan.h"
#include "core/library/validate_song_tags.h"

namespace melvo {

class SongListModel;
class ValidationReport;

// A song on its way to the list, and where it goes.
struct ScannedSong {
  IndexedSong song;
  RowSource source = RowSource::Scan;
};

// The song list's long work, each on a thread of its own: the scan of the
// song folder and the validation of the checked songs. Rows and report
// blocks reach the window in batches, in order; a new folder cancels the
// scan that runs, and closing the window cancels everything. A scan lists
// what the song index kept at once and then what changed (see
// RunIndexedScan); a refresh keeps the list until it knows what changed,
// and then replaces it at once, keeping the checks.
class SongListWork : public QObject {
  Q_OBJECT

 public:
  SongListWork(SongListModel& model, QObject* parent);
  ~SongListWork() override;

  // Empties the list and scans folder.
  void scan(const std::string& folder);
  // Scans the folder again, keeping the list until it changes.
  void refresh();
  // Empties the list and scans the folder, reading every song.
  void scanFully();
  // From the request until the last row is in the list.
  bool isScanning() const { return m_scan.isRunning(); }
  // The list is complete as the index kept it, and the scan checks it.
  bool isCheckingForChanges() const { return isScanning() && m_checking; }
  // The user stopped the last scan.
  bool scanStopped() const { return m_scanStopped; }
  const std::vector<SkippedItem>& skippedItems() const { return m_skipped; }

  // Validates the songs into report, in the given order; does nothing while
  // a validation runs. The report window's closing stops it.
  void validate(std::vector<std::string> songs, std::unique_ptr<ValidationReport> report);
  // From the request until the last block is in the report.
  bool isValidating() const { return m_validation.isRunning(); }
  int songsValidated() const { return m_validated; }
  int songsToValidate() const { return m_toValidate; }

  // The rows of the song file at path show the values it has now, also when
  // the scan that runs read it before.
  void updateSong(const std::string& path, const std::array<std::string, kListedTags.size()>& tags,
                  std::optional<TextEncoding> encoding, std::int64_t modifiedNs);

  // Stops what runs at the user's request: a stopped scan keeps the rows
  // listed so far, a stopped validation the blocks written so far.
  void stop();
  void stopValidation();
  // Nothing more reaches the window (it closes, or the program exits).
  void cancel();

  // Called on the work's thread at each of its steps (each yield of a scan,
  // each song of a validation), so that a test can act at a known point of
  // the work; empty clears it.
  static void setStepHook(std::function<void()> hook);

 signals:
  // Rows went into the list, songs were validated, or work began or ended.
  void progress();
  // A batch of rows went into the list.
  void rowsListed();
  // A scan walked its whole folder, failed, or was stopped by the user;
  // not sent for a scan that was cancelled.
  void finished();
  // The song folder could not be scanned; cause names it.
  void scanFailed(const QString& folder, const QString& cause);
  // The song index could not be used, the first time in a run of the program.
  void indexFailed(const QString& cause);
  // Songs that could not be validated, one line each.
  void validationFailed(const QStringList& failures);

 private:
  void start(const std::string& folder, ScanKind kind);
  void listBatch(std::vector<ScannedSong>& batch);
  void endScan(IndexedScanOutcome& outcome);
  void keepInIndex(const std::shared_ptr<ListedLibrary>& listed);
  void tellIndexProblem(const std::string& problem);
  void reportBatch(std::vector<SongValidation>& batch);
  void endValidation();

  SongListModel& m_model;
  std::string m_folder;
  std::vector<SkippedItem> m_skipped;
  bool m_scanStopped = false;
  bool m_checking = false;
  // What the list shows, as the scan that made it found it; null while a
  // scan makes it anew.
  std::shared_ptr<ListedLibrary> m_listed;
  // The rows that replace the list's once the scan ends.
  std::unique_ptr<SongListModel> m_replacement;
  // Songs saved while the scan runs, for the rows that replace the list's.
  std::vector<std::function<void(SongListModel&)>> m_updates;
  BackgroundJob<ScannedSong, IndexedScanOutcome> m_scan;
  // Keeps what a scan found in the song index once the list shows it; its
  // outcome is why it could not, or "".
  BackgroundJob<bool, std::string> m_keeping;
  std::unique_ptr<ValidationReport> m_report;
  QStringList m_failures;
  int m_validated = 0;
  int m_toValidate = 0;
  BackgroundJob<SongValidation, bool> m_validation;
};

}  // namespace melvo
