// The compacted copy of the whole database: a fresh file under the same password gets the
// schema and then every table's rows in row-id order, in one transaction, chunk by chunk so
// that progress can be reported; the indexes are built last.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include "data/database.h"
#include "data/sql_statement.h"

namespace zorv {
namespace {

// Builds a complete copy under a temporary name beside the target and puts it in place with one
// rename, so a failure or a cancel before that leaves an existing target as it was. The new file
// is the main database of a fresh connection and the original is attached to it as src, which lets
// plain INSERT ... SELECT statements move the rows. Copier does that work inside the transaction
// its caller opens and commits. The progress callback can stop it by clearing its flag; that
// raises an exception, and CompactDatabase then deletes the temporary file and reports the error
// with both file names.
constexpr int kRowsPerChunk = 4096;
constexpr int kPercentForRows = 95;  // the rest is the indexes and the final rename

struct SchemaEntry {
    std::string type, name, sql;
};

// The suffix is added to the full target path, so the file lies in the target's own folder and the
// final rename stays on one file system. A target "copy.db" gives, for instance,
// "copy.db.tmp-0000002a".
std::string TemporaryName(const std::string& target) {
    std::random_device random;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", random());
    return target + ".tmp-" + suffix;
}

// Uses the error_code overloads, so a failed removal cannot hide the error being reported.
void RemoveQuietly(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::remove(file + "-journal", ec);
}

bool WithoutRowid(std::string sql) {
    for (char& c : sql) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return sql.find("WITHOUT ROWID") != std::string::npos;
}

class Copier {
  public:
    Copier(sqlite3* db, const std::function<void(int, bool&)>& progress)
        : db_(db), progress_(progress) {}

    void Run() {
        std::vector<SchemaEntry> schema;
        {
            // Indexes the engine makes for itself have no SQL text; they come back with their
            // table's own CREATE statement.
            sql::Statement list(db_,
                                "SELECT type, name, sql FROM src.sqlite_master "
                                "WHERE sql IS NOT NULL ORDER BY rowid");
            while (list.Step())
                schema.push_back({list.ColumnText(0), list.ColumnText(1), list.ColumnText(2)});
        }
        std::vector<const SchemaEntry*> tables;
        for (const SchemaEntry& entry : schema) {
            // Names starting with sqlite_ are reserved for the engine, which refuses a CREATE for
            // them.
            if (entry.type != "table" || entry.name.rfind("sqlite_", 0) == 0) continue;
            sql::Exec(db_, entry.sql);
            // Points into schema, which must not grow or be moved while these pointers are in use.
            tables.push_back(&entry);
            sql::Statement count(db_, "SELECT count(*) FROM src." + sql::QuoteName(entry.name));
            count.Step();
            total_ += count.ColumnInt(0);
        }
        Report(0);
        for (const SchemaEntry* table : tables) CopyRows(*table);
        // The engine makes this table along with the first AUTOINCREMENT table, and copying rows
        // already wrote counters to it. They are replaced by the source's, which may be higher
        // than the largest row left.
        if (HasTable("src", "sqlite_sequence") && HasTable("main", "sqlite_sequence"))
            sql::Exec(db_,
                      "DELETE FROM main.sqlite_sequence; "
                      "INSERT INTO main.sqlite_sequence SELECT * FROM src.sqlite_sequence");
        // Triggers also wait until here, as they would otherwise fire for each copied row.
        for (const SchemaEntry& entry : schema)
            if (entry.type != "table") sql::Exec(db_, entry.sql);
        Report(kPercentForRows + 4);
    }

    // Calls back only when the percentage changes. The exception for a cancel leaves Run, so the
    // transaction is not committed.
    void Report(int percent) {
        percent = std::clamp(percent, 0, 100);
        if (percent == lastPercent_) return;
        lastPercent_ = percent;
        bool continueCompact = true;
        if (progress_) progress_(percent, continueCompact);
        if (!continueCompact) throw EDatabaseError("cópia interrompida");
    }

  private:
    bool HasTable(const std::string& schema, const std::string& name) {
        sql::Statement find(
            db_, "SELECT 1 FROM " + schema + ".sqlite_master WHERE type = 'table' AND name = ?");
        find.BindText(1, name);
        return find.Step();
    }

