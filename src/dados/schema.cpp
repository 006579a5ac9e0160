/*
 * Turns the column and index lists into SQL and applies it to database files. The generators take
 * a dialect, so another engine can have the same tables in its own quoting and types. A new file
 * is built whole under a temporary name and then given its final one. An open file is compared
 * with the lists and, when something is missing, gets its columns first and then the absent tables
 * and indexes.
 */
#include "dados/schema.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string_view>

#include "engines/database_error.h"
#include "dados/indice_nomes.h"
#include "engines/sql_statement.h"
#include "engines/sqlcipher.h"

namespace zorv {

// A change of table name between entries closes one CREATE TABLE and opens the next, so the
// entries of a table must stand together in kColunasBanco: PR's nine columns make one statement,
// and a tenth placed after CL would start a second one for PR.
std::string SqlTabelas(const DialetoEsquema& dialeto) {
    const std::string seNaoExiste = dialeto.seNaoExiste ? "IF NOT EXISTS " : "";
    std::string sql;
    std::string_view tabela;
    for (const ColumnDef& coluna : kColunasBanco) {
        if (tabela != coluna.table) {
            if (!tabela.empty()) sql += "); ";
            tabela = coluna.table;
            sql += "CREATE TABLE " + seNaoExiste + dialeto.nome(tabela) + " (";
            if (!dialeto.colunaRowid.empty()) sql += dialeto.colunaRowid + ", ";
        } else {
            sql += ", ";
        }
        sql += dialeto.nome(coluna.column) + " " + dialeto.tipo(coluna.type);
    }
    return sql + "); ";
}

std::string SqlIndices(const DialetoEsquema& dialeto) {
    const std::string seNaoExiste = dialeto.seNaoExiste ? "IF NOT EXISTS " : "";
    std::string sql;
    for (const IndexDef& indice : kIndicesBanco)
        sql += std::string(indice.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + seNaoExiste +
               dialeto.nome(indice.name) + " ON " + dialeto.nome(indice.table) + " (" +
               dialeto.nome(indice.column) + "); ";
    return sql;
}

std::string SqlEsquema(const DialetoEsquema& dialeto) {
    return SqlTabelas(dialeto) + SqlIndices(dialeto);
}

std::vector<std::string_view> TabelasBanco() {
    std::vector<std::string_view> tabelas;
    for (const ColumnDef& coluna : kColunasBanco)
        if (tabelas.empty() || tabelas.back() != coluna.table) tabelas.push_back(coluna.table);
    return tabelas;
}

std::vector<ColumnDef> ColunasTabela(std::string_view tabela) {
    std::vector<ColumnDef> colunas;
    for (const ColumnDef& coluna : kColunasBanco)
        if (coluna.table == tabela) colunas.push_back(coluna);
    return colunas;
}

namespace {

const DialetoEsquema& DialetoArquivo(bool seNaoExiste) {
    static const DialetoEsquema criar{
        sql::QuoteName, [](std::string_view tipo) { return std::string(tipo); }, "", false};
    static const DialetoEsquema acrescentar{
        sql::QuoteName, [](std::string_view tipo) { return std::string(tipo); }, "", true};
    return seNaoExiste ? acrescentar : criar;
}

std::vector<std::string> ColunasNoArquivo(sqlite3* db, std::string_view tabela) {
    std::vector<std::string> colunas;
    sql::Statement info(db, "PRAGMA table_info(" + sql::QuoteName(tabela) + ")");
    while (info.Step()) colunas.push_back(info.ColumnText(1));
    return colunas;
}

bool ExisteNoArquivo(sqlite3* db, const char* tipo, std::string_view nome) {
    sql::Statement existe(db, "SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?");
    existe.BindText(1, tipo);
    existe.BindText(2, std::string(nome));
    return existe.Step();
}

// The columns missing from the tables that exist; a missing table is created whole.
std::vector<ColumnDef> ColunasFaltando(sqlite3* db) {
    std::vector<ColumnDef> faltando;
    for (std::string_view tabela : TabelasBanco()) {
        std::vector<std::string> existentes = ColunasNoArquivo(db, tabela);
        if (existentes.empty()) continue;
        for (const ColumnDef& coluna : ColunasTabela(tabela))
            if (std::find(existentes.begin(), existentes.end(), coluna.column) == existentes.end())
                faltando.push_back(coluna);
    }
    return faltando;
}

bool EsquemaCompleto(sqlite3* db) {
    for (std::string_view tabela : TabelasBanco())
        if (!ExisteNoArquivo(db, "table", tabela)) return false;
    for (const IndexDef& indice : kIndicesBanco)
        if (!ExisteNoArquivo(db, "index", indice.name)) return false;
    return ColunasFaltando(db).empty();
}

}  // namespace

void GarantirEsquemaArquivo(sqlite3* db) {
    if (EsquemaCompleto(db)) return;
    try {
        // Takes the write lock before the missing columns are listed. Another till may have added
        // them since the check above, and a list made before the lock could add a column twice,
        // which SQLite refuses.
        sql::Exec(db, "BEGIN IMMEDIATE");
        std::string script;
        for (const ColumnDef& coluna : ColunasFaltando(db))
            script += "ALTER TABLE " + sql::QuoteName(coluna.table) + " ADD COLUMN " +
                      sql::QuoteName(coluna.column) + " " + coluna.type + "; ";
        // Runs after the ALTER TABLE statements because an index may need a column they add:
        // VD_VC_ID cannot be created on an older VD until VC_ID is there.
        script += SqlEsquema(DialetoArquivo(true));
        sql::Exec(db, script);
        sql::Exec(db, "COMMIT");
    } catch (const EDatabaseError&) {
        // Read before the ROLLBACK, which would replace the connection's last error code.
        const int codigo = sqlite3_errcode(db);
        // Autocommit is already back on when BEGIN itself failed or SQLite rolled back by itself,
        // as it can on a full disk; a ROLLBACK would then have nothing to end.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // A file this till cannot write now (read-only, a full disk, another till writing
        // for longer than the wait) is still read; the next opening adds what is missing.
        switch (codigo) {
            case SQLITE_READONLY:
            case SQLITE_CANTOPEN:
            case SQLITE_FULL:
            case SQLITE_IOERR:
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_PERM:
                return;
            default:
                throw;
        }
    }
}

void CriarBancoDeDados(const std::string& arquivo, const std::string& senha, bool comIndiceNomes) {
    namespace fs = std::filesystem;
    if (senha.empty()) throw EDatabaseError("Senha do banco de dados não informada");
    if (fs::exists(arquivo))
        throw EDatabaseError("O arquivo \"" + arquivo + "\" já existe e não será substituído");
    fs::path folder = fs::path(arquivo).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);

    std::random_device random;
    // The random suffix keeps two workstations creating the same file off each other's work. The
    // name stays in the target's folder because a hard link cannot cross file systems.
    std::string temporary = arquivo + ".new-" + std::to_string(random());
    try {
        {
            // The inner block ends the connection before the file gets its final name.
            sql::Connection db(sql::OpenKeyed(temporary, senha, true));
            std::string script = "PRAGMA application_id = " + std::to_string(kIdAplicacaoBanco) +
                                 "; BEGIN; " + SqlEsquema(DialetoArquivo(false)) + "COMMIT;";
            sql::Exec(db.get(), script);
            if (comIndiceNomes) CriarIndiceNomes(db.get());
        }
        // A hard link never replaces: a file created meanwhile by another workstation wins.
        // Where the folder's file system has no hard links, a rename does the same job.
        fs::create_hard_link(temporary, arquivo, ec);
        // The link fails both when the name is taken and when the file system has no hard links;
        // looking for the file tells the two apart.
        if (ec) {
            if (fs::exists(arquivo))
                throw EDatabaseError("O arquivo \"" + arquivo +
                                     "\" já existe e não será substituído");
            fs::rename(temporary, arquivo);
        }
        // After a link this drops only the second name, and the data stays under `arquivo`; after
        // a rename there is nothing left to remove.
        fs::remove(temporary, ec);
    } catch (const std::exception& e) {
        fs::remove(temporary, ec);
        fs::remove(temporary + "-journal", ec);
        // Database errors pass on unchanged; others, such as a file system error, are wrapped so
        // that callers have one type to catch.
        if (dynamic_cast<const EDatabaseError*>(&e)) throw;
        throw EDatabaseError("Não foi possível criar o banco de dados \"" + arquivo +
                             "\": " + e.what());
    }
}

}  // namespace zorv
