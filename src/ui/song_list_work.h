#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "library/folder_scan.h"

namespace melvo {

class SongListModel;
class ValidationReport;

// The song list's long work, run on the one user-interface thread and
// yielding to the event loop as it goes: the scan of the song folder and
// the validation of the checked songs. One scan runs at a time; a folder
// given while one runs supersedes it at its next yield. Both stop when
// their window closes or the program exits (stopped() says when), touching
// nothing after that.
class SongListWork : public QObject {
  Q_OBJECT

 public:
  SongListWork(SongListModel& model, std::function<bool()> stopped, QObject* parent);

  // Empties the list and scans folder, once the current event is handled.
  void scan(const std::string& folder);
  bool isScanning() const { return m_running || m_queued; }
  const std::vector<SkippedItem>& skippedItems() const { return m_skipped; }

  bool isValidating() const { return m_validating; }
  // How far scans read ahead of themselves (tests keep them close).
  static void setReadAhead(const ReadAheadOptions& options);

  // Validates the songs into report, in the given order; does nothing while
  // a validation runs.
  void validate(const std::vector<std::string>& songs, ValidationReport& report);

 signals:
  // Rows went into the list, or a scan began or ended.
  void progress(bool running);
  // A batch of rows went into the list.
  void rowsListed();
  // A scan walked its whole folder, or failed; not sent for a scan that
  // stopped.
  void finished();
  // The song folder could not be scanned; cause names it.
  void scanFailed(const QString& folder, const QString& cause);
  // Songs that could not be validated, one line each.
  void validationFailed(const QStringList& failures);

 private:
  void runScans();
  void scanOnce(const std::string& folder, unsigned generation);

  SongListModel& m_model;
  std::function<bool()> m_stopped;
  std::string m_folder;
  std::vector<SkippedItem> m_skipped;
  unsigned m_generation = 0;
  bool m_running = false;
  bool m_queued = false;
  bool m_validating = false;
};

}  // namespace melvo
