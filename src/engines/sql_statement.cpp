/*
 * Wraps SQLite's C calls so that failures become EDatabaseError and prepared statements are
 * finalized by their owner. A Statement is prepared on construction, then bound, stepped until
 * Step returns false, and Reset before being bound again. Column values belong to the current row,
 * so they are read between a Step that returned true and the next one. The connection is borrowed,
 * and must outlive its use here.
 */
#include "engines/sql_statement.h"

#include <utility>

namespace zorv::sql {
namespace {

// The failures a shop can act on in its own words; the engine's text for the others.
std::string Motivo(sqlite3* db, std::string textoDoMotor) {
    // The mask reduces extended codes to their primary one, so every variant of SQLITE_READONLY
    // gets the same message.
    switch (db ? sqlite3_errcode(db) & 0xFF : SQLITE_OK) {
        case SQLITE_FULL:
            return "não há espaço em disco para gravar o banco de dados";
        case SQLITE_READONLY:
            return "o banco de dados não pode ser gravado: o arquivo ou a sua pasta está "
                   "somente para leitura";
        default:
            return textoDoMotor;
    }
}

}  // namespace

void Fail(sqlite3* db, const std::string& what) {
    // With no connection there is no engine message to ask for, so a fixed reason is used.
    std::string reason = db ? Motivo(db, sqlite3_errmsg(db)) : "sem conexão";
    throw EDatabaseError(what.empty() ? reason : what + ": " + reason);
}

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The reason is copied into a string before sqlite3_free releases the engine's buffer.
        std::string reason = Motivo(db, error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw EDatabaseError(reason);
    }
}

std::string QuoteName(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // Doubling an inner quote keeps it part of the name: a"b becomes "a""b".
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        // A constructor that throws never reaches the destructor; nothing leaks, since a failed
        // prepare leaves no statement to finalize.
        stmt_ = nullptr;
        Fail(db, "");
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this check, self-assignment would finalize the statement and then keep using it.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "");
}

void Statement::BindInt(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "");
}

void Statement::BindDouble(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) Fail(db_, "");
}

void Statement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away right after
    // the call.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(db_, "");
}

int Statement::ParameterIndex(const std::string& name) const {
    // The name includes its prefix, as in ":NOME"; 0 means there is no such parameter, as indexes
    // start at 1.
    return sqlite3_bind_parameter_index(stmt_, name.c_str());
}

int Statement::ParameterCount() const {
    return sqlite3_bind_parameter_count(stmt_);
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Copied before the reset, because the message belongs to the connection and later calls may
    // replace it.
    std::string reason = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw EDatabaseError(reason);
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values; clearing them makes a parameter not bound again NULL
    // instead of its old value.
    sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string Statement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

int Statement::ColumnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

int64_t Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::ColumnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    // Asked after the text, since fetching it may convert the value and change its length. Using
    // the length keeps zero bytes inside the text.
    int bytes = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
}

}  // namespace zorv::sql

namespace zorv::sql {

sqlite3* OpenKeyed(const std::string& fileName, const std::string& password, bool create) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(fileName.c_str(), &db, flags, nullptr);
    // SQLite usually returns a handle even when opening fails, so it gets an owner before the
    // first check that can throw. Release hands it to the caller on success.
    Connection owner(db);
    if (rc != SQLITE_OK) Fail(db, "Não foi possível abrir \"" + fileName + "\"");
    // The key must be set before anything reads the file. An empty password skips it, and a wrong
    // one is not noticed here: SQLCipher fails only at the first read.
    if (!password.empty() &&
        sqlite3_key(db, password.data(), static_cast<int>(password.size())) != SQLITE_OK)
        Fail(db, "Não foi possível aplicar a senha a \"" + fileName + "\"");
    return owner.Release();
}

}  // namespace zorv::sql
