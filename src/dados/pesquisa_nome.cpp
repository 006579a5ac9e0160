#include "dados/pesquisa_nome.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "core/accents.h"
#include "dados/construtor_indice_nomes.h"
#include "engines/sql_statement.h"

namespace zorv {
namespace {

constexpr char kColunas[] =
    "PR.rowid, PR.CODIGO1, PR.CODIGO2, PR.NOME, PR.UNIDADE, PR.ALIQ_ECF, PR.PRCO_VSTA, "
    "PR.PRCO_PRZO, PR.ALIQ_ICMS";
// After the last row read: NOME, then row id for equal names (the order of the NOME index).
constexpr char kDepoisDe[] = " AND PR.NOME >= :ULTIMO AND (PR.NOME > :ULTIMO OR PR.rowid > :ID)";
constexpr char kOrdem[] = " ORDER BY PR.NOME, PR.rowid LIMIT :LINHAS";

std::string Texto(TComandoBanco& s, int coluna) {
    return s.ColumnIsNull(coluna) ? std::string() : s.ColumnText(coluna);
}

LinhaProduto LerLinha(TComandoBanco& s) {
    LinhaProduto linha;
    linha.Id = s.ColumnInt(0);
    linha.CODIGO1 = Texto(s, 1);
    linha.CODIGO2 = Texto(s, 2);
    linha.NOME = Texto(s, 3);
    linha.UNIDADE = Texto(s, 4);
    linha.ALIQ_ECF = Texto(s, 5);
    linha.PRCO_VSTA = s.ColumnDouble(6);
    linha.PRCO_PRZO = s.ColumnDouble(7);
    linha.ALIQ_ICMS = s.ColumnDouble(8);
    return linha;
}

void Vincular(TComandoBanco& s, const char* nome, const std::string& valor) {
    if (int i = s.ParameterIndex(nome)) s.BindText(i, valor);
}

// What may stop a statement: a budget of engine steps (thousands), a deadline, or both.
struct Limite {
    int passos = 0;                           // 0: no budget
    const MonotonicClock* relogio = nullptr;  // null: no deadline
    MonoTime prazo{};
    bool semPassos = false, semTempo = false;
};

int LimiteEsgotado(void* dados) {
    auto* limite = static_cast<Limite*>(dados);
    if (limite->passos > 0 && --limite->passos == 0) limite->semPassos = true;
    if (limite->relogio && limite->relogio->Now() >= limite->prazo) limite->semTempo = true;
    return limite->semPassos || limite->semTempo;
}

// Reads the rows of `s` into `lidas` within `limite`; false when its time ran out (the
// rows read so far stay), true otherwise (also when the budget of steps ran out).
bool LerDentroDoLimite(sqlite3* db, TComandoBanco& s, Limite& limite,
                       std::vector<LinhaProduto>& lidas) {
    const bool limitado = db && (limite.passos > 0 || limite.relogio);
    if (limitado) sqlite3_progress_handler(db, 1000, LimiteEsgotado, &limite);
    try {
        while (!limite.semTempo && s.Step()) lidas.push_back(LerLinha(s));
    } catch (const EDatabaseError&) {
        if (limitado) sqlite3_progress_handler(db, 0, nullptr, nullptr);
        if (!limite.semPassos && !limite.semTempo) throw;
        return !limite.semTempo;
    }
    if (limitado) sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return !limite.semTempo;
}

// While the background build runs, the file's lock is waited for a short time only: a
// batch that commits on a slow disk would otherwise hold the keystroke for as long. Gives
// the connection its own wait back at the end.
class EsperaCurtaNoPreparo {
  public:
    EsperaCurtaNoPreparo(TDatabase& database, std::chrono::milliseconds espera) {
        ConstrutorIndiceNomes* construtor = database.ConstrucaoIndiceNomes();
        if (database.Motor().Servidor() || !construtor || !construtor->Construindo()) return;
        db_ = database.Handle();
        sql::Statement atual(db_, "PRAGMA busy_timeout");
        anterior_ = atual.Step() ? static_cast<int>(atual.ColumnInt(0)) : 0;
        sqlite3_busy_timeout(db_, static_cast<int>(espera.count()));
    }
    ~EsperaCurtaNoPreparo() {
        if (db_) sqlite3_busy_timeout(db_, anterior_);
    }
    // Whether the last failure was the lock still held after the short wait.
    bool Bloqueado() const { return db_ && (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_BUSY; }

  private:
    sqlite3* db_ = nullptr;
    int anterior_ = 0;
};

void Vincular(TComandoBanco& s, const char* nome, int64_t valor) {
    if (int i = s.ParameterIndex(nome)) s.BindInt(i, valor);
}

}  // namespace

void TPesquisaNome::Fechar() {
    linhas_.clear();
    aberta_ = false;
    fim_ = true;
    exato_ = false;
    candidatos_.clear();
    par_.reset();
    emPreparo_ = false;
    pelosPedacos_ = false;
    parcial_ = false;
    achadas_.clear();
    proximaAchada_ = 0;
    tentarVarredura_ = false;
    servidorPorIndice_ = false;
}

void TPesquisaNome::Abrir(const std::string& texto, bool qualquerParte) {
    Fechar();
    if (texto.empty()) return;
    padrao_ = (qualquerParte ? "%" : "") + DobrarParaPesquisa(texto) + "%";
    aberta_ = true;
    fim_ = false;
    prazo_ = Relogio().Now() + limites_.esperaPendentes;
    EsperaCurtaNoPreparo espera(database_, limites_.esperaBloqueioNoPreparo);
    try {
        EscolherPlano();
        CarregarMais();
    } catch (const EDatabaseError&) {
        if (!espera.Bloqueado()) throw;
        // A batch of the build held the file past the short wait: the rows read so far are
        // shown, and the result says it is partial.
        parcial_ = true;
        fim_ = true;
        pelosPedacos_ = false;
        tentarVarredura_ = false;
    }
    emPreparo_ = false;  // the pages read later are asked for one by one
}

void TPesquisaNome::AbrirExato(const std::string& nome, const std::string& codigo1,
                               const std::string& codigo2) {
    Fechar();
    nomeExato_ = nome;
    codigo1Exato_ = codigo1;
    codigo2Exato_ = codigo2;
    exato_ = true;
    aberta_ = true;
    fim_ = false;
    CarregarTudo();
}

// The pieces of the pattern, rarest first, by the counts kept beside the index (a short
// literal run counts every piece it begins). The server answers LIKE from its own trigram
// index of the folded names and needs no plan.
void TPesquisaNome::EscolherPlano() {
    if (database_.Motor().Servidor()) return;
    sqlite3* db = database_.Handle();
    const EstadoIndiceNomes estado = [db] {
        try {
            return LerEstadoIndiceNomes(db);
        } catch (const EDatabaseError&) {
            // A file locked by another connection is no file without an index.
            if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY) throw;
            // A file without the products table fails in the search's own statement.
            return EstadoIndiceNomes{};
        }
    }();
    maiorId_ = estado.maiorId;
    indexadasAte_ = estado.existe ? std::min(estado.ate, estado.maiorId) : 0;
    sujas_ = estado.sujas;
    // Rows written since the index last looked, by this program or another one.
    if (!estado.Completo()) database_.AvisarIndiceNomes();
    std::vector<PedacoPadrao> pedacos = PedacosDoPadrao(padrao_);
    if (pedacos.empty()) return;  // wildcards alone: nearly every name, in name order
    std::vector<std::pair<int64_t, PedacoPadrao>> contagens;
    if (estado.existe) {
        sql::Statement exato(db, "SELECT N FROM PR_PEDACOS_CONTAGEM WHERE T = ?");
        sql::Statement prefixo(db,
                               "SELECT total(N) FROM PR_PEDACOS_CONTAGEM WHERE T >= ? AND T < ?");
        for (PedacoPadrao& pedaco : pedacos) {
            sql::Statement& s = pedaco.prefixo ? prefixo : exato;
            s.BindText(1, pedaco.texto);
            if (pedaco.prefixo) s.BindText(2, FimDoPrefixo(pedaco.texto));
            contagens.emplace_back(s.Step() ? static_cast<int64_t>(s.ColumnDouble(0)) : 0,
                                   std::move(pedaco));
            s.Reset();
        }
    } else {
        for (PedacoPadrao& pedaco : pedacos) contagens.emplace_back(0, std::move(pedaco));
    }
    // The pair of pieces to read a text of frequent pieces by: the one whose pieces are
    // rarest together, as if they came independently.
    par_.reset();
    double menorProduto = std::numeric_limits<double>::max();
    for (ParPedacos& par : ParesDoPadrao(padrao_)) {
        auto contagem = [&](const std::string& texto) {
            for (const auto& [n, pedaco] : contagens)
                if (!pedaco.prefixo && pedaco.texto == texto) return static_cast<double>(n);
            return 0.0;
        };
        const double produto = contagem(par.primeiro) * contagem(par.seguinte);
        if (produto < menorProduto) {
            menorProduto = produto;
            par_ = std::move(par);
        }
    }
    std::stable_sort(contagens.begin(), contagens.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, pedaco] : contagens) candidatos_.push_back(std::move(pedaco));
    // Rows the index does not hold yet, or holds by an older name, count as holding every
    // piece. While there are many (the index is being built), the first screenful has the
    // time of `esperaPendentes`: the page cache is cold after every batch the build writes,
    // so the engine's steps say little of the time a statement takes.
    const int64_t pendentes = maiorId_ - indexadasAte_ + sujas_;
    emPreparo_ = pendentes > kLinhasPorLoteIndice;
    if (contagens.front().first + pendentes < limites_.pedacoRaro) {
        par_.reset();  // a rare piece has few rows to read already
        LerPelosPedacos();
    } else {
        tentarVarredura_ = true;
    }
}

