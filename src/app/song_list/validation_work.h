#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window_system/background_job.h"
#include "core/library/validate_song_tags.h"

namespace melvo {

class ValidationReport;

// Validate # Tags on a thread of its own: the checked songs' report blocks
// reach the report in batches, in list order.
class ValidationWork : public QObject {
  Q_OBJECT

 public:
  ValidationWork(const ReadAheadOptions& readAhead, QObject* parent);
  ~ValidationWork() override;

  // Validates the songs into report, in the given order; does nothing while
  // a validation runs. The report window's closing stops it.
  void validate(std::vector<std::string> songs, std::unique_ptr<ValidationReport> report);
  // From the request until the last block is in the report.
  bool isValidating() const { return m_validation.isRunning(); }
  int songsValidated() const { return m_validated; }
  int songsToValidate() const { return m_toValidate; }
  // Stops at the user's request; the blocks written so far stay.
  void stop();
  // Nothing more reaches the report (the list closes, or the program exits).
  void cancel();

  // Called on the work's thread for each song, so that a test can act at a
  // known point of the work; empty clears it.
  static void setStepHook(std::function<void()> hook);

 signals:
  // Songs were validated, or the validation began or ended.
  void progress();
  // Songs that could not be validated, one line each.
  void validationFailed(const QStringList& failures);
  // The validation ended or was stopped: what it did, in a line.
  void ended(const QString& summary);

 private:
  void reportBatch(std::vector<SongValidation>& batch);
  void endValidation();

  std::unique_ptr<ValidationReport> m_report;
  QStringList m_failures;
  int m_validated = 0;
  int m_missing = 0;  // validated songs with a missing media file
  int m_toValidate = 0;
  const ReadAheadOptions m_readAhead;
  BackgroundJob<SongValidation, bool> m_validation;
};

}  // namespace melvo
