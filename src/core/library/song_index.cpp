/*
 * Keeps each scanned library in an SQLite file: its songs with their stamps, encodings and tag
 * values, the folder listings a later scan may reuse, and the items it skipped, each kept in
 * position order per library. Opening refuses symbolic links and databases with another schema,
 * gives an empty file the tables, and switches it to WAL mode. Every public read and write runs
 * through mending: when SQLite reports damage, the file is closed and deleted under a rebuild lock
 * shared with other copies of the program, then opened anew and the work is run once more.
 */
#include "core/library/song_index.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "core/files/path_text.h"
#include "core/library/index_database.h"

namespace melvo {
using index_db::bindStamp;
using index_db::DatabaseError;
using index_db::execute;
using index_db::isDamage;
using index_db::stampAt;
using index_db::Statement;
using index_db::Transaction;

namespace {

constexpr const char* kFileName = "song-index.sqlite3";

// A song's row: where it lies, its stamp and encoding, then one column per
// tag of the song fields.
constexpr const char* kSongColumns = "folder, name, size, modified, inode, changed, encoding";
// Counts the names in kSongColumns; in a read the tag values start at this result column, and in
// the insertion at parameter 3 plus this.
constexpr int kSongStampColumns = 7;

// Appends ", <column><type>" for each song field that has an index column, in kSongFields order.
// The schema passes " BLOB" and the select passes "", so both list the same columns in the same
// order.
std::string tagColumns(const char* type) {
  std::string columns;
  for (const SongFieldInfo& field : kSongFields) {
    if (field.indexColumn) columns += std::string(", ") + field.indexColumn + type;
  }
  return columns;
}

// The files, subfolders and links columns of folders hold names as joined() makes them, and read()
// takes them apart with split().
constexpr const char* kOtherTables = R"(
CREATE TABLE libraries (id INTEGER PRIMARY KEY, root BLOB NOT NULL UNIQUE, scanned INTEGER NOT NULL);
CREATE TABLE folders (library INTEGER NOT NULL, position INTEGER NOT NULL, path BLOB NOT NULL, device INTEGER NOT NULL,
  inode INTEGER NOT NULL, modified INTEGER NOT NULL, changed INTEGER NOT NULL, files BLOB NOT NULL, subfolders BLOB NOT NULL, links BLOB NOT NULL,
  PRIMARY KEY (library, position)) WITHOUT ROWID;
CREATE TABLE skipped (library INTEGER NOT NULL, position INTEGER NOT NULL, path BLOB NOT NULL, number INTEGER NOT NULL,
  description BLOB NOT NULL, PRIMARY KEY (library, position)) WITHOUT ROWID;
CREATE TABLE checks (path BLOB PRIMARY KEY, size INTEGER NOT NULL, modified INTEGER NOT NULL, inode INTEGER NOT NULL,
  changed INTEGER NOT NULL, artist BLOB NOT NULL, title BLOB NOT NULL) WITHOUT ROWID;
CREATE TABLE check_media (path BLOB NOT NULL, position INTEGER NOT NULL, tag BLOB NOT NULL, value BLOB NOT NULL,
  PRIMARY KEY (path, position)) WITHOUT ROWID;
CREATE TABLE check_findings (path BLOB NOT NULL, position INTEGER NOT NULL, kind TEXT NOT NULL, tag BLOB NOT NULL,
  detail BLOB NOT NULL, fixed BLOB NOT NULL, encoding TEXT NOT NULL, guessed INTEGER NOT NULL,
  PRIMARY KEY (path, position)) WITHOUT ROWID;
)";

// The tables of a new index, and its schema version.
std::string schema() {
  // Sets user_version last, so open() can tell a file made by this schema from an empty or foreign
  // one.
  return "CREATE TABLE songs (library INTEGER NOT NULL, position INTEGER NOT NULL, folder BLOB NOT NULL, "
         "name BLOB NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL, inode INTEGER NOT NULL, "
         "changed INTEGER NOT NULL, encoding INTEGER" +
         tagColumns(" BLOB") + ", PRIMARY KEY (library, position)) WITHOUT ROWID;" + kOtherTables +
         "PRAGMA user_version=" + std::to_string(SongIndex::kSchemaVersion) + ";";
}

std::string songInsertion() {
  // The first two marks are the library and position. With, say, 10 tags this gives 2 + 7 + 10 =
  // 19 marks, bound by write() as library, position, folder, name, the stamp from 5, the encoding
  // at 9 and the tags from 10.
  std::string marks = "?, ?";
  for (std::size_t i = 0; i < kSongStampColumns + kListedTagCount; ++i) marks += ", ?";
  return "INSERT INTO songs VALUES (" + marks + ")";
}

// Names, which hold no NUL, each ended by NUL.
std::string joined(const std::vector<std::string>& names) {
  std::string all;
  // For example, {"a", "b"} gives "a\0b\0" and an empty list gives "".
  for (const std::string& name : names) (all += name) += '\0';
  return all;
}

// A name a folder can hold: not empty, no "/", not "." or "..".
bool isEntryName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool isFolderPath(std::string_view path) { return path.starts_with('/'); }

// The names, each ended by NUL; what is not so stored is damage.
std::vector<std::string> split(const std::string& all, const std::string& path) {
  std::vector<std::string> names;
  // "a\0b\0" gives {"a", "b"} and "" gives nothing. A last name with no NUL after it ("a\0b"), or
  // an empty name ("\0"), is not whole.
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\0', start);
    if (end == std::string::npos || !isEntryName(std::string_view(all).substr(start, end - start))) {
      throw DatabaseError(SQLITE_CORRUPT, path, "it holds a folder listing that is not whole");
    }
    names.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Whether a file at path is a symbolic link; the index never goes through one.
bool isSymbolicLink(const std::string& path) {
  struct stat status {};
  // lstat looks at the entry itself, so a link is seen as a link; a missing file gives false.
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The inode and change time of the file at path (not following a link), or 0s.
std::pair<ino_t, std::int64_t> identityAt(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return {};
  // The change time in nanoseconds: 2 s and 5 ns give 2000000005. A failed lstat gives {0, 0}.
  return {status.st_ino, status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec};
}

// While a copy of the program makes a damaged index anew, the others that
// found it damaged wait for it (an advisory lock on a file beside it), so
// that the index is made anew once and no copy deletes what another made.
class RebuildLock {
 public:
  // The lock file sits beside the index and is never deleted. A busy lock is tried again every 10
  // ms until the limit. Any other failure, or running out of time, closes the descriptor and
  // throws SQLITE_BUSY. The lock is released when the descriptor closes in the destructor.
  RebuildLock(const std::string& indexPath, std::chrono::milliseconds limit) {
    const std::string path = indexPath + "-rebuild";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) throw DatabaseError(SQLITE_CANTOPEN, indexPath, "it cannot be made anew", errno);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
        // errno is saved first because close() may overwrite it.
        const int failure = errno;
        ::close(m_fd);
        throw DatabaseError(SQLITE_BUSY, indexPath, "another copy of the program is making it anew", failure);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~RebuildLock() { ::close(m_fd); }
  RebuildLock(const RebuildLock&) = delete;
  RebuildLock& operator=(const RebuildLock&) = delete;

 private:
  int m_fd = -1;
};

}  // namespace

// The index's folder must exist before SQLite can make the file in it.
SongIndex::SongIndex(const std::string& path) : m_path(path) {
  fileSystem().CreateFolders(parentFolderOf(path));
  try {
    openOrMakeAnew();
  } catch (...) {
    // A failed open still leaves a handle to close, and no destructor runs.
    sqlite3_close(m_db);
    throw;
  }
}

// Only damage leads to making the index anew; any other failure propagates as it is.
void SongIndex::openOrMakeAnew() {
  try {
    open();
  } catch (const DatabaseError& failure) {
    if (!isDamage(failure.code)) throw;
    makeAnew();
  }
}

SongIndex::~SongIndex() { sqlite3_close(m_db); }

void SongIndex::open() {
  // A link at the index's place (or its journal's) could lead the index's
  // writes into any file the user may write.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (isSymbolicLink(m_path + suffix)) {
      throw DatabaseError(SQLITE_CANTOPEN, m_path, std::string("\"") + m_path + suffix + "\" is a symbolic link");
    }
  }
  // A missing index is placed whole with the schema, so open() below finds it at kSchemaVersion.
  if (!fileSystem().PathExists(m_path)) index_db::placeNewDatabase(m_path, schema());
  // Taken before SQLite opens the file, so that makeAnew() can tell whether another copy has
  // replaced it since.
  m_opened = identityAt(m_path);
  const int opened =
      sqlite3_open_v2(m_path.c_str(), &m_db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  index_db::check(m_db, opened, m_path);
  sqlite3_busy_timeout(m_db, static_cast<int>(kBusyTimeout.count()));
  // The index is read and written in long runs, not looked up at random: a
  // larger page cache than this costs memory and saves nothing.
  execute(m_db, m_path, "PRAGMA cache_size=-4096");
  if (sqlite3_db_readonly(m_db, "main") == 1) throw DatabaseError(SQLITE_READONLY, m_path, "it is read-only");
  // Another program's database is found foreign before anything of it changes.
  const std::int64_t version = integerOf("PRAGMA user_version");
  // The file is accepted at kSchemaVersion, or at version 0 with no objects at all (a bare file).
  // A version-0 file that holds even one table is foreign and is not changed.
  if (version != kSchemaVersion && (version != 0 || integerOf("SELECT count(*) FROM sqlite_schema") != 0)) {
    throw DatabaseError(SQLITE_NOTADB, m_path, "its schema is another");
  }
  useWriteAheadLog();
  // Reached only for the bare file, once WAL mode is on.
  if (version != kSchemaVersion) create();
}

// Turning a new file to WAL mode needs it alone for a moment, which the
// busy timeout does not wait for: a second copy starting at once waits here.
void SongIndex::useWriteAheadLog() {
  // A busy still left at the deadline reaches check() as the final code and is thrown there.
  const auto deadline = std::chrono::steady_clock::now() + kBusyTimeout;
  int code = SQLITE_BUSY;
  while (code == SQLITE_BUSY && std::chrono::steady_clock::now() < deadline) {
    code = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_BUSY) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  index_db::check(m_db, code, m_path);
}

// Makes the tables in a new, empty file; another copy may have made them
// since this one looked. Any other schema is made anew.
void SongIndex::create() {
  // BEGIN IMMEDIATE takes the write lock before the version is read again, so two copies cannot
  // both make the tables.
  Transaction transaction(m_db, m_path, "BEGIN IMMEDIATE");
  const std::int64_t found = integerOf("PRAGMA user_version");
  if (found == kSchemaVersion) return;
  if (found != 0 || integerOf("SELECT count(*) FROM sqlite_schema") != 0) {
    throw DatabaseError(SQLITE_NOTADB, m_path, "its schema is another");
  }
  execute(m_db, m_path, schema().c_str());
  transaction.commit();
}

std::int64_t SongIndex::integerOf(const char* sql) {
  Statement statement(m_db, m_path, sql);
  statement.step();
  return statement.integer(0);
}

void SongIndex::makeAnew() {
  // m_db is nulled so that no later close touches the freed handle while open() below assigns a
  // new one.
  sqlite3_close(m_db);
  m_db = nullptr;
  const RebuildLock lock(m_path, kLongestRebuildWait);
  // Another copy that found the same damage may have made it anew meanwhile.
  if (identityAt(m_path) == m_opened) {
    for (const char* suffix : {"", "-wal", "-shm"}) fileSystem().DeleteFile(m_path + suffix);
  }
  m_rebuilt = true;
  // A failure here propagates out of makeAnew, and the rebuild lock is released as it unwinds.
  open();
}

void SongIndex::makeAnewAsDamaged() { makeAnew(); }

template <typename Work>
auto SongIndex::mending(Work&& work) {
  // Damage is mended once. If the repeated work fails again, that failure propagates to the
  // caller.
  try {
    return work();
  } catch (const DatabaseError& failure) {
    if (!isDamage(failure.code)) throw;
  }
  makeAnew();
  return work();
}

std::optional<IndexedLibrary> SongIndex::load(const std::string& root) {
  return mending([&] { return read(root); });
}

void SongIndex::store(const std::string& root, const IndexedLibrary& library) {
  mending([&] { write(root, library); });
}

TextEncoding SongIndex::encodingAt(std::int64_t stored) const {
  // Any stored number outside the TextEncoding range counts as damage, not as an encoding.
  if (stored < 0 || stored > static_cast<std::int64_t>(kLastTextEncoding)) {
    throw DatabaseError(SQLITE_CORRUPT, m_path, "it names an unknown encoding");
  }
  return static_cast<TextEncoding>(stored);
}

std::optional<IndexedLibrary> SongIndex::read(const std::string& root) {
  // One read transaction, so the library, songs, folders and skipped rows come from the same state
  // of the file.
  Transaction reading(m_db, m_path, "BEGIN");
  Statement library(m_db, m_path, "SELECT id, scanned FROM libraries WHERE root = ?");
  // A root never stored gives nullopt rather than an empty library.
  if (!library.bind(1, root).step()) return std::nullopt;
  const std::int64_t id = library.integer(0);
  IndexedLibrary found;
  found.scannedNs = library.integer(1);
  Statement songs(
      m_db, m_path,
      (std::string("SELECT ") + kSongColumns + tagColumns("") + " FROM songs WHERE library = ? ORDER BY position")
          .c_str());
  songs.bind(1, id);
  while (songs.step()) {
    auto shared = std::make_shared<IndexedSong>();
    IndexedSong& song = *shared;
    found.songs.push_back(std::move(shared));
    // Result columns: 0 folder, 1 name, 2 to 5 the stamp, 6 the encoding (null leaves it unset),
    // and from 7 the tags.
    song.folder = songs.bytes(0);
    song.name = songs.bytes(1);
    if (!isFolderPath(song.folder) || !isEntryName(song.name)) {
      throw DatabaseError(SQLITE_CORRUPT, m_path, "it holds a song that lies nowhere");
    }
    song.song.stamp = stampAt(songs, 2);
    if (!songs.isNull(6)) song.song.encoding = encodingAt(songs.integer(6));
    for (std::size_t i = 0; i < kListedTagCount; ++i) {
      song.song.values[i] = songs.bytes(kSongStampColumns + static_cast<int>(i));
    }
  }
  Statement folders(
      m_db, m_path,
      "SELECT path, device, inode, modified, changed, files, subfolders, links FROM folders WHERE library = ? "
      "ORDER BY position");
  folders.bind(1, id);
  while (folders.step()) {
    // The fields are given in SeenFolder's order: path, device, inode, modifiedNs, changedNs,
    // files, subFolders, links.
    found.folders.push_back({folders.bytes(0), static_cast<dev_t>(folders.integer(1)),
                             static_cast<ino_t>(folders.integer(2)), folders.integer(3), folders.integer(4),
                             split(folders.bytes(5), m_path), split(folders.bytes(6), m_path),
                             split(folders.bytes(7), m_path)});
    if (!isFolderPath(found.folders.back().path))
      throw DatabaseError(SQLITE_CORRUPT, m_path, "it holds a folder that lies nowhere");
  }
  Statement skipped(m_db, m_path, "SELECT path, number, description FROM skipped WHERE library = ? ORDER BY position");
  skipped.bind(1, id);
  while (skipped.step()) {
    found.skipped.push_back({skipped.bytes(0), static_cast<int>(skipped.integer(1)), skipped.bytes(2)});
  }
  reading.commit();
  return found;
}

void SongIndex::write(const std::string& root, const IndexedLibrary& library) {
  Transaction writing(m_db, m_path, "BEGIN IMMEDIATE");
  // For a known root the subselect keeps its id. For a new one it yields NULL, and the INTEGER
  // PRIMARY KEY gives a fresh id.
  Statement(m_db, m_path,
            "INSERT OR REPLACE INTO libraries (id, root, scanned) VALUES "
            "((SELECT id FROM libraries WHERE root = ?1), ?1, ?2)")
      .bind(1, root)
      .bind(2, library.scannedNs)
      .run();
  Statement id(m_db, m_path, "SELECT id FROM libraries WHERE root = ?");
  id.bind(1, root).step();
  const std::int64_t libraryId = id.integer(0);
  // The library's old rows are deleted and the new ones inserted inside the same transaction, so a
  // reader sees either the old library or the new one, never a mix.
  for (const char* table : {"DELETE FROM songs WHERE library = ?", "DELETE FROM folders WHERE library = ?",
                            "DELETE FROM skipped WHERE library = ?"}) {
    Statement(m_db, m_path, table).bind(1, libraryId).run();
  }
  Statement song(m_db, m_path, songInsertion().c_str());
  for (std::size_t i = 0; i < library.songs.size(); ++i) {
    const IndexedSong& indexed = *library.songs[i];
    // The position is the index in the vector, so read() returns the rows in the order stored.
    song.bind(1, libraryId).bind(2, static_cast<std::int64_t>(i)).bind(3, indexed.folder).bind(4, indexed.name);
    bindStamp(song, 5, indexed.song.stamp);
    if (indexed.song.encoding) {
      song.bind(9, static_cast<std::int64_t>(*indexed.song.encoding));
    } else {
      song.bindNull(9);
    }
    for (std::size_t v = 0; v < kListedTagCount; ++v) {
      song.bind(3 + kSongStampColumns + static_cast<int>(v), indexed.song.values[v]);
    }
    song.run();
  }
  // Ten values, in the folders table's column order.
  Statement folder(m_db, m_path, "INSERT INTO folders VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (std::size_t i = 0; i < library.folders.size(); ++i) {
    const SeenFolder& seen = library.folders[i];
    folder.bind(1, libraryId).bind(2, static_cast<std::int64_t>(i)).bind(3, seen.path);
    folder.bind(4, static_cast<std::int64_t>(seen.device)).bind(5, static_cast<std::int64_t>(seen.inode));
    folder.bind(6, seen.modifiedNs).bind(7, seen.changedNs).bind(8, joined(seen.files));
    folder.bind(9, joined(seen.subFolders)).bind(10, joined(seen.links));
    folder.run();
  }
  Statement skip(m_db, m_path, "INSERT INTO skipped VALUES (?, ?, ?, ?, ?)");
  for (std::size_t i = 0; i < library.skipped.size(); ++i) {
    const SkippedItem& item = library.skipped[i];
    skip.bind(1, libraryId)
        .bind(2, static_cast<std::int64_t>(i))
        .bind(3, item.path)
        .bind(4, item.number)
        .bind(5, item.description);
    skip.run();
  }
  writing.commit();
}

std::unordered_map<std::string, IndexedFindings> SongIndex::findings(const std::vector<std::string>& songPaths) {
  return mending([&] { return readFindings(songPaths); });
}

void SongIndex::storeFindings(const std::vector<std::pair<std::string, IndexedFindings>>& songs) {
  mending([&] { writeFindings(songs); });
}

std::unique_ptr<SongIndex> openSongIndex(const std::string& path, std::string& problem) {
  // With no path there is no index, and problem is left as it was.
  if (path.empty()) return nullptr;
  try {
    return std::make_unique<SongIndex>(path);
  } catch (const RuntimeError& failure) {
    problem = failure.description();
    return nullptr;
  }
}

std::string songIndexPath(const char* xdgCacheHome, const char* home) {
  std::string cache;
  // Only an absolute XDG_CACHE_HOME counts. "/x" gives "/x/melvo-studio/song-index.sqlite3". A
  // relative one falls back to HOME, so "/h" gives "/h/.cache/melvo-studio/song-index.sqlite3".
  // With neither the result is empty, which openSongIndex takes as no index.
  if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/') {
    cache = xdgCacheHome;
  } else if (home != nullptr && home[0] == '/') {
    cache = joinPath(home, ".cache");
  } else {
    return {};
  }
  return joinPath(joinPath(cache, "melvo-studio"), kFileName);
}

std::string songIndexPath() { return songIndexPath(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); }

}  // namespace melvo
