#pragma once

#include <QObject>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/charsets.h"
#include "library/folder_scan.h"
#include "library/validate_song_tags.h"
#include "shell/window_system/background_job.h"

namespace melvo {

class SongListModel;
class ValidationReport;

// A song as the scan read it, on its way to the list: FileName to Version
// (bytes), the file's encoding and its modification time.
struct ScannedSong {
  std::array<std::string, 2 + kListedTags.size()> values;
  std::optional<TextEncoding> encoding;
  std::int64_t modifiedNs = 0;
};

// How a scan ended: what it skipped, or why it failed.
struct ScanOutcome {
  std::vector<SkippedItem> skipped;
  std::exception_ptr failure;
};

// The song list's long work, each on a thread of its own: the scan of the
// song folder and the validation of the checked songs. Rows and report
// blocks reach the window in batches, in order; a new folder cancels the
// scan that runs, and closing the window cancels everything.
class SongListWork : public QObject {
  Q_OBJECT

 public:
  SongListWork(SongListModel& model, QObject* parent);

  // Empties the list and scans folder.
  void scan(const std::string& folder);
  // From the request until the last row is in the list.
  bool isScanning() const { return m_scan.isRunning(); }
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
  // Songs that could not be validated, one line each.
  void validationFailed(const QStringList& failures);

 private:
  void listBatch(std::vector<ScannedSong>& batch);
  void endScan(ScanOutcome& outcome);
  void reportBatch(std::vector<SongValidation>& batch);
  void endValidation();

  SongListModel& m_model;
  std::string m_folder;
  std::vector<SkippedItem> m_skipped;
  bool m_scanStopped = false;
  BackgroundJob<ScannedSong, ScanOutcome> m_scan;
  std::unique_ptr<ValidationReport> m_report;
  QStringList m_failures;
  int m_validated = 0;
  int m_toValidate = 0;
  BackgroundJob<SongValidation, bool> m_validation;
};

}  // namespace melvo
