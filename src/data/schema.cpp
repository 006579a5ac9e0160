/*
 * Turns the column and index tables of the schema into an SQL script, and creates a new encrypted
 * database file with it. The file is built under a temporary name and gets its final name only
 * when complete, so other workstations do not meet a half-made database.
 */
#include "data/schema.h"

#include <filesystem>
#include <random>
#include <string_view>

#include "data/database_error.h"
#include "data/indice_nomes.h"
#include "data/sql_statement.h"

namespace zorv {

// A change of table name closes one CREATE TABLE and opens the next, so the columns of a table
// must stay together in kColunasBanco; the last table is closed after the loop.
std::string SqlEsquema(const DialetoEsquema& dialeto) {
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
    sql += "); ";
    for (const IndexDef& indice : kIndicesBanco)
        sql += "CREATE INDEX " + seNaoExiste + dialeto.nome(indice.name) + " ON " +
               dialeto.nome(indice.table) + " (" + dialeto.nome(indice.column) + "); ";
    return sql;
}

std::vector<std::string_view> TabelasBanco() {
    std::vector<std::string_view> tabelas;
    // Compares with the last name only, relying on the same grouping.
    for (const ColumnDef& coluna : kColunasBanco)
        if (tabelas.empty() || tabelas.back() != coluna.table) tabelas.push_back(coluna.table);
    return tabelas;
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
    // The random suffix keeps two workstations apart, and the same folder lets the link or rename
    // stay within one file system.
    std::string temporary = arquivo + ".new-" + std::to_string(random());
    try {
        {
            // The inner block ends the connection before the file receives its final name.
            sql::Connection db(sql::OpenKeyed(temporary, senha, true));
            // Inside this block `arquivo` is the dialect, not the path.
            const DialetoEsquema arquivo{sql::QuoteName,
                                         [](std::string_view tipo) { return std::string(tipo); }};
            std::string script = "PRAGMA application_id = " + std::to_string(kIdAplicacaoBanco) +
                                 "; BEGIN; " + SqlEsquema(arquivo) + "COMMIT;";
            sql::Exec(db.get(), script);
            if (comIndiceNomes) CriarIndiceNomes(db.get());
        }
        // A hard link never replaces: a file created meanwhile by another workstation wins.
        // Where the folder's file system has no hard links, a rename does the same job.
        fs::create_hard_link(temporary, arquivo, ec);
        // The link fails both when the name is taken and where links are not supported; the check
        // separates the two.
        if (ec) {
            if (fs::exists(arquivo))
                throw EDatabaseError("O arquivo \"" + arquivo +
                                     "\" já existe e não será substituído");
            fs::rename(temporary, arquivo);
        }
        // After a link this removes the second name of the same file; after a rename there is
        // nothing left to remove.
        fs::remove(temporary, ec);
    } catch (const std::exception& e) {
        fs::remove(temporary, ec);
        fs::remove(temporary + "-journal", ec);
        // Database errors travel on unchanged; others are wrapped, so callers have one type to
        // catch.
        if (dynamic_cast<const EDatabaseError*>(&e)) throw;
        throw EDatabaseError("Não foi possível criar o banco de dados \"" + arquivo +
                             "\": " + e.what());
    }
}

}  // namespace zorv
