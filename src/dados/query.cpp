/*
 * Runs a statement through the database's engine and, when opened, copies the whole result into
 * memory, so moving the cursor only changes an index and the two end flags. The statement object
 * lives only inside the run, and nothing is fetched later. A caller sets the text first, then the
 * parameter values, then opens or executes.
 */
#include "dados/query.h"

#include "dados/database.h"

namespace zorv {
namespace {

// Outlives every query because ValueAt hands out a reference to it when there is no row.
const FieldValue kNoValue{};

}  // namespace

TQuery::TQuery(TDatabase& database, std::string name)
    : TDataSet(std::move(name)), database_(database) {
    database_.RegisterDataSet(this);
}

TQuery::~TQuery() {
    Close();
    database_.UnregisterDataSet(this);
}

void TQuery::SetSQL(const std::string& text) {
    Close();
    sql_ = text;
    params_.clear();
}

TParam& TQuery::ParamByName(const std::string& name) {
    // Asking for a name creates its entry, so Run then counts it as given even if no setter was
    // called.
    return params_[name];
}

void TQuery::Run(bool keepRows) {
    std::unique_ptr<TComandoBanco> statement = database_.Motor().Preparar(sql_);
    for (int i = 1; i <= statement->ParameterCount(); ++i) {
        std::string name = statement->ParameterName(i);
        auto it = params_.find(name);
        if (it == params_.end())
            throw EDatabaseError(name_ + ": parâmetro '" + name + "' sem valor");
        // Parameter positions start at 1, and a missing value throws here before the statement has
        // taken a step.
        statement->Bind(i, it->second.Value());
    }
    if (!keepRows) {
        while (statement->Step()) {
        }
        rowsAffected_ = static_cast<int>(statement->RowsChanged());
        return;
    }
    rows_.clear();
    bool more = statement->Step();  // the engine names the columns once it has run
    std::vector<FieldDef> defs;
    int columns = statement->ColumnCount();
    std::vector<bool> typed(columns, false);
    for (int c = 0; c < columns; ++c) {
        std::string declared = statement->ColumnDeclaredType(c);
        defs.push_back(MakeFieldDef(statement->ColumnName(c), declared));
        typed[c] = !declared.empty();
    }
    for (; more; more = statement->Step()) {
        std::vector<FieldValue>& row = rows_.emplace_back(columns);
        for (int c = 0; c < columns; ++c) {
            row[c] = statement->ColumnValue(c);
            // A column without a declared type, such as a computed one, takes its type from its
            // first value of a known kind. With null, 3 and 2.5 in successive rows it becomes
            // Integer at the 3 and stays so.
            if (typed[c]) continue;
            if (std::holds_alternative<int64_t>(row[c]))
                defs[c].type = FieldType::Integer, typed[c] = true;
            else if (std::holds_alternative<double>(row[c]))
                defs[c].type = FieldType::Float, typed[c] = true;
            else if (std::holds_alternative<std::string>(row[c]))
                typed[c] = true;
        }
    }
    SetFieldDefs(std::move(defs));
}

void TQuery::Open() {
    if (Active()) return;
    // If the run throws, the state is still inactive, so a later Open tries again.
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

void TQuery::Next() {
    CheckActive();
    if (empty_ || eof_) return;
    if (current_ + 1 < static_cast<int>(rows_.size())) {
        ++current_;
        bof_ = false;
    } else {
        // The cursor stays on the last row and only the flag changes. With two rows, the first
        // Next moves from 0 to 1 and the second sets eof_, so a loop testing Eof still visits row
        // 1.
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

const FieldValue& TQuery::ValueAt(int index) const {
    if (empty_) return kNoValue;
    return rows_.at(current_).at(index);
}

void TQuery::StoreValue(int, FieldValue) {
    throw EDatabaseError(name_ + ": o resultado da consulta é somente leitura");
}

}  // namespace zorv