// Every row of the text, read through its rarest piece for the indexed rows and by row id
// for the rest and for the rows written since they were indexed (a row met twice counts
// once), then put in name order for the pages.
//
// The rarest piece's postings alone, or for a text of frequent pieces the postings of its
// chosen pair (six characters of the text, kept together in the index): looking a row up
// among another piece's postings costs about as much as confirming its name, and the other
// pieces of a text seldom leave a row out (pieces overlap: "L S" comes with "SAL", "A A" of
// "AGUA AGUA" with " AG"); reading the postings is cheap beside either.
void TPesquisaNome::LerPelosPedacos() {
    pelosPedacos_ = true;
    const PedacoPadrao& raro = candidatos_[0];
    const char* filtro = par_           ? " AND P.T = :T AND P.S = :S"
                         : raro.prefixo ? " AND P.T >= :T AND P.T < :FIM"
                                        : " AND P.T = :T";
    // The blocks of the index one by one (the key starts with the block), the rows of the
    // rarest piece in each.
    const std::string sql =
        "WITH RECURSIVE K(B) AS (SELECT 0 UNION ALL SELECT B + 1 FROM K WHERE B < :ULTIMO) "
        "SELECT " +
        std::string(kColunas) +
        " FROM K CROSS JOIN PR_PEDACOS AS P CROSS JOIN PR ON PR.rowid = P.ID WHERE P.B = K.B" +
        filtro + " AND DOBRA(PR.NOME) LIKE :PADRAO";
    std::vector<LinhaProduto> lidas;
    if (indexadasAte_ > 0) {
        auto comando = database_.Motor().Preparar(sql);
        TComandoBanco& s = *comando;
        Vincular(s, ":ULTIMO", indexadasAte_ >> kBitsBlocoIndice);
        Vincular(s, ":T", par_ ? par_->primeiro : raro.texto);
        Vincular(s, ":S", par_ ? par_->seguinte : std::string());
        Vincular(s, ":FIM", FimDoPrefixo(raro.texto));
        Vincular(s, ":PADRAO", padrao_);
        Limite limite{.relogio = RelogioDoPreparo(), .prazo = prazo_};
        if (!LerDentroDoLimite(database_.Handle(), s, limite, lidas)) parcial_ = true;
    }
    // The rows the index does not hold yet, and those written since they were indexed,
    // within one budget, so a keystroke never waits for a scan of a large file; past it the
    // rows found so far are shown and the result says it is partial.
    auto lerAParte = [&](const std::string& sql) {
        if (parcial_) return;  // the time is spent already
        auto comando = database_.Motor().Preparar(std::string("SELECT ") + kColunas + sql);
        Vincular(*comando, ":ATE", indexadasAte_);
        Vincular(*comando, ":PADRAO", padrao_);
        Limite limite{.relogio = &Relogio(), .prazo = prazo_};
        if (!LerDentroDoLimite(database_.Handle(), *comando, limite, lidas)) parcial_ = true;
    };
    if (indexadasAte_ < maiorId_)
        lerAParte(" FROM PR WHERE PR.rowid > :ATE AND DOBRA(PR.NOME) LIKE :PADRAO");
    if (sujas_ > 0)
        lerAParte(
            " FROM PR_PEDACOS_SUJOS AS S CROSS JOIN PR ON PR.rowid = S.ID WHERE DOBRA(PR.NOME) "
            "LIKE :PADRAO");
    // A row met through two pieces that begin with the same short text, or both through the
    // index and as a row written since, counts once.
    std::sort(lidas.begin(), lidas.end(),
              [](const LinhaProduto& a, const LinhaProduto& b) { return a.Id < b.Id; });
    lidas.erase(
        std::unique(lidas.begin(), lidas.end(),
                    [](const LinhaProduto& a, const LinhaProduto& b) { return a.Id == b.Id; }),
        lidas.end());
    // The engine's name order: bytes of the text, then row id.
    std::sort(lidas.begin(), lidas.end(), [](const LinhaProduto& a, const LinhaProduto& b) {
        return std::tie(a.NOME, a.Id) < std::tie(b.NOME, b.Id);
    });
    achadas_ = std::move(lidas);
    proximaAchada_ = 0;
}

