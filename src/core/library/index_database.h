#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/runtime_error.h"
#include "core/files/text_stream.h"

// The song index's means of talking to SQLite: errors that name the index,
// prepared statements and transactions that clean up after themselves.
namespace melvo::index_db {

// Whether a SQLite result code says the file is damaged, which is mended by
// making the index anew.
bool isDamage(int code);

// A failure of the database, with the system's reason where it gave one.
struct DatabaseError : RuntimeError {
  DatabaseError(int code, const std::string& path, const std::string& what, int systemErrno = 0);
  int code;
};

// Throws a DatabaseError unless code is a success.
void check(sqlite3* db, int code, const std::string& path);
void execute(sqlite3* db, const std::string& path, const char* sql);

// A prepared statement, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& path, const char* sql) : m_db(db), m_path(path) {
    check(db, sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr), path);
  }
  ~Statement() { sqlite3_finalize(m_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value) {
    check(m_db, sqlite3_bind_int64(m_statement, index, value), m_path);
    return *this;
  }
  Statement& bind(int index, std::string_view bytes) {
    check(m_db, sqlite3_bind_blob64(m_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT), m_path);
    return *this;
  }
  Statement& bindText(int index, std::string_view text) {
    check(m_db, sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          m_path);
    return *this;
  }
  Statement& bindNull(int index) {
    check(m_db, sqlite3_bind_null(m_statement, index), m_path);
    return *this;
  }
  // Whether a row came.
  bool step() {
    const int code = sqlite3_step(m_statement);
    check(m_db, code, m_path);
    return code == SQLITE_ROW;
  }
  void run() {
    step();
    reset();
  }
  void reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }
  std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
  bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
  std::string bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
  }

 private:
  sqlite3* m_db;
  const std::string& m_path;
  sqlite3_stmt* m_statement = nullptr;
};

// Makes a database whole with schema (SQL) under a name of its own beside
// path, then puts it at path unless another copy of the program has put one
// there meanwhile. So no one ever opens it empty: SQLite lets connections
// that open an empty file in write-ahead-log mode at once delete each
// other's log.
void placeNewDatabase(const std::string& path, const std::string& schema);

// A stamp takes four columns from first on.
void bindStamp(Statement& statement, int first, const FileStamp& stamp);
FileStamp stampAt(const Statement& statement, int first);

// A transaction that is rolled back unless it is committed.
class Transaction {
 public:
  Transaction(sqlite3* db, const std::string& path, const char* begin) : m_db(db), m_path(path) {
    execute(db, path, begin);
  }
  ~Transaction() {
    if (!m_committed) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    execute(m_db, m_path, "COMMIT");
    m_committed = true;
  }

 private:
  sqlite3* m_db;
  const std::string& m_path;
  bool m_committed = false;
};

}  // namespace melvo::index_db
