/*
 * Runs SQL on one SQLite handle for the engine interface, handing statements out as command
 * objects. Preparar gives a command that binds, steps and reads rows through sql::Statement, while
 * Executar and the transaction calls pass whole texts to sql::Exec. Commands and engine share the
 * same handle, so a command works inside whatever transaction the engine has open. Transaction
 * state is asked of SQLite each time, not kept here.
 */
#include "engines/motor_sqlcipher.h"

#include "engines/sql_statement.h"

namespace zorv {
namespace {

class TComandoSqlcipher : public TComandoBanco {
  public:
    TComandoSqlcipher(sqlite3* db, const std::string& sql) : db_(db), statement_(db, sql) {}

    void BindNull(int index) override { statement_.BindNull(index); }
    void BindInt(int index, int64_t value) override { statement_.BindInt(index, value); }
    void BindDouble(int index, double value) override { statement_.BindDouble(index, value); }
    void BindText(int index, std::string_view value) override { statement_.BindText(index, value); }
    int ParameterIndex(const std::string& name) const override {
        return statement_.ParameterIndex(name);
    }
    int ParameterCount() const override { return statement_.ParameterCount(); }
    std::string ParameterName(int index) const override {
        const char* marker = sqlite3_bind_parameter_name(statement_.Handle(), index);
        // Skips the one-character prefix: ":NOME" gives "NOME". A plain "?" has no name in SQLite,
        // which returns null, and becomes "".
        return marker ? std::string(marker + 1) : std::string();
    }

    bool Step() override {
        bool row = statement_.Step();
        // Read when the statement finishes and kept, since the connection's counter moves on with
        // the next write. SQLite leaves that counter alone on a SELECT, so after one this holds
        // the count of an earlier write.
        if (!row) changed_ = sqlite3_changes(db_);
        return row;
    }
    void Reset() override { statement_.Reset(); }
    int64_t RowsChanged() const override { return changed_; }

    int ColumnCount() const override { return statement_.ColumnCount(); }
    std::string ColumnName(int column) const override { return statement_.ColumnName(column); }
    std::string ColumnDeclaredType(int column) const override {
        const char* declared = sqlite3_column_decltype(statement_.Handle(), column);
        return declared ? declared : "";
    }
    FieldValue ColumnValue(int column) const override {
        switch (statement_.ColumnType(column)) {
            case SQLITE_INTEGER:
                return statement_.ColumnInt(column);
            case SQLITE_FLOAT:
                return statement_.ColumnDouble(column);
            case SQLITE_NULL:
                return std::monostate{};
            default:
                // Text and blobs both end here and are returned as a string of bytes.
                return statement_.ColumnText(column);
        }
    }

  private:
    sqlite3* db_;
    sql::Statement statement_;
    int64_t changed_ = 0;
};

}  // namespace

TMotorSqlcipher::~TMotorSqlcipher() {
    // Autocommit is off only while a transaction is open. The rollback comes before the close
    // because sqlite3_close_v2 puts off the real close while statements are still unfinalized.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

std::unique_ptr<TComandoBanco> TMotorSqlcipher::Preparar(const std::string& sql) {
    return std::make_unique<TComandoSqlcipher>(db_, sql);
}

void TMotorSqlcipher::Executar(const std::string& sql) {
    sql::Exec(db_, sql);
}

void TMotorSqlcipher::IniciarTransacao(bool imediata) {
    // IMMEDIATE takes the write lock at once; a plain BEGIN waits for the first write to ask for
    // it.
    sql::Exec(db_, imediata ? "BEGIN IMMEDIATE" : "BEGIN");
}

void TMotorSqlcipher::Confirmar() {
    sql::Exec(db_, "COMMIT");
}

void TMotorSqlcipher::Desfazer() {
    sql::Exec(db_, "ROLLBACK");
}

bool TMotorSqlcipher::EmTransacao() const {
    // Also notices a transaction that SQLite rolled back by itself after an error.
    return !sqlite3_get_autocommit(db_);
}

std::vector<FieldDef> TMotorSqlcipher::Colunas(const std::string& tabela) {
    std::vector<FieldDef> defs;
    sql::Statement info(db_, "PRAGMA table_info(" + sql::QuoteName(tabela) + ")");
    while (info.Step()) defs.push_back(MakeFieldDef(info.ColumnText(1), info.ColumnText(2)));
    return defs;
}

std::string TMotorSqlcipher::Nome(std::string_view nome) const {
    return sql::QuoteName(nome);
}

int64_t TMotorSqlcipher::UltimoIdInserido() const {
    return sqlite3_last_insert_rowid(db_);
}

}  // namespace zorv