std::string TPesquisaNome::Sql(bool continuar) const {
    std::string sql = std::string("SELECT ") + kColunas;
    if (exato_) {
        sql +=
            " FROM PR WHERE UPPER(PR.NOME) = UPPER(:NOME) AND COALESCE(PR.CODIGO1, '') = :CODIGO1 "
            "AND COALESCE(PR.CODIGO2, '') = :CODIGO2";
    } else if (database_.Motor().Servidor()) {
        // The server's planner guesses how many names hold the text and, guessing wrong,
        // either reads the whole name order for a rare text or every match of a frequent
        // one. So a page is looked for in a window of the name order first (a frequent text
        // fills it there), and otherwise taken from the matches of the trigram index alone
        // (a text that did not fill the window has few of them).
        const std::string depois = continuar ? kDepoisDe : "";
        if (servidorPorIndice_)
            return std::string("WITH M AS MATERIALIZED (SELECT ") + kColunas +
                   " FROM PR WHERE DOBRA(PR.NOME) LIKE :PADRAO" + depois +
                   ") SELECT * FROM M AS PR" + kOrdem;
        return std::string("SELECT * FROM (SELECT ") + kColunas + " FROM PR WHERE TRUE" + depois +
               " ORDER BY PR.NOME, PR.rowid LIMIT :JANELA) AS PR" +
               " WHERE DOBRA(PR.NOME) LIKE :PADRAO" + kOrdem;
    } else {
        sql += " FROM PR WHERE DOBRA(PR.NOME) LIKE :PADRAO";
    }
    if (continuar) sql += kDepoisDe;
    return sql + kOrdem;
}

