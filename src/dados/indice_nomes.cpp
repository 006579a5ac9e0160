#include "dados/indice_nomes.h"

#include <algorithm>
#include <map>

#include "core/text_codec.h"
#include "engines/sql_statement.h"

namespace zorv {
namespace {

// The form of the index this program writes; another one is dropped and made anew (the
// background build fills it again). A form of 0 marks an index found out of step with PR.
constexpr int kVersaoIndice = 4;

// Names are cut into pieces up to this many characters; the names of the registry are far
// shorter (60 characters at most).
constexpr int kMaiorNomeIndexado = 512;

// The folded name `nome` of the row `id` of a FROM clause cut into its pieces (T, S, ID),
// S being the piece three characters on (shorter or empty at the name's end), the folded name
// once per row (LIMIT keeps the sub-select from being merged into the join,
// which would fold it again for every position).
std::string PedacosDasLinhas(const std::string& linhas, const char* id, const char* nome) {
    return std::string("SELECT substr(U, P, 3) AS T, substr(U, P + 3, 3) AS S, ID FROM (SELECT ") +
           id + " AS ID, DOBRA(" + nome + ") AS U FROM " + linhas + " AND " + nome +
           " IS NOT NULL LIMIT -1) CROSS JOIN PR_PEDACOS_POSICOES WHERE P <= length(U)";
}

constexpr char kSqlTabelas[] =
    "CREATE TABLE PR_PEDACOS_POSICOES (P INTEGER PRIMARY KEY);"
    "CREATE TABLE PR_PEDACOS (B INTEGER NOT NULL, T TEXT NOT NULL, S TEXT NOT NULL, ID "
    "INTEGER NOT NULL, PRIMARY KEY (B, T, S, ID)) WITHOUT ROWID;"
    "CREATE TABLE PR_PEDACOS_CONTAGEM (T TEXT NOT NULL PRIMARY KEY, N INTEGER NOT NULL) "
    "WITHOUT ROWID;"
    "CREATE TABLE PR_PEDACOS_ESTADO (VERSAO INTEGER NOT NULL, ATE INTEGER NOT NULL, "
    "PAUSA INTEGER NOT NULL);"
    "CREATE TABLE PR_PEDACOS_AMOSTRA (ID INTEGER PRIMARY KEY, NOME TEXT);";

// Built-in SQL alone, so that every program writing PR runs them: an indexed row inserted,
// renamed (or given another row id) or deleted is noted once, with the name its pieces came
// from (none for a row inserted among the indexed ones); the first note of a row stays, as
// that is the name the index holds. A row after ATE waits for its batch anyway. Suspended,
// an insertion or deletion is the bulk writer's (SuspensaoIndiceNomes).
constexpr char kSqlGatilhos[] =
    "CREATE TABLE PR_PEDACOS_SUJOS (ID INTEGER PRIMARY KEY, NOME TEXT);"
    "CREATE TRIGGER PR_PEDACOS_AI AFTER INSERT ON PR WHEN (SELECT PAUSA = 0 AND NEW.rowid <= "
    "ATE FROM PR_PEDACOS_ESTADO) BEGIN INSERT OR IGNORE INTO PR_PEDACOS_SUJOS (ID, NOME) "
    "VALUES (NEW.rowid, NULL); END;"
    "CREATE TRIGGER PR_PEDACOS_AD AFTER DELETE ON PR WHEN (SELECT PAUSA = 0 AND OLD.rowid <= "
    "ATE FROM PR_PEDACOS_ESTADO) BEGIN INSERT OR IGNORE INTO PR_PEDACOS_SUJOS (ID, NOME) "
    "VALUES (OLD.rowid, OLD.NOME); END;"
    "CREATE TRIGGER PR_PEDACOS_AU AFTER UPDATE ON PR WHEN OLD.NOME IS NOT NEW.NOME OR "
    "OLD.rowid <> NEW.rowid BEGIN INSERT OR IGNORE INTO PR_PEDACOS_SUJOS (ID, NOME) SELECT "
    "OLD.rowid, OLD.NOME FROM PR_PEDACOS_ESTADO WHERE OLD.rowid <= ATE; INSERT OR IGNORE INTO "
    "PR_PEDACOS_SUJOS (ID, NOME) SELECT NEW.rowid, NULL FROM PR_PEDACOS_ESTADO WHERE "
    "NEW.rowid <> OLD.rowid AND NEW.rowid <= ATE; END;";

constexpr char kSqlDescartarGatilhos[] =
    "DROP TRIGGER IF EXISTS PR_PEDACOS_AI; DROP TRIGGER IF EXISTS PR_PEDACOS_AD; "
    "DROP TRIGGER IF EXISTS PR_PEDACOS_AU; DROP TABLE IF EXISTS PR_PEDACOS_SUJOS;";

// What an interrupted or older preparation may have left, dropped before creating it anew.
constexpr char kSqlDescartar[] =
    "DROP TABLE IF EXISTS PR_PEDACOS; DROP TABLE IF EXISTS PR_PEDACOS_POSICOES; "
    "DROP TABLE IF EXISTS PR_PEDACOS_CONTAGEM; DROP TABLE IF EXISTS PR_PEDACOS_ESTADO; "
    "DROP TABLE IF EXISTS PR_PEDACOS_AMOSTRA;";

bool TemTabela(sqlite3* db, const char* nome) {
    sql::Statement existe(db,
                          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    existe.BindText(1, nome);
    return existe.Step() && existe.ColumnInt(0) > 0;
}

// The form of the index on the file; 0 when it has none.
int64_t VersaoIndice(sqlite3* db) {
    if (!TemTabela(db, "PR_PEDACOS_ESTADO")) return 0;
    sql::Statement versao(db, "SELECT VERSAO FROM PR_PEDACOS_ESTADO");
    return versao.Step() ? versao.ColumnInt(0) : 0;
}

bool TemIndiceAtual(sqlite3* db) {
    return VersaoIndice(db) == kVersaoIndice;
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
    if (!estado.existe) return estado;
    estado.ate = Valor(db, "SELECT ATE FROM PR_PEDACOS_ESTADO");
    estado.sujas = Valor(db, "SELECT count(*) FROM (SELECT 1 FROM PR_PEDACOS_SUJOS LIMIT " +
                                 std::to_string(kLimiteContagemSujas) + ")");
    return estado;
}

void CriarIndiceNomes(sqlite3* db) {
    if (TemIndiceAtual(db)) return;
    NaTransacao(db, [db] {
        // Under the write lock: of two workstations upgrading one file, the second finds it made.
        const int64_t versao = VersaoIndice(db);
        if (versao == kVersaoIndice) return 0;
        sql::Exec(db, kSqlDescartarGatilhos);
        sql::Exec(db, kSqlDescartar);
        sql::Exec(db, kSqlTabelas);
        sql::Exec(db, kSqlGatilhos);
        sql::Exec(db, "INSERT INTO PR_PEDACOS_ESTADO (VERSAO, ATE, PAUSA) VALUES (" +
                          std::to_string(kVersaoIndice) + ", 0, 0)");
        sql::Statement posicao(db, "INSERT INTO PR_PEDACOS_POSICOES (P) VALUES (?)");
        for (int p = 1; p <= kMaiorNomeIndexado; ++p) {
            posicao.BindInt(1, p);
            posicao.Step();
            posicao.Reset();
        }
        return 0;
    });
}

int64_t IndexarSujas(sqlite3* db, int linhas) {
    return NaTransacao(db, [db, linhas]() -> int64_t {
        sql::Exec(db,
                  "CREATE TEMP TABLE IF NOT EXISTS PR_PEDACOS_REVER (ID INTEGER PRIMARY KEY, "
                  "NOME TEXT); CREATE TEMP TABLE IF NOT EXISTS PR_PEDACOS_TROCA (T TEXT NOT "
                  "NULL, S TEXT NOT NULL, ID INTEGER NOT NULL, PRIMARY KEY (T, S, ID)) WITHOUT "
                  "ROWID; DELETE FROM "
                  "temp.PR_PEDACOS_REVER");
        sql::Statement tomar(db,
                             "INSERT INTO temp.PR_PEDACOS_REVER (ID, NOME) SELECT ID, NOME FROM "
                             "PR_PEDACOS_SUJOS ORDER BY ID LIMIT ?");
        tomar.BindInt(1, std::max(linhas, 1));
        tomar.Step();
        const int64_t tomadas = sqlite3_changes(db);
        if (tomadas == 0) return 0;

        // The change of each piece's count, by the postings that really went and came.
        std::map<std::string, int64_t> contagens;
        auto trocar = [&](const std::string& pedacos, const char* sqlPosting, int64_t passo) {
            sql::Exec(db,
                      "DELETE FROM temp.PR_PEDACOS_TROCA; INSERT OR IGNORE INTO "
                      "temp.PR_PEDACOS_TROCA (T, S, ID) " +
                          pedacos);
            sql::Statement ler(db, "SELECT T, S, ID FROM temp.PR_PEDACOS_TROCA");
            sql::Statement posting(db, sqlPosting);
            while (ler.Step()) {
                const std::string pedaco = ler.ColumnText(0);
                const int64_t id = ler.ColumnInt(2);
                posting.BindInt(1, id >> kBitsBlocoIndice);
                posting.BindText(2, pedaco);
                posting.BindText(3, ler.ColumnText(1));
                posting.BindInt(4, id);
                posting.Step();
                if (sqlite3_changes(db) > 0) contagens[pedaco] += passo;
                posting.Reset();
            }
        };
        trocar(PedacosDasLinhas("temp.PR_PEDACOS_REVER WHERE 1", "ID", "NOME"),
               "DELETE FROM PR_PEDACOS WHERE B = ? AND T = ? AND S = ? AND ID = ?", -1);
        // The present name of each row still there and among the indexed ones.
        trocar(PedacosDasLinhas("temp.PR_PEDACOS_REVER AS R CROSS JOIN PR ON PR.rowid = R.ID "
                                "WHERE R.ID <= (SELECT ATE FROM PR_PEDACOS_ESTADO)",
                                "PR.rowid", "PR.NOME"),
               "INSERT OR IGNORE INTO PR_PEDACOS (B, T, S, ID) VALUES (?, ?, ?, ?)", +1);

        sql::Statement contar(db,
                              "INSERT OR REPLACE INTO PR_PEDACOS_CONTAGEM (T, N) VALUES (?1, "
                              "IFNULL((SELECT N FROM PR_PEDACOS_CONTAGEM WHERE T = ?1), 0) + ?2)");
        for (const auto& [pedaco, passo] : contagens) {
            if (passo == 0) continue;
            contar.BindText(1, pedaco);
            contar.BindInt(2, passo);
            contar.Step();
            contar.Reset();
        }
        // The rows kept as a sample of PR follow their names, or go with their rows.
        sql::Exec(db,
                  "UPDATE PR_PEDACOS_AMOSTRA SET NOME = (SELECT NOME FROM PR WHERE PR.rowid = "
                  "PR_PEDACOS_AMOSTRA.ID) WHERE ID IN (SELECT ID FROM temp.PR_PEDACOS_REVER); "
                  "DELETE FROM PR_PEDACOS_AMOSTRA WHERE ID IN (SELECT ID FROM "
                  "temp.PR_PEDACOS_REVER) AND NOT EXISTS (SELECT 1 FROM PR WHERE PR.rowid = "
                  "PR_PEDACOS_AMOSTRA.ID)");
        sql::Exec(db,
                  "DELETE FROM PR_PEDACOS_CONTAGEM WHERE N <= 0; DELETE FROM PR_PEDACOS_SUJOS "
                  "WHERE ID IN (SELECT ID FROM temp.PR_PEDACOS_REVER); DELETE FROM "
                  "temp.PR_PEDACOS_REVER; DELETE FROM temp.PR_PEDACOS_TROCA");
        return tomadas;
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
        // left in it (row ids of the block added later are then noted by the triggers).
        sql::Statement ultima(db,
                              "SELECT rowid FROM PR WHERE rowid > ? AND rowid <= ? ORDER BY rowid "
                              "LIMIT 1 OFFSET ?");
        ultima.BindInt(1, de);
        ultima.BindInt(2, fimDoBloco);
        ultima.BindInt(3, std::max(linhas, 1) - 1);
        const int64_t ate = ultima.Step() ? ultima.ColumnInt(0) : fimDoBloco;

        sql::Exec(db,
                  "CREATE TEMP TABLE IF NOT EXISTS PR_PEDACOS_LOTE (T TEXT NOT NULL, S TEXT NOT "
                  "NULL, ID INTEGER NOT NULL, PRIMARY KEY (T, S, ID)) WITHOUT ROWID; DELETE FROM "
                  "temp.PR_PEDACOS_LOTE");
        sql::Statement cortar(
            db, "INSERT OR IGNORE INTO temp.PR_PEDACOS_LOTE (T, S, ID) " +
                    PedacosDasLinhas("PR WHERE rowid > ? AND rowid <= ?", "rowid", "NOME"));
        cortar.BindInt(1, de);
        cortar.BindInt(2, ate);
        cortar.Step();
        // In key order at the end of the index: one block, read in (T, S, ID) order.
        sql::Statement gravar(db,
                              "INSERT INTO PR_PEDACOS (B, T, S, ID) SELECT ?, T, S, ID FROM "
                              "temp.PR_PEDACOS_LOTE");
        gravar.BindInt(1, bloco);
        gravar.Step();
        sql::Exec(db,
                  "INSERT OR REPLACE INTO PR_PEDACOS_CONTAGEM (T, N) SELECT X.T, X.N + "
                  "IFNULL((SELECT C.N FROM PR_PEDACOS_CONTAGEM AS C WHERE C.T = X.T), 0) FROM "
                  "(SELECT T, count(*) AS N FROM temp.PR_PEDACOS_LOTE GROUP BY T) AS X; "
                  "DELETE FROM temp.PR_PEDACOS_LOTE");
        // The batch's last row and its name, to tell at the next opening whether the rows
        // kept their ids (a rebuild of PR by another tool gives them new ones).
        sql::Statement amostra(db,
                               "INSERT OR REPLACE INTO PR_PEDACOS_AMOSTRA (ID, NOME) SELECT rowid, "
                               "NOME FROM PR WHERE rowid > ? AND rowid <= ? ORDER BY rowid DESC "
                               "LIMIT 1");
        amostra.BindInt(1, de);
        amostra.BindInt(2, ate);
        amostra.Step();
        sql::Statement avancar(db, "UPDATE PR_PEDACOS_ESTADO SET ATE = ?");
        avancar.BindInt(1, ate);
        avancar.Step();
        return ate - de;
    });
}

void GarantirIndiceNomes(sqlite3* db) {
    CriarIndiceNomes(db);
    while (IndexarSujas(db, 1 << kBitsBlocoIndice) > 0) {
    }
    while (IndexarProximoLote(db, 1 << kBitsBlocoIndice) > 0) {
    }
}

SuspensaoIndiceNomes::SuspensaoIndiceNomes(sqlite3* db) : db_(db) {
    if (!LerEstadoIndiceNomes(db_).existe) return;
    // The noted rows first: their pieces may lie past the rows the suspension keeps. The few
    // rows written lately by the registry windows too, so the bulk write leaves the index
    // complete; a file far from complete is left to the background build.
    while (IndexarSujas(db_, 1 << kBitsBlocoIndice) > 0) {
    }
    EstadoIndiceNomes estado = LerEstadoIndiceNomes(db_);
    if (estado.maiorId - estado.ate <= 1 << kBitsBlocoIndice) {
        while (IndexarProximoLote(db_, 1 << kBitsBlocoIndice) > 0) {
        }
        estado = LerEstadoIndiceNomes(db_);
    }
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
              "DELETE FROM PR_PEDACOS; DELETE FROM PR_PEDACOS_CONTAGEM; DELETE FROM "
              "PR_PEDACOS_SUJOS; DELETE FROM PR_PEDACOS_AMOSTRA; UPDATE PR_PEDACOS_ESTADO SET "
              "ATE = 0");
    completoAntes_ = true;
}

bool ConferirIndiceNomes(sqlite3* db) {
    if (!TemIndiceAtual(db)) return true;
    // A sample row not noted as written since, whose id now holds another name or none; or
    // a trigger missing, as when another tool dropped PR and made it again: the writes made
    // since then were never noted.
    const auto desalinhado = [db] {
        const char* kAmostraDesalinhada =
            "SELECT count(*) FROM (SELECT 1 FROM PR_PEDACOS_AMOSTRA AS A LEFT JOIN PR ON "
            "PR.rowid = A.ID WHERE A.ID NOT IN (SELECT ID FROM PR_PEDACOS_SUJOS) AND (PR.rowid "
            "IS NULL OR PR.NOME IS NOT A.NOME) LIMIT 1)";
        const char* kGatilhos =
            "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'PR' AND "
            "name IN ('PR_PEDACOS_AI', 'PR_PEDACOS_AD', 'PR_PEDACOS_AU')";
        return Valor(db, kGatilhos) != 3 || Valor(db, kAmostraDesalinhada) > 0;
    };
    if (!desalinhado()) return true;
    NaTransacao(db, [db, &desalinhado] {
        // Under the write lock: another workstation may have found it first.
        if (TemIndiceAtual(db) && desalinhado())
            sql::Exec(db, "UPDATE PR_PEDACOS_ESTADO SET VERSAO = 0");
        return 0;
    });
    return false;
}

namespace {

// The literal runs of a folded LIKE pattern ("%" and "_" split them), character by character.
std::vector<std::vector<std::string>> TrechosDoPadrao(std::string_view padrao) {
    std::vector<std::vector<std::string>> trechos(1);
    for (size_t pos = 0; pos < padrao.size();) {
        size_t inicio = pos;
        char32_t c = NextUtf8CodePoint(padrao, pos);
        if (c != U'%' && c != U'_')
            trechos.back().emplace_back(padrao.substr(inicio, pos - inicio));
        else if (!trechos.back().empty())
            trechos.emplace_back();
    }
    return trechos;
}

std::string PedacoDoTrecho(const std::vector<std::string>& trecho, size_t i) {
    return trecho[i] + trecho[i + 1] + trecho[i + 2];
}

}  // namespace

std::vector<PedacoPadrao> PedacosDoPadrao(std::string_view padrao) {
    std::vector<PedacoPadrao> pedacos;
    auto acrescentar = [&](std::string texto, bool prefixo) {
        for (const PedacoPadrao& p : pedacos)
            if (p.texto == texto && p.prefixo == prefixo) return;
        pedacos.push_back({std::move(texto), prefixo});
    };
    for (const std::vector<std::string>& trecho : TrechosDoPadrao(padrao)) {
        if (trecho.size() >= 3) {
            for (size_t i = 0; i + 3 <= trecho.size(); ++i)
                acrescentar(PedacoDoTrecho(trecho, i), false);
        } else if (!trecho.empty()) {
            std::string curto;
            for (const std::string& c : trecho) curto += c;
            acrescentar(curto, true);
        }
    }
    return pedacos;
}

std::vector<ParPedacos> ParesDoPadrao(std::string_view padrao) {
    std::vector<ParPedacos> pares;
    for (const std::vector<std::string>& trecho : TrechosDoPadrao(padrao))
        for (size_t i = 0; i + 6 <= trecho.size(); ++i) {
            ParPedacos par{PedacoDoTrecho(trecho, i), PedacoDoTrecho(trecho, i + 3)};
            if (std::find(pares.begin(), pares.end(), par) == pares.end())
                pares.push_back(std::move(par));
        }
    return pares;
}

std::string FimDoPrefixo(const std::string& prefixo) {
    return prefixo + "\xF4\x8F\xBF\xBF";  // U+10FFFF, after any character that follows
}

}  // namespace zorv
