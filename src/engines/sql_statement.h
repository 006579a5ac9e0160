// A thin owner of SQLCipher handles for the adapter's own use: a prepared statement with
// binding and stepping, and helpers that turn every engine failure into EDatabaseError.
#pragma once

#include "engines/sqlcipher.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "engines/database_error.h"

namespace zorv::sql {

// Raises EDatabaseError with `what` and the connection's last message.
[[noreturn]] void Fail(sqlite3* db, const std::string& what);

// Runs statements that return no rows (";"-separated allowed).
void Exec(sqlite3* db, const std::string& sql);

// Double quotes an identifier for use in a statement.
std::string QuoteName(std::string_view name);

class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return stmt_ != nullptr; }
    sqlite3_stmt* Handle() const { return stmt_; }

    // 1-based parameter positions, as the engine counts them.
    void BindNull(int index);
    void BindInt(int index, int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);
    int ParameterIndex(const std::string& name) const;  // 0 when absent
    int ParameterCount() const;

    // True while a row is available; false when done. Raises on failure.
    bool Step();
    void Reset();  // ready to run again, bindings cleared

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const { return ColumnType(column) == SQLITE_NULL; }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace zorv::sql

namespace zorv::sql {

// An open connection, closed when the owner goes.
class Connection {
  public:
    Connection() = default;
    explicit Connection(sqlite3* db) : db_(db) {}
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }
    void Reset(sqlite3* db) {
        Close();
        db_ = db;
    }
    sqlite3* Release() {
        sqlite3* db = db_;
        db_ = nullptr;
        return db;
    }
    void Close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Opens `fileName` (created when `create`) and applies the password; raises on failure.
sqlite3* OpenKeyed(const std::string& fileName, const std::string& password, bool create);

}  // namespace zorv::sql
