// The till's local journal of sales, used when the shared server cannot take them: an
// encrypted file in the program's folder holding, in the order they happened, the sales that
// could not reach the server (with their lines and later states) and the state changes of
// sales already on the server. It also keeps the till's copy of the products, for selling
// while the server is away. Sent to the server by EnviarDiarioVendas.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dados/registro_venda.h"
#include "engines/sqlcipher.h"

namespace zorv {

// The state of a journal entry whose sale printed nothing: it goes from the server too, if
// it reached it.
constexpr char kSituacaoApagada[] = "apagada";
constexpr char kArquivoDiarioVendas[] = "DiarioVendas.abs";
constexpr char kMsgProdutosDaCopia[] = "Servidor indisponível: produtos da cópia local do caixa";

// What the sale screen needs of a product known to the till.
struct TProdutoCopia {
    std::string Codigo1, Nome, Unidade, AliqECF;
    double PrcoVista = 0, PrcoPrazo = 0;
};

class TDiarioVendas {
  public:
    // Opens the journal file, creating it when missing; raises EDatabaseError.
    TDiarioVendas(std::string arquivo, const std::string& senha);
    ~TDiarioVendas();
    TDiarioVendas(const TDiarioVendas&) = delete;
    TDiarioVendas& operator=(const TDiarioVendas&) = delete;

    const std::string& Arquivo() const { return arquivo_; }

    // A sale the server could not take, committed to the file before it returns. Its id in
    // the journal is negative (`venda.Id`), so the marks that follow find it here.
    int64_t Gravar(TVendaRegistro& venda, const std::vector<TLinhaVenda>& linhas);
    // A new state: of a journal sale (id < 0) in its entry; of a sale on the server (id > 0)
    // as an entry of its own, sent in turn. `situacao` may be kSituacaoApagada. COO and CCF
    // of 0 keep the known ones.
    void MudarSituacao(int64_t id, const std::string& situacao, int64_t coo, int64_t ccf);
    // The journal sale of the coupon `coo` on the printer `numSerie` becomes "cancelado".
    int MarcarCupomCancelado(const std::string& numSerie, int64_t coo);
    std::vector<TVendaRegistro> VendasImprimindo(const std::string& numSerie);
    bool LerVenda(const std::string& chave, TVendaRegistro& venda);

    // The sales waiting for the server (those that printed nothing do not count).
    int Pendentes() const { return pendentes_; }
    bool Vazio();

    // One entry, the oldest first. `IdServidor` > 0: a state change of that server sale.
    struct TEntrada {
        int64_t Seq = 0, IdServidor = 0;
        TVendaRegistro Venda;
        std::vector<TLinhaVenda> Linhas;
    };
    std::optional<TEntrada> Primeira();
    void Remover(int64_t seq);

    // The copy of the products: replaced whole after a read of the server's PR, and each
    // product found on the server this session is kept too.
    void SubstituirProdutos(const std::vector<TProdutoCopia>& produtos);
    void GuardarProduto(const TProdutoCopia& produto);
    std::optional<TProdutoCopia> Produto(const std::string& codigo);

    // Set while the journal is being sent: the sale record then writes to the server alone.
    bool Enviando = false;
    // The last product lookup came from the copy; the status says so.
    bool UsandoCopiaProdutos = false;
    // Why the server refused the oldest entry at the last sending; "" when it did not.
    std::string Recusa;

  private:
    void Transacao(const std::function<void()>& acao);
    void ContarPendentes();

    std::string arquivo_;
    sqlite3* db_ = nullptr;
    int pendentes_ = 0;
    std::unordered_map<std::string, TProdutoCopia> vistos_;
};

// "N venda(s) aguardando o servidor", the server's refusal of one of them and the copy of
// the products in use, one per line; ""
// when the till is in step with its server.
std::string TextoSituacaoServidor(const TDiarioVendas& diario);

}  // namespace zorv
