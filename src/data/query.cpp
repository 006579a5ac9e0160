/*
 * Runs one SQL text on SQLite and, for a query, holds the complete result in memory as a read-only
 * dataset. SetSQL and ParamByName prepare the text and its values; Open and ExecSQL both go
 * through Run, the first keeping the rows and the second only the count of changed rows. After
 * Open the statement is gone, and navigation just moves current_ over rows_ and sets the bof_,
 * eof_ and empty_ flags.
 */
#include "data/query.h"

#include "data/database.h"
#include "data/sql_statement.h"

namespace zorv {
namespace {

const FieldValue kNoValue{};

}  // namespace

// The database keeps a pointer to this query until the destructor takes it back, so it must
// outlive the query.
TQuery::TQuery(TDatabase& database, std::string name)
    : TDataSet(std::move(name)), database_(database) {
    database_.RegisterDataSet(this);
}

TQuery::~TQuery() {
    Close();
    database_.UnregisterDataSet(this);
}

// The parameters go with the old text, so references obtained from ParamByName before this call
// are no longer valid.
void TQuery::SetSQL(const std::string& text) {
    Close();
    sql_ = text;
    params_.clear();
}

// Creates the parameter on first use, so a misspelled name goes unnoticed here; Run then raises
// for the marker left without an entry.
TParam& TQuery::ParamByName(const std::string& name) {
    return params_[name];
}

void TQuery::Run(bool keepRows) {
    sql::Statement statement(database_.Handle(), sql_);
    for (int i = 1; i <= statement.ParameterCount(); ++i) {
        const char* marker = sqlite3_bind_parameter_name(statement.Handle(), i);
        // SQLite returns the name with its prefix: ":NOME" is looked up as "NOME", and a bare "?"
        // under the empty name.
        std::string name = marker ? std::string(marker + 1) : "";
        auto it = params_.find(name);
        if (it == params_.end())
            throw EDatabaseError(name_ + ": parâmetro '" + name + "' sem valor");
        const FieldValue& value = it->second.Value();
        if (auto* text = std::get_if<std::string>(&value))
            statement.BindText(i, *text);
        else if (auto* whole = std::get_if<int64_t>(&value))
            statement.BindInt(i, *whole);
        else if (auto* real = std::get_if<double>(&value))
            statement.BindDouble(i, *real);
        else
            statement.BindNull(i);
    }
    if (!keepRows) {
        while (statement.Step()) {
        }
        // SQLite counts the rows of the latest INSERT, UPDATE or DELETE, so the number has a
        // meaning only after one of these.
        rowsAffected_ = sqlite3_changes(database_.Handle());
        return;
    }
    std::vector<FieldDef> defs;
    int columns = statement.ColumnCount();
    for (int c = 0; c < columns; ++c) {
        const char* declared = sqlite3_column_decltype(statement.Handle(), c);
        defs.push_back(MakeFieldDef(statement.ColumnName(c), declared ? declared : ""));
    }
    // An expression such as COUNT(*) has no declared type; its field takes the type of its first
    // value that is not NULL. That is why the definitions are set after the rows are read.
    std::vector<bool> typed(columns, false);
    for (int c = 0; c < columns; ++c)
        typed[c] = sqlite3_column_decltype(statement.Handle(), c) != nullptr;
    rows_.clear();
    while (statement.Step()) {
        std::vector<FieldValue>& row = rows_.emplace_back(columns);
        for (int c = 0; c < columns; ++c) {
            switch (statement.ColumnType(c)) {
                case SQLITE_INTEGER:
                    row[c] = statement.ColumnInt(c);
                    if (!typed[c]) defs[c].type = FieldType::Integer, typed[c] = true;
                    break;
                case SQLITE_FLOAT:
                    row[c] = statement.ColumnDouble(c);
                    if (!typed[c]) defs[c].type = FieldType::Float, typed[c] = true;
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    row[c] = statement.ColumnText(c);
                    typed[c] = true;
            }
        }
    }
    SetFieldDefs(std::move(defs));
}

// The state changes only after Run returns, so a statement that fails leaves the query inactive.
void TQuery::Open() {
    if (Active()) return;
    Run(true);
    state_ = TDataSetState::dsBrowse;
    current_ = 0;
    empty_ = rows_.empty();
    bof_ = true;
    eof_ = empty_;
}

void TQuery::Close() {
    if (!Active()) return;
    state_ = TDataSetState::dsInactive;
    rows_.clear();
    current_ = 0;
    eof_ = bof_ = empty_ = true;
    ClearFieldDefs();
}

void TQuery::ExecSQL() {
    Close();
    Run(false);
}

void TQuery::First() {
    CheckActive();
    current_ = 0;
    bof_ = true;
    eof_ = empty_;
}

void TQuery::Last() {
    CheckActive();
    current_ = empty_ ? 0 : static_cast<int>(rows_.size()) - 1;
    eof_ = true;
    bof_ = empty_;
}

// Moving past the end keeps the cursor on the last row: with 3 rows, the third Next after Open
// leaves current_ at 2 and sets eof_.
void TQuery::Next() {
    CheckActive();
    if (empty_ || eof_) return;
    if (current_ + 1 < static_cast<int>(rows_.size())) {
        ++current_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void TQuery::Prior() {
    CheckActive();
    if (empty_ || bof_) return;
    if (current_ > 0) {
        --current_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

int TQuery::RecordCount() {
    CheckActive();
    return static_cast<int>(rows_.size());
}

// An empty result answers with a shared empty value instead of raising, so fields can be read
// without a row.
const FieldValue& TQuery::ValueAt(int index) const {
    if (empty_) return kNoValue;
    return rows_.at(current_).at(index);
}

void TQuery::StoreValue(int, FieldValue) {
    throw EDatabaseError(name_ + ": o resultado da consulta é somente leitura");
}

}  // namespace zorv
