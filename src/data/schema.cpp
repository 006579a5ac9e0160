#include "data/schema.h"

#include <filesystem>
#include <random>
#include <string_view>

#include "data/database_error.h"
#include "data/sql_statement.h"

namespace zorv {

void CriarBancoDeDados(const std::string& arquivo, const std::string& senha) {
    namespace fs = std::filesystem;
    if (senha.empty()) throw EDatabaseError("Senha do banco de dados não informada");
    if (fs::exists(arquivo))
        throw EDatabaseError("O arquivo \"" + arquivo + "\" já existe e não será substituído");
    fs::path folder = fs::path(arquivo).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);

    std::random_device random;
    std::string temporary = arquivo + ".new-" + std::to_string(random());
    try {
        {
            sql::Connection db(sql::OpenKeyed(temporary, senha, true));
            std::string script =
                "PRAGMA application_id = " + std::to_string(kIdAplicacaoBanco) + "; BEGIN; ";
            std::string_view table;
            for (const ColumnDef& column : kColunasBanco) {
                if (table != column.table) {
                    if (!table.empty()) script += "); ";
                    table = column.table;
                    script += "CREATE TABLE " + sql::QuoteName(table) + " (";
                } else {
                    script += ", ";
                }
                script += sql::QuoteName(column.column) + " " + column.type;
            }
            script += "); ";
            for (const IndexDef& index : kIndicesBanco)
                script += "CREATE INDEX " + sql::QuoteName(index.name) + " ON " +
                          sql::QuoteName(index.table) + " (" + sql::QuoteName(index.column) + "); ";
            script += "COMMIT;";
            sql::Exec(db.get(), script);
        }
        // A hard link never replaces: a file created meanwhile by another workstation wins.
        // Where the folder's file system has no hard links, a rename does the same job.
        fs::create_hard_link(temporary, arquivo, ec);
        if (ec) {
            if (fs::exists(arquivo))
                throw EDatabaseError("O arquivo \"" + arquivo +
                                     "\" já existe e não será substituído");
            fs::rename(temporary, arquivo);
        }
        fs::remove(temporary, ec);
    } catch (const std::exception& e) {
        fs::remove(temporary, ec);
        fs::remove(temporary + "-journal", ec);
        if (dynamic_cast<const EDatabaseError*>(&e)) throw;
        throw EDatabaseError("Não foi possível criar o banco de dados \"" + arquivo +
                             "\": " + e.what());
    }
}

}  // namespace zorv
