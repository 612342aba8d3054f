#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/library/folder_scan.h"
#include "core/library/scan_cache.h"

struct sqlite3;

namespace melvo {

// What the last complete scan of a song folder found.
struct IndexedLibrary {
  std::int64_t scannedNs = 0;     // when that scan began (wall clock)
  std::vector<SharedSong> songs;  // in the scan's order
  std::vector<SeenFolder> folders;
  std::vector<SkippedItem> skipped;
};

// What the library check found in a song, kept while the song's stamp is
// the same: the values of its media tags (their files are looked up anew
// every time), the song's name and its other findings.
struct IndexedFinding {
  std::string kind;  // the kind's id: "bpm-invalid", ...
  std::string tag;
  std::string detail;
  std::string fixedValue;
  std::string encoding;  // its name: "Windows-1252", ...
  bool guessed = false;
};
struct IndexedFindings {
  FileStamp stamp;
  std::string artist;
  std::string title;
  std::vector<std::pair<std::string, std::string>> media;  // tag and value
  std::vector<IndexedFinding> findings;
};

// The song index: the songs the last scans of song folders found, so that
// the list shows at once and a later scan reads only what changed. A SQLite
// database in WAL mode with a busy timeout, so that a second running copy of
// the program neither blocks nor damages it; its schema has a version.
// Nothing of a user's songs depends on it: it can always be deleted.
class SongIndex {
 public:
  // How long a copy waits for another that writes.
  static constexpr std::chrono::milliseconds kBusyTimeout{2000};
  // How long a copy that found the index damaged waits for another that
  // makes it anew.
  static constexpr std::chrono::milliseconds kLongestRebuildWait{10000};
  // 5: the kept checks hold the findings of the song body.
  static constexpr int kSchemaVersion = 5;

  // Opens the index at path, creating it and its folder when missing. A
  // file that is no index of this schema (empty, damaged, written by a newer
  // program) is made anew, and rebuilt() says so; a copy of the program that
  // finds another making it anew waits for that. Fails with a RuntimeError
  // naming the file when the index cannot be used: read-only, locked for
  // longer than the busy timeout, on a full disk, or a symbolic link, which
  // is never followed.
  explicit SongIndex(const std::string& path);
  ~SongIndex();
  SongIndex(const SongIndex&) = delete;
  SongIndex& operator=(const SongIndex&) = delete;

  bool rebuilt() const { return m_rebuilt; }
  // Makes the index anew: what it holds was found damaged.
  void makeAnewAsDamaged();

  // What the index keeps of the song folder root, or nothing.
  std::optional<IndexedLibrary> load(const std::string& root);
  // Replaces what it keeps of root, in one transaction: on any failure the
  // old stays.
  void store(const std::string& root, const IndexedLibrary& library);

  // What the library check last found in those of the songs it kept, by
  // path.
  std::unordered_map<std::string, IndexedFindings> findings(const std::vector<std::string>& songPaths);
  // Keeps each song's findings, in place of what it kept of the song.
  void storeFindings(const std::vector<std::pair<std::string, IndexedFindings>>& songs);

 private:
  void openOrMakeAnew();
  void open();
  void useWriteAheadLog();
  void create();
  std::int64_t integerOf(const char* sql);
  void makeAnew();
  // Runs work; when it finds the index damaged, makes it anew and runs it
  // once more.
  template <typename Work>
  auto mending(Work&& work);
  std::optional<IndexedLibrary> read(const std::string& root);
  void write(const std::string& root, const IndexedLibrary& library);
  std::unordered_map<std::string, IndexedFindings> readFindings(const std::vector<std::string>& songPaths);
  void writeFindings(const std::vector<std::pair<std::string, IndexedFindings>>& songs);
  TextEncoding encodingAt(std::int64_t stored) const;

  std::string m_path;
  sqlite3* m_db = nullptr;
  // The file opened: its inode and change time (a new file may get the
  // inode of the one it replaces), to tell whether another copy made it
  // anew since.
  std::pair<ino_t, std::int64_t> m_opened;
  bool m_rebuilt = false;
};

// The song index at path, or null when there is none ("") or it cannot be
// used; problem then says why.
std::unique_ptr<SongIndex> openSongIndex(const std::string& path, std::string& problem);

// Where the song index lives: $XDG_CACHE_HOME/melvo-studio/ when that is an
// absolute path, else ~/.cache/melvo-studio/; "" without either. Both may
// be null.
std::string songIndexPath(const char* xdgCacheHome, const char* home);
// Where this user's song index lives, by the environment.
std::string songIndexPath();

}  // namespace melvo
