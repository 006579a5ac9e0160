#include "data/indice_nomes.h"

#include <algorithm>

#include "core/text_codec.h"
#include "data/sql_statement.h"

namespace zorv {
namespace {

// Names are cut into pieces up to this many characters; the names of the registry are far
// shorter (60 characters at most).
constexpr int kMaiorNomeIndexado = 512;

// The pieces of the name of `linha` (NEW or OLD), cut from the statement's own upper(), so
// that they are folded exactly as the search folds the names it confirms.
std::string PedacosDe(const std::string& linha) {
    // Written without a sub-select for the upper-cased name: the engine then reads only the
    // positions the name has, by their key.
    std::string nome = "upper(" + linha + ".NOME)";
    return "SELECT substr(" + nome + ", P, 3) AS T FROM PR_PEDACOS_POSICOES WHERE P <= length(" +
           nome + ") - 2";
}

// The new count of each distinct piece of `linha`, each read by its key (the engine does
// not always use the key for an IN over a sub-select inside a trigger).
std::string Contagens(const std::string& linha, const char* passo) {
    return "INSERT OR REPLACE INTO PR_PEDACOS_CONTAGEM (T, N) SELECT X.T, IFNULL((SELECT C.N "
           "FROM PR_PEDACOS_CONTAGEM AS C WHERE C.T = X.T), 0) " +
           std::string(passo) + " FROM (SELECT DISTINCT T FROM (" + PedacosDe(linha) + ")) AS X; ";
}

// The postings of a row and the count of each of its pieces.
std::string SqlCriar() {
    std::string inserir = "INSERT OR IGNORE INTO PR_PEDACOS (T, ID) SELECT T, NEW.rowid FROM (" +
                          PedacosDe("NEW") + "); " + Contagens("NEW", "+ 1");
    std::string apagar = Contagens("OLD", "- 1") +
                         "DELETE FROM PR_PEDACOS WHERE ID = OLD.rowid AND T IN (" +
                         PedacosDe("OLD") + "); ";
    return "CREATE TABLE PR_PEDACOS_POSICOES (P INTEGER PRIMARY KEY);"
           "CREATE TABLE PR_PEDACOS (T TEXT NOT NULL, ID INTEGER NOT NULL, PRIMARY KEY (T, ID)) "
           "WITHOUT ROWID;"
           "CREATE TABLE PR_PEDACOS_CONTAGEM (T TEXT NOT NULL PRIMARY KEY, N INTEGER NOT NULL) "
           "WITHOUT ROWID;"
           "CREATE TRIGGER PR_PEDACOS_AI AFTER INSERT ON PR BEGIN " +
           inserir + "END; CREATE TRIGGER PR_PEDACOS_AD AFTER DELETE ON PR BEGIN " + apagar +
           "END; CREATE TRIGGER PR_PEDACOS_AU AFTER UPDATE OF NOME ON PR BEGIN " + apagar +
           inserir + "END;";
}

// What an interrupted or older preparation may have left, dropped before creating it anew.
constexpr char kSqlDescartar[] =
    "DROP TRIGGER IF EXISTS PR_PEDACOS_AI; DROP TRIGGER IF EXISTS PR_PEDACOS_AD; "
    "DROP TRIGGER IF EXISTS PR_PEDACOS_AU; DROP TABLE IF EXISTS PR_PEDACOS; "
    "DROP TABLE IF EXISTS PR_PEDACOS_POSICOES; DROP TABLE IF EXISTS PR_PEDACOS_CONTAGEM;";

constexpr char kSqlContar[] =
    "INSERT INTO PR_PEDACOS_CONTAGEM (T, N) SELECT T, count(*) FROM PR_PEDACOS GROUP BY T";

constexpr char kSqlPreencher[] =
    "INSERT OR IGNORE INTO PR_PEDACOS (T, ID) "
    "SELECT substr(U, P, 3), ID FROM (SELECT rowid AS ID, upper(NOME) AS U FROM PR "
    "WHERE NOME IS NOT NULL), PR_PEDACOS_POSICOES WHERE P <= length(U) - 2 "
    // In key order, so the index grows at its end instead of at random pages.
    "ORDER BY 1, 2";

bool TemIndice(sqlite3* db) {
    sql::Statement existe(db,
                          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                          "name = 'PR_PEDACOS_CONTAGEM'");
    return existe.Step() && existe.ColumnInt(0) > 0;
}

}  // namespace

void GarantirIndiceNomes(sqlite3* db) {
    if (TemIndice(db)) return;
    bool propria = sqlite3_get_autocommit(db) != 0;
    // Under the write lock: of two workstations upgrading one file, the second finds it made.
    if (propria) sql::Exec(db, "BEGIN IMMEDIATE");
    try {
        if (!TemIndice(db)) {
            sql::Exec(db, kSqlDescartar);
            sql::Exec(db, SqlCriar());
            sql::Statement posicao(db, "INSERT INTO PR_PEDACOS_POSICOES (P) VALUES (?)");
            for (int p = 1; p <= kMaiorNomeIndexado; ++p) {
                posicao.BindInt(1, p);
                posicao.Step();
                posicao.Reset();
            }
            sql::Exec(db, kSqlPreencher);
            sql::Exec(db, kSqlContar);
        }
        if (propria) sql::Exec(db, "COMMIT");
    } catch (...) {
        if (propria) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<std::string> PedacosDoPadrao(std::string_view padrao) {
    std::vector<std::string> pedacos;
    std::vector<std::string> trecho;  // characters of the current literal run
    auto fecharTrecho = [&] {
        for (size_t i = 0; i + 3 <= trecho.size(); ++i) {
            std::string pedaco = trecho[i] + trecho[i + 1] + trecho[i + 2];
            if (std::find(pedacos.begin(), pedacos.end(), pedaco) == pedacos.end())
                pedacos.push_back(std::move(pedaco));
        }
        trecho.clear();
    };
    for (size_t pos = 0; pos < padrao.size();) {
        size_t inicio = pos;
        char32_t c = NextUtf8CodePoint(padrao, pos);
        if (c == U'%' || c == U'_')
            fecharTrecho();
        else
            trecho.emplace_back(padrao.substr(inicio, pos - inicio));
    }
    fecharTrecho();
    return pedacos;
}

}  // namespace zorv
