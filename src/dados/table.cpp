/*
 * Walks a table by row id with one row in memory: a move runs a query for a single row relative to
 * the current id, and Fetch copies the result into values_. Prepared statements are kept by key
 * until Close. Typed values go to values_ with a flag in changed_; Post writes the flagged columns
 * and re-reads the row. Moves and searches settle a pending edit first through CheckBrowseMode, so
 * they can raise whatever Post raises.
 */
#include "dados/table.h"

#include "dados/database.h"

namespace zorv {

TTable::TTable(TDatabase& database, std::string tableName)
    : TDataSet(std::move(tableName)), database_(database) {
    database_.RegisterDataSet(this);
}

TTable::~TTable() {
    // Releases the prepared statements while the database is still registered with this table;
    // unregistering then keeps the database from holding a pointer to a destroyed object.
    Close();
    database_.UnregisterDataSet(this);
}

void TTable::Open() {
    if (Active()) return;
    std::vector<FieldDef> defs = database_.Motor().Colunas(name_);
    if (defs.empty()) throw EDatabaseError("Tabela " + name_ + " não encontrada no banco de dados");
    columns_.clear();
    for (const FieldDef& def : defs) {
        if (!columns_.empty()) columns_ += ", ";
        columns_ += Quoted(def.name);
    }
    // `defs` is handed over here, so the sizes below come from defs_.
    SetFieldDefs(std::move(defs));
    values_.assign(defs_.size(), FieldValue{});
    changed_.assign(defs_.size(), false);
    // Set before First, which checks that the table is active; if that first read fails, Close
    // takes everything back.
    state_ = TDataSetState::dsBrowse;
    try {
        First();
    } catch (...) {
        Close();
        throw;
    }
}

// A row still in edit or insert is dropped, not posted. A second call does nothing, so the
// destructor may follow an explicit Close.
void TTable::Close() {
    if (!Active()) return;
    statements_.clear();
    state_ = TDataSetState::dsInactive;
    modified_ = false;
    rowid_ = 0;
    eof_ = bof_ = empty_ = true;
    values_.clear();
    changed_.clear();
    ClearFieldDefs();
}

std::string TTable::Quoted(const std::string& name) {
    return database_.Motor().Nome(name);
}

std::string TTable::SelectSql(const std::string& tail) const {
    return "SELECT rowid, " + columns_ + " FROM " + database_.Motor().Nome(name_) + " " + tail;
}

// The key alone picks the statement, and `sql` is read only the first time a key is seen, so two
// different texts must never share one. The Reset rewinds a statement that an exception left half
// run, before new values are bound.
TComandoBanco& TTable::Cached(const std::string& key, const std::string& sql) {
    auto it = statements_.find(key);
    if (it == statements_.end())
        it = statements_.emplace(key, database_.Motor().Preparar(sql)).first;
    it->second->Reset();
    return *it->second;
}

// When no row comes back, the values, rowid_ and empty_ stay as they were; Next, Prior and the
// searches rely on this to keep the current row.
bool TTable::Fetch(TComandoBanco& statement) {
    bool found = statement.Step();
    if (found) {
        rowid_ = statement.ColumnInt(0);
        // Field i is in result column i + 1, because the row id takes column 0.
        for (size_t i = 0; i < values_.size(); ++i)
            values_[i] = statement.ColumnValue(static_cast<int>(i) + 1);
        empty_ = false;
    }
    statement.Reset();
    return found;
}

void TTable::SetEmpty() {
    rowid_ = 0;
    std::fill(values_.begin(), values_.end(), FieldValue{});
    eof_ = bof_ = empty_ = true;
}

bool TTable::Reload(int64_t rowid) {
    auto& statement = Cached("row", SelectSql("WHERE rowid = ?"));
    statement.BindInt(1, rowid);
    return Fetch(statement);
}

// An insert in which nothing was typed is cancelled, so moving away leaves no blank row. If Post
// raises, the move is abandoned and the row stays in edit.
void TTable::CheckBrowseMode() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TTable::First() {
    CheckBrowseMode();
    if (Fetch(Cached("first", SelectSql("ORDER BY rowid LIMIT 1")))) {
        // eof_ stays false even for a table of one row: it is set only when Next finds nothing
        // more, so a loop until Eof visits that row once.
        bof_ = true;
        eof_ = false;
    } else {
        SetEmpty();
    }
}

void TTable::Last() {
    CheckBrowseMode();
    if (Fetch(Cached("last", SelectSql("ORDER BY rowid DESC LIMIT 1")))) {
        eof_ = true;
        bof_ = false;
    } else {
        SetEmpty();
    }
}

void TTable::Next() {
    CheckBrowseMode();
    if (empty_ || eof_) return;
    // Asking for the nearest greater id steps over gaps left by deletions: with rows 1, 2 and 5,
    // the one after 2 is 5.
    auto& statement = Cached("next", SelectSql("WHERE rowid > ? ORDER BY rowid LIMIT 1"));
    statement.BindInt(1, rowid_);
    if (Fetch(statement))
        bof_ = false;
    else
        eof_ = true;
}

void TTable::Prior() {
    CheckBrowseMode();
    if (empty_ || bof_) return;
    // The descending order matters: from row 5 of 1, 2 and 5 it gives 2, where ascending order
    // would give 1.
    auto& statement = Cached("prior", SelectSql("WHERE rowid < ? ORDER BY rowid DESC LIMIT 1"));
    statement.BindInt(1, rowid_);
    if (Fetch(statement))
        eof_ = false;
    else
        bof_ = true;
}

// Counts in the database at each call and leaves a pending edit alone, so a row still in insert is
// not included.
int TTable::RecordCount() {
    CheckActive();
    auto& statement = Cached("count", "SELECT count(*) FROM " + Quoted(name_));
    statement.Step();
    int count = static_cast<int>(statement.ColumnInt(0));
    statement.Reset();
    return count;
}

void TTable::Refresh() {
    CheckBrowseMode();
    if (empty_) return First();
    if (Reload(rowid_)) return;
    // The row is gone: the next one takes its place, or the prior one at the end.
    auto& next = Cached("next", SelectSql("WHERE rowid > ? ORDER BY rowid LIMIT 1"));
    // Shares its key with Next, so both texts must stay identical. With rows 1, 2 and 5, losing 2
    // leads to 5; losing 5 finds nothing above, and Last gives 2.
    next.BindInt(1, rowid_);
    if (Fetch(next)) return;
    Last();
}

bool TTable::Locate(const std::string& field, const std::string& value) {
    return LocateWhere({{field, value}});
}

bool TTable::Locate(const std::string& field1, const std::string& value1, const std::string& field2,
                    const std::string& value2) {
    return LocateWhere({{field1, value1}, {field2, value2}});
}

bool TTable::LocateWhere(const Condition& condition) {
    CheckBrowseMode();
    std::string key = "locate", where;
    std::vector<const std::pair<std::string, std::string>*> bound;
    std::vector<FieldType> types;
    for (const auto& term : condition) {
        TField& field = FieldByName(term.first);
        std::string column = Quoted(field.FieldName());
        if (!where.empty()) where += " AND ";
        // An empty term has its own SQL and no placeholder, so the key must record it: NOME with a
        // text and UNIDADE empty give "locate|NOME|UNIDADE=empty" and a single bound value.
        if (term.second.empty()) {
            where += "(" + column + " IS NULL OR " + column + " = '')";
            key += "|" + field.FieldName() + "=empty";
        } else {
            where += column + " = ?";
            key += "|" + field.FieldName();
            bound.push_back(&term);
            types.push_back(field.DataType());
        }
    }
    auto& statement = Cached(key, SelectSql("WHERE " + where + " ORDER BY rowid LIMIT 1"));
    for (size_t i = 0; i < bound.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        FieldValue value;
        try {
            // Converted to the field's type so that a numeric column is compared with a number,
            // not with its text.
            value = field_value::FromText(bound[i]->second, types[i]);
        } catch (const std::exception&) {
            return false;  // text that the field's type cannot hold matches no row
        }
        statement.Bind(index, value);
    }
    if (!Fetch(statement)) return false;  // the current row stays where it was
    eof_ = bof_ = false;
    return true;
}

void TTable::Append() {
    CheckBrowseMode();
    // Where Cancel returns to; 0 means that there was no row.
    rowidBeforeInsert_ = empty_ ? 0 : rowid_;
    std::fill(values_.begin(), values_.end(), FieldValue{});
    std::fill(changed_.begin(), changed_.end(), false);
    state_ = TDataSetState::dsInsert;
    modified_ = false;
    eof_ = bof_ = false;
    if (AfterInsert) AfterInsert(*this);
}

void TTable::Edit() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    if (empty_) return Append();
    // The edit starts from what is stored now, not from values read earlier. No lock is held until
    // Post, so the row can still change or vanish in between.
    if (!Reload(rowid_)) {
        Refresh();
        throw EDatabaseError(name_ + ": o registro foi excluído por outro usuário");
    }
    std::fill(changed_.begin(), changed_.end(), false);
    state_ = TDataSetState::dsEdit;
    modified_ = false;
}

