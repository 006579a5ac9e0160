// The data module: the program's one database connection, one table object per table with
// the rules that run when its rows are inserted or stored, the product statements and the
// internal product codes. Every other part of the program reaches the tables through it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "configuracao/configuracao.h"
#include "dados/database.h"
#include "dados/codigo_produto.h"
#include "dados/query.h"
#include "dados/session.h"
#include "dados/table.h"

namespace zorv {

class TDiarioVendas;

// Shown by the sale screen when PR and CL cannot be opened at its first showing.
constexpr char kMsgErroAbrirBanco[] = "Erro ao abrir o banco de dados.";

// What the data module needs from the settings kept by the main window. The main window
// keeps `TDM1::Configuracao` in step when the settings window changes them.
struct ConfiguracaoDM1 {
    std::string AliqPadrECF = "II";  // aliquot of a new product
    std::string MultiUsuario = "N";  // "S": the file is shared by several workstations
    // The database file; a "C:\Zorv\ZorvECF\..." path maps onto the program's folder and a
    // relative name is taken from it.
    std::string FonteDados = R"(C:\Zorv\ZorvECF\Dados\ZorvECF.abs)";
    std::string UsuarioAtual;  // the operator confirmed at start
    TConfiguracao Ini;         // the settings file, ZorvECF.ini in the program's folder
};

class TDM1 {
  public:
    explicit TDM1(UIServices& ui, ConfiguracaoDM1 configuracao = {});
    ~TDM1();
    TDM1(const TDM1&) = delete;
    TDM1& operator=(const TDM1&) = delete;

    ConfiguracaoDM1 Configuracao;

    TSession ABSSession1{"ZorvECFSession"};
    TDatabase ABSDatabase1{&ABSSession1};
    TTable TbProdutos{ABSDatabase1, "PR"};
    TTable TbClientes{ABSDatabase1, "CL"};
    TTable TbVendas{ABSDatabase1, "VD"};
    TTable TbProximosCodigos{ABSDatabase1, "CD"};
    TTable TbECF1{ABSDatabase1, "ECF1"};
    TTable TbECF2{ABSDatabase1, "ECF2"};
    TQuery QuProdutos{ABSDatabase1, "QuProdutos"};

    // The till's journal of sales kept for the shared server, once opened; null before.
    std::unique_ptr<TDiarioVendas> DiarioVendas;
    // Opens DiarioVendas.abs in the program's folder (created when missing), encrypted with
    // [Banco] SenhaDiario of the settings, generated and stored protected the first time.
    // Raises EDatabaseError.
    void AbrirDiarioVendas();

    // The path of the last backup copy asked for.
    std::string ArquivoBackup;

    // Start of the sale screen: opens PR and CL (connecting, and creating a missing database
    // file). Raises on failure; the caller shows "Erro ao abrir o banco de dados.".
    void AbrirProdutosEClientes();

    // Re-opens the database on `Configuracao.FonteDados`, shared when MultiUsuario is "S".
    // Raises EDatabaseError with the engine's message.
    void AbrirBancoConfigurado();

    std::string CalcularDV(const std::string& codigo12) const {
        return zorv::CalcularDV(ui_, codigo12);
    }
    // The services the module shows its messages through.
    UIServices& Servicos() const { return ui_; }

    // Draws the next counter value from CD and returns its 13-digit code; counter values
    // whose code would need check digit 10 are consumed and skipped. The counter is
    // re-read, incremented and stored under the write lock, so two workstations never get
    // the same number. At the nine-digit limit shows a message and abandons (EAbort).
    std::string CalcularCodigo();
    // `quantos` codes drawn as one block, inside the caller's transaction: the counter is read
    // once (locked on the server) and stored once, and the codes are those that as many
    // CalcularCodigo in a row would give. Each code comes with the counter value it took.
    // Fewer come back at the nine-digit limit.
    std::vector<std::pair<std::string, int64_t>> ReservarCodigos(int64_t quantos);
    // Opens CD when closed and gives it its row when it has none.
    void PrepararProximosCodigos();

    // The statements over PR, run through QuProdutos. The operator's text is bound, never
    // pasted into the statement; "%" and "_" in it still act as wildcards in the search.
    // Name search: PR rows whose folded NOME (upper case without accents) is like the folded
    // text followed by "%" (and preceded by "%" when `qualquerParte`), ordered by NOME; the
    // result is open.
    void PesquisarProdutosPorNome(const std::string& texto, bool qualquerParte);
    // The rows of one product just stored: NOME (upper-cased), CODIGO1 and CODIGO2 equal.
    void SelecionarProduto(const std::string& nome, const std::string& codigo1,
                           const std::string& codigo2);
    // Deletes every PR row whose NOME, CODIGO1 and CODIGO2 equal the values exactly;
    // returns how many went.
    int ApagarProduto(const std::string& nome, const std::string& codigo1,
                      const std::string& codigo2);

    // The storing rules of the tables.
    void TbProdutosAfterInsert(TTable& table);
    void TbProdutosBeforePost(TTable& table);
    void TbClientesBeforePost(TTable& table);
    void TbVendasBeforePost(TTable& table);
    void TbProximosCodigosAfterInsert(TTable& table);
    void TbProximosCodigosBeforePost(TTable& table);

  private:
    UIServices& ui_;

    void PrepararArquivo(TDatabase& database);
    int64_t ProximoContador();
    int64_t ProximoContadorServidor();

  public:
    // The settings file in use: its path, and the settings read through it.
    std::string ArquivoConfiguracao() const;
    TConfiguracao Ini() const;
};

}  // namespace zorv