    void CopyRows(const SchemaEntry& table) {
        std::string name = sql::QuoteName(table.name), columns;
        {
            sql::Statement info(db_, "PRAGMA src.table_info(" + name + ")");
            while (info.Step())
                columns += (columns.empty() ? "" : ", ") + sql::QuoteName(info.ColumnText(1));
        }
        // Such a table has no rowid to page by, so it goes in a single statement and a cancel
        // takes effect only after it.
        if (WithoutRowid(table.sql)) {
            sql::Exec(db_, "INSERT INTO main." + name + " (" + columns + ") SELECT " + columns +
                               " FROM src." + name);
            copied_ += sqlite3_changes(db_);
            ReportRows();
            return;
        }
        // Naming rowid explicitly keeps the ids of tables that have no INTEGER PRIMARY KEY. With
        // 10000 rows the chunks are 4096, 4096 and 1808, and a fourth pass inserting nothing ends
        // the loop.
        sql::Statement chunk(db_, "INSERT INTO main." + name + " (rowid, " + columns +
                                      ") SELECT rowid, " + columns + " FROM src." + name +
                                      " WHERE rowid > ? ORDER BY rowid LIMIT " +
                                      std::to_string(kRowsPerChunk));
        int64_t last = INT64_MIN;
        for (;;) {
            chunk.Reset();
            chunk.BindInt(1, last);
            chunk.Step();
            int rows = sqlite3_changes(db_);
            if (rows == 0) break;
            // Rows go in by ascending rowid, so the last one inserted is the highest. It is read
            // after the zero check because an empty pass leaves the older value.
            last = sqlite3_last_insert_rowid(db_);
            copied_ += rows;
            ReportRows();
        }
    }

    void ReportRows() {
        // Multiplied before the integer division: 4096 of 10000 rows gives 389120 / 10000 = 38. An
        // empty database skips this and avoids dividing by zero.
        if (total_ > 0) Report(static_cast<int>(copied_ * kPercentForRows / total_));
    }

    sqlite3* db_;
    const std::function<void(int, bool&)>& progress_;
    int64_t total_ = 0, copied_ = 0;
    // Starts outside 0 to 100 so that the first Report(0) gets through.
    int lastPercent_ = -1;
};

int64_t PragmaValue(sqlite3* db, const std::string& pragma) {
    sql::Statement statement(db, "PRAGMA " + pragma);
    return statement.Step() ? statement.ColumnInt(0) : 0;
}

}  // namespace

void TDatabase::CompactDatabase(const std::string& newFileName) {
    namespace fs = std::filesystem;
    // Stays empty until the checks have passed, which tells the handler below whether there is a
    // file to remove.
    std::string temporary;
    try {
        if (password_.empty() && BeforeConnect) BeforeConnect(*this);
        if (fileName_.empty() || !fs::is_regular_file(fileName_))
            throw EDatabaseError("arquivo do banco de dados não encontrado");
        if (newFileName.empty()) throw EDatabaseError("arquivo de destino não informado");
        std::error_code ec;
        // The target usually does not exist yet; with ec that yields false instead of an
        // exception.
        if (fs::equivalent(fileName_, newFileName, ec))
            throw EDatabaseError("o destino é o próprio arquivo do banco de dados");
        temporary = TemporaryName(newFileName);
        {
            // The enclosing block closes this connection before the rename, and on an error before
            // the temporary file is removed.
            sql::Connection copy(sql::OpenKeyed(temporary, password_, true));
            sqlite3* db = copy.get();
            sqlite3_busy_timeout(db, 15000);
            sql::Exec(db, "PRAGMA journal_mode=MEMORY");
            sql::Statement attach(db, "ATTACH DATABASE ? AS src KEY ?");
            attach.BindText(1, fileName_);
            attach.BindText(2, password_);
            attach.Step();
            try {
                // These two numbers are kept in the file header, so copying schema and rows would
                // not carry them over.
                int64_t applicationId = PragmaValue(db, "src.application_id");
                int64_t userVersion = PragmaValue(db, "src.user_version");
                sql::Exec(db, "PRAGMA main.application_id = " + std::to_string(applicationId) +
                                  "; PRAGMA main.user_version = " + std::to_string(userVersion));
            } catch (const EDatabaseError&) {
                throw EDatabaseError(
                    "a senha está incorreta ou o arquivo não é um banco de dados deste programa");
            }
            // One transaction holds one consistent view of the source while it is read.
            sql::Exec(db, "BEGIN");
            Copier copier(db, OnCompactProgress);
            copier.Run();
            sql::Exec(db, "COMMIT");
            sql::Exec(db, "DETACH DATABASE src");
        }
        fs::rename(temporary, newFileName);  // replaces an older copy of the same name
        bool continueCompact = true;
        // The flag is ignored here, since the finished copy is already in place.
        if (OnCompactProgress) OnCompactProgress(100, continueCompact);
    } catch (const std::exception& e) {
        if (!temporary.empty()) RemoveQuietly(temporary);
        throw EDatabaseError("Erro ao compactar o banco de dados \"" + fileName_ + "\" em \"" +
                             newFileName + "\": " + e.what());
    }
}

}  // namespace zorv
