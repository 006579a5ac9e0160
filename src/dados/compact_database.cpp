// The compacted copy of the whole database: a fresh file under the same password gets the
// schema, then every table's rows in one transaction (the engine copies whole records and
// index entries in order, the fastest way it has), then views and triggers. Progress is the
// size written so far against the size of the source, sampled while the engine works.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "core/file_lock.h"
#include "engines/compact_pieces.h"
#include "dados/copia_servidor.h"
#include "dados/database.h"
#include "dados/indice_nomes.h"
#include "engines/sql_statement.h"

namespace zorv {
namespace {

constexpr int kPercentForRows = 95;  // the rest is the commit and the final rename
constexpr int kInstructionsPerSample = 20000;

struct SchemaEntry {
    std::string type, name, sql;
};

void RemoveQuietly(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::remove(file + "-journal", ec);
}

class Copier {
  public:
    Copier(sqlite3* db, const std::string& source, const std::string& target,
           const std::function<void(int, bool&)>& progress)
        : db_(db), target_(target), progress_(progress) {
        std::error_code ec;
        sourceBytes_ = std::filesystem::file_size(source, ec);
        if (ec || sourceBytes_ == 0) sourceBytes_ = 1;
    }

    void Run() {
        std::vector<SchemaEntry> schema;
        {
            sql::Statement list(db_,
                                "SELECT type, name, sql FROM src.sqlite_master "
                                "WHERE sql IS NOT NULL ORDER BY rowid");
            // The copy renumbers the rows of PR, so the name index would point at the wrong
            // rows: it is left out and rebuilt on the copy's first search.
            while (list.Step())
                if (list.ColumnText(1).rfind(kPrefixoIndiceNomes, 0) != 0)
                    schema.push_back({list.ColumnText(0), list.ColumnText(1), list.ColumnText(2)});
        }
        auto internal = [](const SchemaEntry& e) { return e.name.rfind("sqlite_", 0) == 0; };
        // Tables and their indexes first, so that rows and index entries are copied as they are.
        for (const SchemaEntry& entry : schema)
            if ((entry.type == "table" || entry.type == "index") && !internal(entry))
                sql::Exec(db_, entry.sql);
        Report(0);
        sqlite3_progress_handler(db_, kInstructionsPerSample, &Copier::Sample, this);
        try {
            for (const SchemaEntry& entry : schema) {
                if (entry.type != "table" || internal(entry)) continue;
                std::string name = sql::QuoteName(entry.name);
                sql::Exec(db_, "INSERT INTO main." + name + " SELECT * FROM src." + name);
            }
        } catch (const EDatabaseError&) {
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
            if (stopped_) throw EDatabaseError("cópia interrompida");
            throw;
        }
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        if (HasTable("src", "sqlite_sequence") && HasTable("main", "sqlite_sequence"))
            sql::Exec(db_,
                      "DELETE FROM main.sqlite_sequence; "
                      "INSERT INTO main.sqlite_sequence SELECT * FROM src.sqlite_sequence");
        for (const SchemaEntry& entry : schema)
            if (entry.type != "table" && entry.type != "index") sql::Exec(db_, entry.sql);
        Report(kPercentForRows);
    }

    void Report(int percent) {
        percent = std::clamp(percent, 0, 100);
        if (percent <= lastPercent_) return;
        lastPercent_ = percent;
        bool continueCompact = true;
        if (progress_) progress_(percent, continueCompact);
        if (!continueCompact) {
            stopped_ = true;
            throw EDatabaseError("cópia interrompida");
        }
    }

  private:
    // Called by the engine while a copy statement runs; a non-zero answer interrupts it.
    static int Sample(void* self) {
        auto* copier = static_cast<Copier*>(self);
        std::error_code ec;
        auto written = std::filesystem::file_size(copier->target_, ec);
        if (ec) return 0;
        try {
            copier->Report(static_cast<int>(std::min<uintmax_t>(
                written * kPercentForRows / copier->sourceBytes_, kPercentForRows - 1)));
        } catch (const EDatabaseError&) {
            return 1;
        }
        return 0;
    }

