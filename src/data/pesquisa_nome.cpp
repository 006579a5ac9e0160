#include "data/pesquisa_nome.h"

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

std::string Texto(sql::Statement& s, int coluna) {
    return s.ColumnIsNull(coluna) ? std::string() : s.ColumnText(coluna);
}

LinhaProduto LerLinha(sql::Statement& s) {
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

void Vincular(sql::Statement& s, const char* nome, const std::string& valor) {
    if (int i = s.ParameterIndex(nome)) s.BindText(i, valor);
}

void Vincular(sql::Statement& s, const char* nome, int64_t valor) {
    if (int i = s.ParameterIndex(nome)) s.BindInt(i, valor);
}

}  // namespace

void TPesquisaNome::Fechar() {
    linhas_.clear();
    aberta_ = false;
    fim_ = true;
    exato_ = false;
    pedaco_.clear();
}

void TPesquisaNome::Abrir(const std::string& texto, bool qualquerParte) {
    Fechar();
    if (texto.empty()) return;
    sqlite3* db = database_.Handle();
    // Folded by the statements' own upper(), exactly as the names it is compared with.
    sql::Statement maiusculo(db, "SELECT upper(?)");
    maiusculo.BindText(1, texto);
    maiusculo.Step();
    padrao_ = (qualquerParte ? "%" : "") + maiusculo.ColumnText(0) + "%";
    EscolherPedaco();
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

// The rarest piece of the pattern by the index, counted only up to the limit; none (the name
// order) when the pattern has no piece, every piece is frequent or the index is unavailable.
void TPesquisaNome::EscolherPedaco() {
    pedaco_.clear();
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
    sql::Statement contar(db,
                          "SELECT count(*) FROM (SELECT 1 FROM PR_PEDACOS WHERE T = ? LIMIT ?)");
    int64_t menor = kLimitePedaco;
    for (const std::string& pedaco : pedacos) {
        contar.Reset();
        contar.BindText(1, pedaco);
        contar.BindInt(2, kLimitePedaco);
        contar.Step();
        int64_t n = contar.ColumnInt(0);
        if (n < menor) {
            menor = n;
            pedaco_ = pedaco;
        }
        if (n == 0) break;
    }
}

int TPesquisaNome::CarregarMais(int quantas) {
    if (!TemMais() || quantas <= 0) return 0;
    std::string sql = std::string("SELECT ") + kColunas;
    if (exato_) {
        sql +=
            " FROM PR WHERE UPPER(PR.NOME) = UPPER(:NOME) AND IFNULL(PR.CODIGO1, '') = :CODIGO1 "
            "AND IFNULL(PR.CODIGO2, '') = :CODIGO2";
    } else if (!pedaco_.empty()) {
        // The piece's rows first (CROSS JOIN keeps that order of the loops), confirmed by LIKE.
        sql +=
            " FROM PR_PEDACOS AS P CROSS JOIN PR ON PR.rowid = P.ID WHERE P.T = :PEDACO AND "
            "UPPER(PR.NOME) LIKE :PADRAO";
    } else {
        sql += " FROM PR WHERE UPPER(PR.NOME) LIKE :PADRAO";
    }
    bool continuar = !linhas_.empty();
    if (continuar) sql += kDepoisDe;
    sql += kOrdem;

    sql::Statement s(database_.Handle(), sql);
    Vincular(s, ":PADRAO", padrao_);
    Vincular(s, ":PEDACO", pedaco_);
    Vincular(s, ":NOME", nomeExato_);
    Vincular(s, ":CODIGO1", codigo1Exato_);
    Vincular(s, ":CODIGO2", codigo2Exato_);
    if (continuar) {
        Vincular(s, ":ULTIMO", linhas_.back().NOME);
        Vincular(s, ":ID", linhas_.back().Id);
    }
    Vincular(s, ":LINHAS", static_cast<int64_t>(quantas));
    int lidas = 0;
    while (s.Step()) {
        linhas_.push_back(LerLinha(s));
        ++lidas;
    }
    if (lidas < quantas) fim_ = true;
    return lidas;
}

void TPesquisaNome::CarregarTudo() {
    while (CarregarMais(std::numeric_limits<int>::max() / 2) > 0) {
    }
}

}  // namespace zorv
