/*
 * Turns SQLite result codes into errors that name the index and carry a system error number, binds
 * and reads file stamps as four integer columns, and builds a new index file under a scratch name
 * before putting it in place. execute, the open and Statement's calls go through check, which
 * throws a DatabaseError for any code but OK, ROW or DONE.
 */
#include "core/library/index_database.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace melvo::index_db {
namespace {

int errorNumberFor(int code, int systemErrno) {
  // A system errno, when SQLite reports one, decides the error number over the SQLite code.
  if (systemErrno != 0) return errorFromErrno(systemErrno, "", "").number();
  // The low byte of an extended result code is its primary code, so extended variants map like
  // their primary ones.
  switch (code & 0xFF) {
    case SQLITE_FULL:
      return err::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return err::PermissionDenied;
    case SQLITE_IOERR:
      return err::DeviceIo;
    default:
      return err::PathFileAccess;
  }
}

}  // namespace

bool isDamage(int code) { return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB; }

DatabaseError::DatabaseError(int code, const std::string& path, const std::string& what, int systemErrno)
    : RuntimeError(errorNumberFor(code, systemErrno),
                   "The song index \"" + path + "\" cannot be used: " + what +
                       (systemErrno != 0 ? " (" + std::system_category().message(systemErrno) + ")" : "")),
      code(code) {}

void check(sqlite3* db, int code, const std::string& path) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  // The message carries the extended code after " x", a finer reason than the primary code gives.
  throw DatabaseError(code, path, std::string(sqlite3_errmsg(db)) + " x" + std::to_string(sqlite3_extended_errcode(db)),
                      sqlite3_system_errno(db));
}

void bindStamp(Statement& statement, int first, const FileStamp& stamp) {
  // Columns first to first + 3 hold size, modification time, inode and change time; the unsigned
  // fields go through int64, and stampAt casts them back.
  statement.bind(first, static_cast<std::int64_t>(stamp.size)).bind(first + 1, stamp.modifiedNs);
  statement.bind(first + 2, static_cast<std::int64_t>(stamp.inode)).bind(first + 3, stamp.changedNs);
}

FileStamp stampAt(const Statement& statement, int first) {
  return {static_cast<std::uint64_t>(statement.integer(first)), statement.integer(first + 1),
          static_cast<std::uint64_t>(statement.integer(first + 2)), statement.integer(first + 3)};
}

void placeNewDatabase(const std::string& path, const std::string& schema) {
  static std::atomic<unsigned> made{0};
  // Unique to this process and call, so concurrent placements never share a scratch file; the
  // unlink clears one left by an earlier process with the same id.
  const std::string fresh = path + "-new-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
  ::unlink(fresh.c_str());
  sqlite3* db = nullptr;
  try {
    check(db,
          sqlite3_open_v2(fresh.c_str(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                          nullptr),
          path);
    Transaction transaction(db, path, "BEGIN");
    execute(db, path, schema.c_str());
    transaction.commit();
  } catch (...) {
    sqlite3_close(db);
    ::unlink(fresh.c_str());
    throw;
  }
  sqlite3_close(db);
  // A file system without hard links takes a rename, which is all but as good.
  const bool placed =
      ::link(fresh.c_str(), path.c_str()) == 0 || errno == EEXIST || std::rename(fresh.c_str(), path.c_str()) == 0;
  // Taken before the unlink below can change errno.
  const int failure = errno;
  ::unlink(fresh.c_str());
  if (!placed) throw DatabaseError(SQLITE_CANTOPEN, path, "it cannot be made", failure);
}

void execute(sqlite3* db, const std::string& path, const char* sql) {
  check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), path);
}

}  // namespace melvo::index_db
