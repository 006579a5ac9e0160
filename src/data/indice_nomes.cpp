#include "data/indice_nomes.h"

#include <algorithm>

#include "core/text_codec.h"
#include "data/sql_statement.h"

namespace zorv {
namespace {

// The form of the index this program writes; another one is dropped and made anew.
constexpr int kVersaoIndice = 2;

// Names are cut into pieces up to this many characters; the names of the registry are far
// shorter (60 characters at most).
constexpr int kMaiorNomeIndexado = 512;

const std::string kBloco = std::to_string(kBitsBlocoIndice);

// The pieces of the name of `linha` (NEW or OLD), cut from DOBRA(), exactly as the search
// folds the names it confirms. Written without a sub-select for the folded name: the engine
// then reads only the positions the name has, by their key.
std::string PedacosDe(const std::string& linha) {
    std::string nome = "DOBRA(" + linha + ".NOME)";
    return "SELECT substr(" + nome + ", P, 3) AS T FROM PR_PEDACOS_POSICOES WHERE P <= length(" +
           nome + ")";
}

// The new count of each distinct piece of `linha`, each read by its key (the engine does
// not always use the key for an IN over a sub-select inside a trigger).
std::string Contagens(const std::string& linha, const char* passo) {
    return "INSERT OR REPLACE INTO PR_PEDACOS_CONTAGEM (T, N) SELECT X.T, IFNULL((SELECT C.N "
           "FROM PR_PEDACOS_CONTAGEM AS C WHERE C.T = X.T), 0) " +
           std::string(passo) + " FROM (SELECT DISTINCT T FROM (" + PedacosDe(linha) + ")) AS X; ";
}

std::string Inserir(const std::string& linha) {
    return "INSERT OR IGNORE INTO PR_PEDACOS (B, T, ID) SELECT " + linha + ".rowid >> " + kBloco +
           ", T, " + linha + ".rowid FROM (" + PedacosDe(linha) + "); " + Contagens(linha, "+ 1");
}

std::string Apagar(const std::string& linha) {
    return Contagens(linha, "- 1") + "DELETE FROM PR_PEDACOS WHERE B = " + linha + ".rowid >> " +
           kBloco + " AND ID = " + linha + ".rowid AND T IN (" + PedacosDe(linha) + "); ";
}

constexpr char kEstado[] = "(SELECT %s FROM PR_PEDACOS_ESTADO)";

std::string Estado(const std::string& condicao) {
    std::string s = kEstado;
    return s.replace(s.find("%s"), 2, condicao);
}

// A row is kept by the triggers when it is indexed already, or when it comes right after the
// last indexed row (a product registered on a complete index). Suspended, they keep nothing.
std::string SqlCriar() {
    const std::string depoisDoUltimo =
        "IFNULL((SELECT rowid FROM PR WHERE rowid < NEW.rowid ORDER BY rowid DESC LIMIT 1), 0)";
    return "CREATE TABLE PR_PEDACOS_POSICOES (P INTEGER PRIMARY KEY);"
           "CREATE TABLE PR_PEDACOS (B INTEGER NOT NULL, T TEXT NOT NULL, ID INTEGER NOT NULL, "
           "PRIMARY KEY (B, T, ID)) WITHOUT ROWID;"
           "CREATE TABLE PR_PEDACOS_CONTAGEM (T TEXT NOT NULL PRIMARY KEY, N INTEGER NOT NULL) "
           "WITHOUT ROWID;"
           "CREATE TABLE PR_PEDACOS_ESTADO (VERSAO INTEGER NOT NULL, ATE INTEGER NOT NULL, "
           "PAUSA INTEGER NOT NULL);"
           "INSERT INTO PR_PEDACOS_ESTADO (VERSAO, ATE, PAUSA) VALUES (" +
           std::to_string(kVersaoIndice) +
           ", 0, 0);"
           "CREATE TRIGGER PR_PEDACOS_AI AFTER INSERT ON PR WHEN " +
           Estado("PAUSA = 0 AND (NEW.rowid <= ATE OR " + depoisDoUltimo + " <= ATE)") + " BEGIN " +
           Inserir("NEW") +
           "UPDATE PR_PEDACOS_ESTADO SET ATE = NEW.rowid WHERE ATE < NEW.rowid; END;"
           "CREATE TRIGGER PR_PEDACOS_AD AFTER DELETE ON PR WHEN " +
           Estado("PAUSA = 0 AND OLD.rowid <= ATE") + " BEGIN " + Apagar("OLD") +
           "END;"
           // A row id is not changed by the program; a changed one is left as it was.
           "CREATE TRIGGER PR_PEDACOS_AU AFTER UPDATE OF NOME ON PR WHEN NEW.rowid = OLD.rowid "
           "AND " +
           Estado("PAUSA = 0 AND OLD.rowid <= ATE") + " BEGIN " + Apagar("OLD") + Inserir("NEW") +
           "END;";
}

// What an interrupted or older preparation may have left, dropped before creating it anew.
constexpr char kSqlDescartar[] =
    "DROP TRIGGER IF EXISTS PR_PEDACOS_AI; DROP TRIGGER IF EXISTS PR_PEDACOS_AD; "
    "DROP TRIGGER IF EXISTS PR_PEDACOS_AU; DROP TABLE IF EXISTS PR_PEDACOS; "
    "DROP TABLE IF EXISTS PR_PEDACOS_POSICOES; DROP TABLE IF EXISTS PR_PEDACOS_CONTAGEM; "
    "DROP TABLE IF EXISTS PR_PEDACOS_ESTADO;";

bool TemTabela(sqlite3* db, const char* nome) {
    sql::Statement existe(db,
                          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    existe.BindText(1, nome);
    return existe.Step() && existe.ColumnInt(0) > 0;
}

bool TemIndiceAtual(sqlite3* db) {
    if (!TemTabela(db, "PR_PEDACOS_ESTADO")) return false;
    sql::Statement versao(db, "SELECT VERSAO FROM PR_PEDACOS_ESTADO");
    return versao.Step() && versao.ColumnInt(0) == kVersaoIndice;
}

int64_t Valor(sqlite3* db, const std::string& sql, int64_t semLinha = 0) {
    sql::Statement s(db, sql);
    return s.Step() && !s.ColumnIsNull(0) ? s.ColumnInt(0) : semLinha;
}

// Runs `corpo` inside the caller's transaction, or in one of its own under the write lock.
template <class F>
auto NaTransacao(sqlite3* db, F corpo) {
    const bool propria = sqlite3_get_autocommit(db) != 0;
    if (propria) sql::Exec(db, "BEGIN IMMEDIATE");
    try {
        auto resultado = corpo();
        if (propria) sql::Exec(db, "COMMIT");
        return resultado;
    } catch (...) {
        if (propria) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

EstadoIndiceNomes LerEstadoIndiceNomes(sqlite3* db) {
    EstadoIndiceNomes estado;
    estado.maiorId = Valor(db, "SELECT max(rowid) FROM PR");
    estado.existe = TemIndiceAtual(db);
    if (estado.existe) estado.ate = Valor(db, "SELECT ATE FROM PR_PEDACOS_ESTADO");
    return estado;
}

void CriarIndiceNomes(sqlite3* db) {
    if (TemIndiceAtual(db)) return;
    NaTransacao(db, [db] {
        // Under the write lock: of two workstations upgrading one file, the second finds it made.
        if (TemIndiceAtual(db)) return 0;
        sql::Exec(db, kSqlDescartar);
        sql::Exec(db, SqlCriar());
        sql::Statement posicao(db, "INSERT INTO PR_PEDACOS_POSICOES (P) VALUES (?)");
        for (int p = 1; p <= kMaiorNomeIndexado; ++p) {
            posicao.BindInt(1, p);
            posicao.Step();
            posicao.Reset();
        }
        return 0;
    });
}

int64_t IndexarProximoLote(sqlite3* db, int linhas) {
    return NaTransacao(db, [db, linhas]() -> int64_t {
        const int64_t de = Valor(db, "SELECT ATE FROM PR_PEDACOS_ESTADO");
        sql::Statement primeira(db, "SELECT rowid FROM PR WHERE rowid > ? ORDER BY rowid LIMIT 1");
        primeira.BindInt(1, de);
        if (!primeira.Step()) return 0;
        const int64_t bloco = primeira.ColumnInt(0) >> kBitsBlocoIndice;
        const int64_t fimDoBloco = ((bloco + 1) << kBitsBlocoIndice) - 1;
        // Up to the row that completes the batch, or to the block's end when fewer rows are
        // left in it (row ids of the block added later are then kept by the triggers).
        sql::Statement ultima(db,
                              "SELECT rowid FROM PR WHERE rowid > ? AND rowid <= ? ORDER BY rowid "
                              "LIMIT 1 OFFSET ?");
        ultima.BindInt(1, de);
        ultima.BindInt(2, fimDoBloco);
        ultima.BindInt(3, std::max(linhas, 1) - 1);
        const int64_t ate = ultima.Step() ? ultima.ColumnInt(0) : fimDoBloco;

        sql::Exec(db,
                  "CREATE TEMP TABLE IF NOT EXISTS PR_PEDACOS_LOTE (T TEXT NOT NULL, ID INTEGER "
                  "NOT NULL, PRIMARY KEY (T, ID)) WITHOUT ROWID; DELETE FROM temp.PR_PEDACOS_LOTE");
        // The folded name once per row (LIMIT keeps the sub-select from being merged into
        // the join, which would fold it again for every position).
        sql::Statement cortar(
            db,
            "INSERT OR IGNORE INTO temp.PR_PEDACOS_LOTE (T, ID) SELECT substr(U, P, 3), ID FROM "
            "(SELECT rowid AS ID, DOBRA(NOME) AS U FROM PR WHERE rowid > ? AND rowid <= ? AND "
            "NOME IS NOT NULL LIMIT -1) CROSS JOIN PR_PEDACOS_POSICOES WHERE P <= length(U)");
        cortar.BindInt(1, de);
        cortar.BindInt(2, ate);
        cortar.Step();
        // In key order at the end of the index: one block, read in (T, ID) order.
        sql::Statement gravar(
            db, "INSERT INTO PR_PEDACOS (B, T, ID) SELECT ?, T, ID FROM temp.PR_PEDACOS_LOTE");
        gravar.BindInt(1, bloco);
        gravar.Step();
        sql::Exec(db,
                  "INSERT OR REPLACE INTO PR_PEDACOS_CONTAGEM (T, N) SELECT X.T, X.N + "
                  "IFNULL((SELECT C.N FROM PR_PEDACOS_CONTAGEM AS C WHERE C.T = X.T), 0) FROM "
                  "(SELECT T, count(*) AS N FROM temp.PR_PEDACOS_LOTE GROUP BY T) AS X; "
                  "DELETE FROM temp.PR_PEDACOS_LOTE");
        sql::Statement avancar(db, "UPDATE PR_PEDACOS_ESTADO SET ATE = ?");
        avancar.BindInt(1, ate);
        avancar.Step();
        return ate - de;
    });
}

void GarantirIndiceNomes(sqlite3* db) {
    CriarIndiceNomes(db);
    while (IndexarProximoLote(db, 1 << kBitsBlocoIndice) > 0) {
    }
}

SuspensaoIndiceNomes::SuspensaoIndiceNomes(sqlite3* db) : db_(db) {
    const EstadoIndiceNomes estado = LerEstadoIndiceNomes(db_);
    if (!estado.existe) return;
    completoAntes_ = estado.Completo();
    // The rows added while suspended must come after the indexed ones, also when the last
    // batch took the ids up to its block's end.
    sql::Statement suspender(db_, "UPDATE PR_PEDACOS_ESTADO SET PAUSA = 1, ATE = min(ATE, ?)");
    suspender.BindInt(1, estado.maiorId);
    suspender.Step();
    ativa_ = true;
}

void SuspensaoIndiceNomes::Retomar() {
    if (!ativa_) return;
    ativa_ = false;
    sql::Exec(db_, "UPDATE PR_PEDACOS_ESTADO SET PAUSA = 0");
    if (completoAntes_)
        while (IndexarProximoLote(db_, 1 << kBitsBlocoIndice) > 0) {
        }
}

void SuspensaoIndiceNomes::EsvaziarJunto() {
    if (!ativa_) return;
    sql::Exec(db_,
              "DELETE FROM PR_PEDACOS; DELETE FROM PR_PEDACOS_CONTAGEM; "
              "UPDATE PR_PEDACOS_ESTADO SET ATE = 0");
    completoAntes_ = true;
}

std::vector<PedacoPadrao> PedacosDoPadrao(std::string_view padrao) {
    std::vector<PedacoPadrao> pedacos;
    std::vector<std::string> trecho;  // characters of the current literal run
    auto acrescentar = [&](std::string texto, bool prefixo) {
        for (const PedacoPadrao& p : pedacos)
            if (p.texto == texto && p.prefixo == prefixo) return;
        pedacos.push_back({std::move(texto), prefixo});
    };
    auto fecharTrecho = [&] {
        if (trecho.size() >= 3) {
            for (size_t i = 0; i + 3 <= trecho.size(); ++i)
                acrescentar(trecho[i] + trecho[i + 1] + trecho[i + 2], false);
        } else if (!trecho.empty()) {
            std::string curto;
            for (const std::string& c : trecho) curto += c;
            acrescentar(curto, true);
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

std::string FimDoPrefixo(const std::string& prefixo) {
    return prefixo + "\xF4\x8F\xBF\xBF";  // U+10FFFF, after any character that follows
}

}  // namespace zorv