void TTable::StoreValue(int index, FieldValue value) {
    values_.at(index) = std::move(value);
    changed_.at(index) = true;
}

void TTable::Post() {
    CheckActive();
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(name_ + ": o registro não está em edição ou inclusão");
    // Runs before changed_ is scanned, so fields the handler sets are stored too.
    if (BeforePost) BeforePost(*this);

    bool inserting = state_ == TDataSetState::dsInsert;
    std::string key = inserting ? "insert:" : "update:", columns, marks;
    std::vector<int> written;
    for (size_t i = 0; i < changed_.size(); ++i) {
        if (!changed_[i]) continue;
        written.push_back(static_cast<int>(i));
        // Each set of changed fields makes a different statement, so the key lists their indexes:
        // an insert of fields 0 and 2 uses "insert:0,2,". Unchanged columns are left out, which
        // keeps another till's changes to them.
        key += std::to_string(i) + ",";
        std::string column = Quoted(defs_[i].name);
        if (inserting) {
            columns += (columns.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
        } else {
            columns += (columns.empty() ? "" : ", ") + column + " = ?";
        }
    }
    // An UPDATE with no columns would not be valid SQL, so an edit that changed nothing just ends.
    if (!inserting && written.empty()) {
        state_ = TDataSetState::dsBrowse;
        modified_ = false;
        return;
    }
    TMotorBanco& motor = database_.Motor();
    std::string table = Quoted(name_);
    std::string statementText =
        inserting ? (written.empty()
                         ? "INSERT INTO " + table + " DEFAULT VALUES"
                         : "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")") +
                        motor.RetornoId()
                  : "UPDATE " + table + " SET " + columns + " WHERE rowid = ?";
    auto& statement = Cached(key, statementText);
    int index = 1;
    for (int i : written) statement.Bind(index++, values_[i]);
    // The loop leaves `index` one past the last value, which is the placeholder of the WHERE: with
    // two changed columns, the row id is number 3.
    if (!inserting) statement.BindInt(index, rowid_);
    // Raises with the engine's message; the row stays as it was.
    bool returned = statement.Step();
    int64_t stored = rowid_;
    // The new id comes from the result row when the statement returned one, and must be read
    // before the Reset; otherwise the engine is asked for it.
    if (inserting)
        stored = returned ? statement.ColumnInt(0) : motor.UltimoIdInserido();
    else if (statement.RowsChanged() == 0)
        throw EDatabaseError(name_ + ": o registro foi excluído por outro usuário");
    statement.Reset();
    // Reached only once the row is stored: an exception above leaves the state, values and flags
    // for another try.
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    std::fill(changed_.begin(), changed_.end(), false);
    // Shows the row as the engine stored it, defaults included, and makes a new row the current
    // one.
    Reload(stored);
    eof_ = bof_ = false;
}

void TTable::Cancel() {
    CheckActive();
    if (state_ == TDataSetState::dsBrowse) return;
    bool inserting = state_ == TDataSetState::dsInsert;
    // Set before First below, whose CheckBrowseMode would otherwise see the row still in edit and
    // call Post or Cancel again.
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    std::fill(changed_.begin(), changed_.end(), false);
    int64_t back = inserting ? rowidBeforeInsert_ : rowid_;
    // Goes to the first row when there was none before the insert or when that row has since been
    // deleted.
    if (back == 0 || !Reload(back)) {
        First();
        return;
    }
    eof_ = bof_ = false;
}

void TTable::Delete() {
    CheckActive();
    // A row in insert is not stored yet, so dropping it is enough.
    if (state_ == TDataSetState::dsInsert) return Cancel();
    if (state_ == TDataSetState::dsEdit) Cancel();
    if (empty_) throw EDatabaseError(name_ + ": não há registro para excluir");
    auto& statement = Cached("delete", "DELETE FROM " + Quoted(name_) + " WHERE rowid = ?");
    statement.BindInt(1, rowid_);
    statement.Step();
    statement.Reset();
    // Finds the id gone and moves to a neighbour. A row that another user had already deleted
    // raises no error here.
    Refresh();
}

}  // namespace zorv
