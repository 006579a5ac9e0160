#include "dados/diario_vendas.h"

#include "engines/sql_statement.h"

namespace zorv {
namespace {

// DV: one entry per sale kept for the server (ID_SERVIDOR null) or per state change of a
// server sale (ID_SERVIDOR its id); DL: the lines of the journal's sales; PC: the products.
constexpr char kSqlEsquema[] =
    "CREATE TABLE IF NOT EXISTS DV (SEQ INTEGER PRIMARY KEY AUTOINCREMENT, ID_SERVIDOR INTEGER, "
    "CHAVE TEXT, DATA REAL, USUARIO TEXT, CNPJ_CPF TEXT, FORMA_PAGTO TEXT, "
    "FORMA_PAGTO_NOME TEXT, TOTAL_BRUTO REAL, DESCONTO REAL, TOTAL_LIQU REAL, VALOR_PAGO REAL, "
    "TROCO REAL, DOCUMENTO TEXT, COO INTEGER, CCF INTEGER, NUM_SERIE TEXT, SITUACAO TEXT);"
    "CREATE TABLE IF NOT EXISTS DL (SEQ INTEGER, ORDEM INTEGER, CODIGO1 TEXT, NOME TEXT, "
    "UNIDADE TEXT, QTDE TEXT, PRCO_UNTR TEXT, PRCO_TOTL TEXT, PRIMARY KEY (SEQ, ORDEM));"
    "CREATE TABLE IF NOT EXISTS PC (CODIGO1 TEXT PRIMARY KEY, NOME TEXT, UNIDADE TEXT, "
    "ALIQ_ECF TEXT, PRCO_VSTA REAL, PRCO_PRZO REAL)";
constexpr char kSqlColunas[] =
    "SELECT SEQ, COALESCE(ID_SERVIDOR, 0), CHAVE, DATA, USUARIO, CNPJ_CPF, FORMA_PAGTO, "
    "FORMA_PAGTO_NOME, TOTAL_BRUTO, DESCONTO, TOTAL_LIQU, VALOR_PAGO, TROCO, DOCUMENTO, "
    "COALESCE(COO, 0), COALESCE(CCF, 0), NUM_SERIE, SITUACAO FROM DV ";
constexpr char kSqlGuardarProduto[] = "INSERT OR REPLACE INTO PC VALUES (?, ?, ?, ?, ?, ?)";

// A journal sale's id is its entry's number, negative so that it never meets a server id.
TDiarioVendas::TEntrada LerEntrada(sql::Statement& s) {
    TDiarioVendas::TEntrada e;
    e.Seq = s.ColumnInt(0);
    e.IdServidor = s.ColumnInt(1);
    TVendaRegistro& v = e.Venda;
    v.Id = e.IdServidor > 0 ? e.IdServidor : -e.Seq;
    v.Chave = s.ColumnText(2);
    v.Data = TDateTime(s.ColumnDouble(3));
    v.Usuario = s.ColumnText(4);
    v.CNPJCPF = s.ColumnText(5);
    v.FormaPagto = s.ColumnText(6);
    v.FormaPagtoNome = s.ColumnText(7);
    v.TotalBruto = s.ColumnDouble(8);
    v.Desconto = s.ColumnDouble(9);
    v.TotalLiqu = s.ColumnDouble(10);
    v.ValorPago = s.ColumnDouble(11);
    v.Troco = s.ColumnDouble(12);
    v.Documento = s.ColumnText(13);
    v.COO = s.ColumnInt(14);
    v.CCF = s.ColumnInt(15);
    v.NumSerie = s.ColumnText(16);
    v.Situacao = s.ColumnText(17);
    return e;
}

void BindOuNulo(sql::Statement& s, int indice, int64_t valor) {
    if (valor > 0)
        s.BindInt(indice, valor);
    else
        s.BindNull(indice);
}

}  // namespace

TDiarioVendas::TDiarioVendas(std::string arquivo, const std::string& senha)
    : arquivo_(std::move(arquivo)) {
    if (senha.empty())
        throw EDatabaseError("Senha do diário de vendas não informada para \"" + arquivo_ + "\"");
    sql::Connection conexao(sql::OpenKeyed(arquivo_, senha, true));
    try {
        // The first read decrypts the first page: a wrong key fails here.
        sql::Statement(conexao.get(), "SELECT count(*) FROM sqlite_master").Step();
    } catch (const EDatabaseError&) {
        throw EDatabaseError("Não foi possível abrir o diário de vendas \"" + arquivo_ +
                             "\": a senha está incorreta ou o arquivo não é um diário deste "
                             "programa");
    }
    // Each commit is on the disk before it returns: a sale prints only once it is safe here.
    sql::Exec(conexao.get(), "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL");
    sqlite3_busy_timeout(conexao.get(), 5000);
    sql::Exec(conexao.get(), kSqlEsquema);
    db_ = conexao.Release();
    ContarPendentes();
}

TDiarioVendas::~TDiarioVendas() {
    if (db_) sqlite3_close_v2(db_);
}

void TDiarioVendas::Transacao(const std::function<void()>& acao) {
    sql::Exec(db_, "BEGIN IMMEDIATE");
    try {
        acao();
        sql::Exec(db_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void TDiarioVendas::ContarPendentes() {
    sql::Statement s(db_, "SELECT count(*) FROM DV WHERE SITUACAO <> ?");
    s.BindText(1, kSituacaoApagada);
    pendentes_ = s.Step() ? static_cast<int>(s.ColumnInt(0)) : 0;
}

int64_t TDiarioVendas::Gravar(TVendaRegistro& venda, const std::vector<TLinhaVenda>& linhas) {
    if (venda.Chave.empty()) venda.Chave = NovaChaveVenda();
    Transacao([&] {
        sql::Statement s(db_,
                         "INSERT INTO DV (CHAVE, DATA, USUARIO, CNPJ_CPF, FORMA_PAGTO, "
                         "FORMA_PAGTO_NOME, TOTAL_BRUTO, DESCONTO, TOTAL_LIQU, VALOR_PAGO, TROCO, "
                         "DOCUMENTO, COO, CCF, NUM_SERIE, SITUACAO) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        s.BindText(1, venda.Chave);
        s.BindDouble(2, venda.Data.value);
        s.BindText(3, venda.Usuario);
        s.BindText(4, venda.CNPJCPF);
        s.BindText(5, venda.FormaPagto);
        s.BindText(6, venda.FormaPagtoNome);
        s.BindDouble(7, venda.TotalBruto);
        s.BindDouble(8, venda.Desconto);
        s.BindDouble(9, venda.TotalLiqu);
        s.BindDouble(10, venda.ValorPago);
        s.BindDouble(11, venda.Troco);
        s.BindText(12, venda.Documento);
        BindOuNulo(s, 13, venda.COO);
        BindOuNulo(s, 14, venda.CCF);
        s.BindText(15, venda.NumSerie);
        s.BindText(16, venda.Situacao);
        s.Step();
        const int64_t seq = sqlite3_last_insert_rowid(db_);
        sql::Statement l(db_, "INSERT INTO DL VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        int ordem = 0;
        for (const TLinhaVenda& linha : linhas) {
            l.Reset();
            l.BindInt(1, seq);
            l.BindInt(2, ++ordem);
            l.BindText(3, linha.Codigo1);
            l.BindText(4, linha.Nome);
            l.BindText(5, linha.Unidade);
            l.BindText(6, linha.Qtde);
            l.BindText(7, linha.PrcoUntr);
            l.BindText(8, linha.PrcoTotl);
            l.Step();
        }
        venda.Id = -seq;
    });
    ContarPendentes();
    return venda.Id;
}

void TDiarioVendas::MudarSituacao(int64_t id, const std::string& situacao, int64_t coo,
                                  int64_t ccf) {
    Transacao([&] {
        if (id > 0) {
            // A later state of the same server sale replaces the one still waiting.
            sql::Statement existe(db_, "SELECT SEQ FROM DV WHERE ID_SERVIDOR = ?");
            existe.BindInt(1, id);
            if (!existe.Step()) {
                sql::Statement s(db_, "INSERT INTO DV (ID_SERVIDOR, SITUACAO) VALUES (?, ?)");
                s.BindInt(1, id);
                s.BindText(2, situacao);
                s.Step();
            }
        }
        sql::Statement s(db_,
                         "UPDATE DV SET SITUACAO = ?, COO = COALESCE(?, COO), "
                         "CCF = COALESCE(?, CCF) WHERE " +
                             std::string(id > 0 ? "ID_SERVIDOR = ?" : "SEQ = ?"));
        s.BindText(1, situacao);
        BindOuNulo(s, 2, coo);
        BindOuNulo(s, 3, ccf);
        s.BindInt(4, id > 0 ? id : -id);
        s.Step();
    });
    ContarPendentes();
}

int TDiarioVendas::MarcarCupomCancelado(const std::string& numSerie, int64_t coo) {
    sql::Statement s(db_,
                     "UPDATE DV SET SITUACAO = ? WHERE ID_SERVIDOR IS NULL AND DOCUMENTO = ? "
                     "AND COO = ? AND COALESCE(NUM_SERIE, '') = ?");
    s.BindText(1, kSituacaoCancelado);
    s.BindText(2, kDocumentoCupom);
    s.BindInt(3, coo);
    s.BindText(4, numSerie);
    s.Step();
    return sqlite3_changes(db_);
}

std::vector<TVendaRegistro> TDiarioVendas::VendasImprimindo(const std::string& numSerie) {
    sql::Statement s(db_, std::string(kSqlColunas) +
                              "WHERE ID_SERVIDOR IS NULL AND SITUACAO = ? AND DOCUMENTO = ? "
                              "AND COALESCE(NUM_SERIE, '') = ? ORDER BY SEQ");
    s.BindText(1, kSituacaoImprimindo);
    s.BindText(2, kDocumentoCupom);
    s.BindText(3, numSerie);
    std::vector<TVendaRegistro> vendas;
    while (s.Step()) vendas.push_back(LerEntrada(s).Venda);
    return vendas;
}

bool TDiarioVendas::LerVenda(const std::string& chave, TVendaRegistro& venda) {
    sql::Statement s(db_, std::string(kSqlColunas) +
                              "WHERE ID_SERVIDOR IS NULL AND CHAVE = ? AND SITUACAO <> ?");
    s.BindText(1, chave);
    s.BindText(2, kSituacaoApagada);
    if (!s.Step()) return false;
    venda = LerEntrada(s).Venda;
    return true;
}

bool TDiarioVendas::Vazio() {
    sql::Statement s(db_, "SELECT 1 FROM DV LIMIT 1");
    return !s.Step();
}

std::optional<TDiarioVendas::TEntrada> TDiarioVendas::Primeira() {
    sql::Statement s(db_, std::string(kSqlColunas) + "ORDER BY SEQ LIMIT 1");
    if (!s.Step()) return std::nullopt;
    TEntrada entrada = LerEntrada(s);
    sql::Statement l(db_,
                     "SELECT CODIGO1, NOME, UNIDADE, QTDE, PRCO_UNTR, PRCO_TOTL FROM DL "
                     "WHERE SEQ = ? ORDER BY ORDEM");
    l.BindInt(1, entrada.Seq);
    while (l.Step())
        entrada.Linhas.push_back({l.ColumnText(0), l.ColumnText(1), l.ColumnText(2),
                                  l.ColumnText(3), l.ColumnText(4), l.ColumnText(5)});
    return entrada;
}

void TDiarioVendas::Remover(int64_t seq) {
    Transacao([&] {
        for (const char* sqlRemover :
             {"DELETE FROM DL WHERE SEQ = ?", "DELETE FROM DV WHERE SEQ = ?"}) {
            sql::Statement s(db_, sqlRemover);
            s.BindInt(1, seq);
            s.Step();
        }
    });
    ContarPendentes();
}

void TDiarioVendas::SubstituirProdutos(const std::vector<TProdutoCopia>& produtos) {
    Transacao([&] {
        sql::Exec(db_, "DELETE FROM PC");
        sql::Statement s(db_, kSqlGuardarProduto);
        for (const TProdutoCopia& p : produtos) {
            s.Reset();
            s.BindText(1, p.Codigo1);
            s.BindText(2, p.Nome);
            s.BindText(3, p.Unidade);
            s.BindText(4, p.AliqECF);
            s.BindDouble(5, p.PrcoVista);
            s.BindDouble(6, p.PrcoPrazo);
            s.Step();
        }
    });
}

// Kept in memory: a lookup at the counter must not wait for a write to the disk.
void TDiarioVendas::GuardarProduto(const TProdutoCopia& produto) {
    vistos_[produto.Codigo1] = produto;
}

std::optional<TProdutoCopia> TDiarioVendas::Produto(const std::string& codigo) {
    if (auto visto = vistos_.find(codigo); visto != vistos_.end()) return visto->second;
    sql::Statement s(db_,
                     "SELECT CODIGO1, NOME, UNIDADE, ALIQ_ECF, PRCO_VSTA, PRCO_PRZO FROM PC "
                     "WHERE CODIGO1 = ?");
    s.BindText(1, codigo);
    if (!s.Step()) return std::nullopt;
    return TProdutoCopia{s.ColumnText(0), s.ColumnText(1),   s.ColumnText(2),
                         s.ColumnText(3), s.ColumnDouble(4), s.ColumnDouble(5)};
}

std::string TextoSituacaoServidor(const TDiarioVendas& diario) {
    std::string texto;
    if (diario.Pendentes() > 0)
        texto = std::to_string(diario.Pendentes()) + " venda(s) aguardando o servidor";
    auto linha = [&texto](const std::string& mais) {
        if (!texto.empty()) texto += "\n";
        texto += mais;
    };
    if (!diario.Recusa.empty()) linha("O servidor recusou uma venda: " + diario.Recusa);
    if (diario.UsandoCopiaProdutos) linha(kMsgProdutosDaCopia);
    return texto;
}

}  // namespace zorv