// Reads up to `quantas` rows; with an `orcamento` (thousands of engine steps) it gives up
// past it, reads nothing and returns -1. While the index is being built the first screenful
// stops at its time too, with the rows found so far (the first ones in name order), and
// says it is partial. On a server a window that did not fill the page is read again
// through the index, so the page is whole either way.
int TPesquisaNome::Ler(int quantas, int orcamento) {
    const bool servidor = !exato_ && database_.Motor().Servidor();
    // A window for everything that is left would be the whole name order.
    if (servidor && quantas > kLinhasPorPagina * 20) servidorPorIndice_ = true;
    bool continuar = !linhas_.empty();
    auto comando = database_.Motor().Preparar(Sql(continuar));
    TComandoBanco& s = *comando;
    Vincular(s, ":PADRAO", padrao_);
    Vincular(s, ":NOME", nomeExato_);
    Vincular(s, ":CODIGO1", codigo1Exato_);
    Vincular(s, ":CODIGO2", codigo2Exato_);
    if (continuar) {
        Vincular(s, ":ULTIMO", linhas_.back().NOME);
        Vincular(s, ":ID", linhas_.back().Id);
    }
    Vincular(s, ":LINHAS", static_cast<int64_t>(quantas));
    Vincular(s, ":JANELA", static_cast<int64_t>(quantas) * limites_.janelaServidor);
    std::vector<LinhaProduto> lidas;
    // Only the file's searches have a budget (the server's have no plan to choose).
    Limite limite{.relogio = RelogioDoPreparo(), .prazo = prazo_};
    limite.passos = orcamento;
    sqlite3* db = servidor || exato_ ? nullptr : database_.Handle();
    if (!LerDentroDoLimite(db, s, limite, lidas)) {
        parcial_ = true;
        fim_ = true;
    } else if (limite.semPassos) {
        return -1;
    }
    int n = static_cast<int>(lidas.size());
    if (servidor && !servidorPorIndice_ && n < quantas) {
        servidorPorIndice_ = true;  // from here on: few matches, read by the index
        return Ler(quantas, orcamento);
    }
    for (LinhaProduto& linha : lidas) linhas_.push_back(std::move(linha));
    if (n < quantas) fim_ = true;
    return n;
}

int TPesquisaNome::CarregarMais(int quantas) {
    if (!TemMais() || quantas <= 0) return 0;
    if (pelosPedacos_) {
        const size_t n = std::min(static_cast<size_t>(quantas), achadas_.size() - proximaAchada_);
        for (size_t i = 0; i < n; ++i) linhas_.push_back(std::move(achadas_[proximaAchada_++]));
        if (proximaAchada_ >= achadas_.size()) fim_ = true;
        return static_cast<int>(n);
    }
    if (tentarVarredura_) {
        // A frequent text fills its screenful early in name order; a text rare as a whole
        // spends the budget and is read through its pieces instead.
        tentarVarredura_ = false;
        int lidas = Ler(quantas, limites_.orcamentoVarredura);
        if (lidas >= 0) return lidas;
        LerPelosPedacos();
        return CarregarMais(quantas);
    }
    return Ler(quantas, 0);
}

void TPesquisaNome::CarregarTudo() {
    while (CarregarMais(std::numeric_limits<int>::max() / 2) > 0) {
    }
}

}  // namespace zorv
