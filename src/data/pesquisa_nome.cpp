#include "data/pesquisa_nome.h"

#include <algorithm>
#include <limits>

#include "data/indice_nomes.h"
#include "data/sql_statement.h"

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

void Vincular(TComandoBanco& s, const char* nome, int64_t valor) {
    if (int i = s.ParameterIndex(nome)) s.BindInt(i, valor);
}

}  // namespace

void TPesquisaNome::Fechar() {
    linhas_.clear();
    aberta_ = false;
    fim_ = true;
    exato_ = false;
    pedacos_.clear();
    candidatos_.clear();
    tentarVarredura_ = false;
    servidorPorIndice_ = false;
}

void TPesquisaNome::Abrir(const std::string& texto, bool qualquerParte) {
    Fechar();
    if (texto.empty()) return;
    // Folded by the statements' own upper(), exactly as the names it is compared with.
    auto maiusculo = database_.Motor().Preparar("SELECT upper(?)");
    maiusculo->BindText(1, texto);
    maiusculo->Step();
    padrao_ = (qualquerParte ? "%" : "") + maiusculo->ColumnText(0) + "%";
    EscolherPlano();
    aberta_ = true;
    fim_ = false;
    CarregarMais();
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

// The pieces of the pattern, rarest first, by the counts kept beside the index. The server
// answers LIKE from its own trigram index of the names and needs no plan.
void TPesquisaNome::EscolherPlano() {
    if (database_.Motor().Servidor()) return;
    std::vector<std::string> pedacos = PedacosDoPadrao(padrao_);
    if (pedacos.empty()) return;
    sqlite3* db = database_.Handle();
    if (indiceVerificado_ != db) {
        indiceVerificado_ = db;
        try {
            GarantirIndiceNomes(db);
            indiceDisponivel_ = true;
        } catch (const EDatabaseError&) {
            // A file that cannot be written now (locked, read-only) is searched in name order.
            indiceDisponivel_ = false;
        }
    }
    if (!indiceDisponivel_) return;
    sql::Statement contar(db, "SELECT N FROM PR_PEDACOS_CONTAGEM WHERE T = ?");
    std::vector<std::pair<int64_t, std::string>> contagens;
    for (const std::string& pedaco : pedacos) {
        contar.BindText(1, pedaco);
        contagens.emplace_back(contar.Step() ? contar.ColumnInt(0) : 0, pedaco);
        contar.Reset();
    }
    std::stable_sort(contagens.begin(), contagens.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [n, pedaco] : contagens) candidatos_.push_back(pedaco);
    if (contagens.front().first < limites_.pedacoRaro)
        pedacos_ = candidatos_;
    else
        tentarVarredura_ = true;
    if (pedacos_.size() > 3) pedacos_.resize(3);
}

std::string TPesquisaNome::Sql(bool continuar) const {
    std::string sql = std::string("SELECT ") + kColunas;
    if (exato_) {
        sql +=
            " FROM PR WHERE UPPER(PR.NOME) = UPPER(:NOME) AND COALESCE(PR.CODIGO1, '') = :CODIGO1 "
            "AND COALESCE(PR.CODIGO2, '') = :CODIGO2";
    } else if (!pedacos_.empty()) {
        // The rarest piece's rows first (CROSS JOIN keeps that order of the loops), kept when
        // they hold the next pieces too, and only then read from PR and confirmed by LIKE.
        sql += " FROM PR_PEDACOS AS P CROSS JOIN PR ON PR.rowid = P.ID WHERE P.T = :PEDACO1";
        for (size_t i = 1; i < pedacos_.size(); ++i)
            sql += " AND EXISTS (SELECT 1 FROM PR_PEDACOS AS Q WHERE Q.T = :PEDACO" +
                   std::to_string(i + 1) + " AND Q.ID = P.ID)";
        sql += " AND UPPER(PR.NOME) LIKE :PADRAO";
    } else if (database_.Motor().Servidor()) {
        // The server's planner guesses how many names hold the text and, guessing wrong,
        // either reads the whole name order for a rare text or every match of a frequent
        // one. So a page is looked for in a window of the name order first (a frequent text
        // fills it there), and otherwise taken from the matches of the trigram index alone
        // (a text that did not fill the window has few of them).
        const std::string depois = continuar ? kDepoisDe : "";
        if (servidorPorIndice_)
            return std::string("WITH M AS MATERIALIZED (SELECT ") + kColunas +
                   " FROM PR WHERE UPPER(PR.NOME) LIKE :PADRAO" + depois +
                   ") SELECT * FROM M AS PR" + kOrdem;
        return std::string("SELECT * FROM (SELECT ") + kColunas + " FROM PR WHERE TRUE" + depois +
               " ORDER BY PR.NOME, PR.rowid LIMIT :JANELA) AS PR" +
               " WHERE UPPER(PR.NOME) LIKE :PADRAO" + kOrdem;
    } else {
        sql += " FROM PR WHERE UPPER(PR.NOME) LIKE :PADRAO";
    }
    if (continuar) sql += kDepoisDe;
    return sql + kOrdem;
}

namespace {

// Stops a statement once its budget of engine steps is spent.
int OrcamentoEsgotado(void* restante) {
    return --*static_cast<int*>(restante) < 0;
}

}  // namespace

// Reads up to `quantas` rows; with an `orcamento` (thousands of engine steps) it gives up
// past it, reads nothing and returns -1. On a server a window that did not fill the page
// is read again through the index, so the page is whole either way.
int TPesquisaNome::Ler(int quantas, int orcamento) {
    const bool servidor = !exato_ && database_.Motor().Servidor();
    // A window for everything that is left would be the whole name order.
    if (servidor && quantas > kLinhasPorPagina * 20) servidorPorIndice_ = true;
    bool continuar = !linhas_.empty();
    auto comando = database_.Motor().Preparar(Sql(continuar));
    TComandoBanco& s = *comando;
    Vincular(s, ":PADRAO", padrao_);
    for (size_t i = 0; i < pedacos_.size(); ++i)
        Vincular(s, (":PEDACO" + std::to_string(i + 1)).c_str(), pedacos_[i]);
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
    int restante = orcamento;
    // Only the file's searches have a budget (the server's have no plan to choose).
    sqlite3* db = orcamento > 0 ? database_.Handle() : nullptr;
    if (db) sqlite3_progress_handler(db, 1000, OrcamentoEsgotado, &restante);
    try {
        while (s.Step()) lidas.push_back(LerLinha(s));
    } catch (const EDatabaseError&) {
        if (db) sqlite3_progress_handler(db, 0, nullptr, nullptr);
        if (db && restante < 0) return -1;
        throw;
    }
    if (db) sqlite3_progress_handler(db, 0, nullptr, nullptr);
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
    if (tentarVarredura_) {
        // A frequent text fills its screenful early in name order; a text rare as a whole
        // spends the budget and is read through its pieces instead.
        tentarVarredura_ = false;
        int lidas = Ler(quantas, limites_.orcamentoVarredura);
        if (lidas >= 0) return lidas;
        pedacos_.assign(candidatos_.begin(),
                        candidatos_.begin() + std::min<size_t>(3, candidatos_.size()));
    }
    return Ler(quantas, 0);
}

void TPesquisaNome::CarregarTudo() {
    while (CarregarMais(std::numeric_limits<int>::max() / 2) > 0) {
    }
}

}  // namespace zorv
