#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_system/background_job.h"
#include "core/library/indexed_scan.h"

namespace melvo {

class SongListModel;

// A song on its way to the list, and where it goes.
struct ScannedSong {
  SharedSong song;
  RowSource source = RowSource::Scan;
};

// The song list's scan of the song folder, on a thread of its own. Rows
// reach the list in batches, in order; a new folder cancels the scan that
// runs, and closing the window cancels it. A scan lists
// what the song index kept at once and then what changed (see
// RunIndexedScan); a refresh keeps the list until it knows what changed,
// and then replaces it at once, keeping the checks.
class SongListWork : public QObject {
  Q_OBJECT

 public:
  SongListWork(SongListModel& model, const ReadAheadOptions& readAhead, QObject* parent);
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

  // The rows of the song file at path show the values it has now, also when
  // the scan that runs read it before.
  void updateSong(const std::string& path, const std::array<std::string, kListedTags.size()>& tags,
                  std::optional<TextEncoding> encoding, std::int64_t modifiedNs);

  // Stops the scan at the user's request; the rows listed so far stay.
  void stop();
  // Nothing more reaches the window (it closes, or the program exits).
  void cancel();

  // Called on the work's thread at each yield of a scan, so that a test can
  // act at a known point of the work; empty clears it.
  static void setStepHook(std::function<void()> hook);

 signals:
  // Rows went into the list, or the scan began or ended.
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

 private:
  void start(const std::string& folder, ScanKind kind);
  void listBatch(std::vector<ScannedSong>& batch);
  void endScan(IndexedScanOutcome& outcome);
  void keepInIndex(const std::shared_ptr<ListedLibrary>& listed);
  void tellIndexProblem(const std::string& problem);

  SongListModel& m_model;
  const ReadAheadOptions m_readAhead;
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
  BackgroundTask<std::string> m_keeping;
};

}  // namespace melvo