    bool HasTable(const std::string& schema, const std::string& name) {
        sql::Statement find(
            db_, "SELECT 1 FROM " + schema + ".sqlite_master WHERE type = 'table' AND name = ?");
        find.BindText(1, name);
        return find.Step();
    }

    sqlite3* db_;
    std::string target_;
    const std::function<void(int, bool&)>& progress_;
    uintmax_t sourceBytes_ = 1;
    int lastPercent_ = -1;
    bool stopped_ = false;
};

int64_t PragmaValue(sqlite3* db, const std::string& pragma) {
    sql::Statement statement(db, "PRAGMA " + pragma);
    return statement.Step() ? statement.ColumnInt(0) : 0;
}

}  // namespace

void TDatabase::CompactDatabase(const std::string& newFileName) {
    namespace fs = std::filesystem;
    std::string temporary;
    std::unique_ptr<FileLock> pieceLock;  // released after the piece is renamed or removed
    try {
        if (password_.empty() && BeforeConnect) BeforeConnect(*this);
        if (servidor_) return CopiarBancoServidor(*servidor_, newFileName, OnCompactProgress);
        if (fileName_.empty() || !fs::is_regular_file(fileName_))
            throw EDatabaseError("arquivo do banco de dados não encontrado");
        if (newFileName.empty()) throw EDatabaseError("arquivo de destino não informado");
        std::error_code ec;
        if (fs::equivalent(fileName_, newFileName, ec))
            throw EDatabaseError("o destino é o próprio arquivo do banco de dados");
        temporary = CompactPieceName(newFileName);
        // Created and locked before the engine opens it, so the leftover cleaning of another
        // backup never takes it for a piece of an interrupted copy.
        pieceLock = std::make_unique<FileLock>(temporary);
        {
            sql::Connection copy(sql::OpenKeyed(temporary, password_, true));
            sqlite3* db = copy.get();
            if (sqlite3_busy_timeout(db, 15000) != SQLITE_OK)
                sql::Fail(db, "não foi possível definir a espera por bloqueios");
            sql::Exec(db, "PRAGMA journal_mode=MEMORY");
            sql::Statement attach(db, "ATTACH DATABASE ? AS src KEY ?");
            attach.BindText(1, fileName_);
            attach.BindText(2, password_);
            attach.Step();
            // Only a failed read of the source says its password is wrong; a failed write of
            // the copy (a full disk) speaks for itself.
            int64_t applicationId = 0, userVersion = 0;
            try {
                applicationId = PragmaValue(db, "src.application_id");
                userVersion = PragmaValue(db, "src.user_version");
            } catch (const EDatabaseError&) {
                throw EDatabaseError(
                    "a senha está incorreta ou o arquivo não é um banco de dados deste programa");
            }
            sql::Exec(db, "PRAGMA main.application_id = " + std::to_string(applicationId) +
                              "; PRAGMA main.user_version = " + std::to_string(userVersion));
            // One transaction holds one consistent view of the source while it is read.
            sql::Exec(db, "BEGIN");
            Copier copier(db, fileName_, temporary, OnCompactProgress);
            copier.Run();
            sql::Exec(db, "COMMIT");
            sql::Exec(db, "DETACH DATABASE src");
        }
        fs::rename(temporary, newFileName);  // replaces an older copy of the same name
        bool continueCompact = true;
        if (OnCompactProgress) OnCompactProgress(100, continueCompact);
    } catch (const std::exception& e) {
        if (servidor_ && dynamic_cast<const EDatabaseError*>(&e)) throw;  // names the server
        if (!temporary.empty()) RemoveQuietly(temporary);
        throw EDatabaseError("Erro ao compactar o banco de dados \"" + fileName_ + "\" em \"" +
                             newFileName + "\": " + e.what());
    }
}

}  // namespace zorv
