// "&IMPRIMIR" without the window: the discount and payment-form checks, the confirmation,
// the sale rows stored before anything is printed, then the fiscal coupon through the
// bridge calls or the "ORÇAMENTO" receipt. The sale screen calls it with what it shows.
#pragma once

#include <functional>
#include <string>

#include "sale/main_settings.h"
#include "sale/orcamento.h"
#include "sale/sale_items.h"

namespace zorv {

class TDM1;

constexpr char kMsgDescontoMaior[] =
    "O valor do desconto não pode ser\rmaior que o valor da mercadoria.";
constexpr char kMsgSelecioneFormaPagamento[] = "Selecione uma forma de pagamento.";
constexpr char kMsgConfirmaImpressao[] = "Confirma a impressão?";
constexpr char kMsgConfiraCupom[] = "Confira o cupom fiscal.";

// The bridge operations a sale makes, in their calling order; texts as the screen holds them.
struct TChamadasECF {
    std::function<void(const std::string& CPF_CNPJ, const std::string& Nome)> AbrirCupomECF;
    std::function<void(
        const std::string& Codigo, const std::string& Descricao, const std::string& Aliquota,
        const std::string& Qtd, const std::string& ValorUnitario, const std::string& Unidade,
        const std::string& TipoDescontoAcrescimo, const std::string& ValorDescontoAcrescimo)>
        VenderItemECF;
    std::function<void(const std::string& DescontoAcrescimo, const std::string& Valor)>
        SubtotalizarCupomECF;
    std::function<void(const std::string& CodFormaPagto, const std::string& Observacao,
                       const std::string& Valor)>
        EfetuarPagamentoECF;
    std::function<void(const std::string& MensagemPromocional)> FecharCupomECF;
};

// What the sale screen shows when "&IMPRIMIR" is pressed.
struct TVendaNaTela {
    const TVendaEmCurso& Venda;
    std::string CPFCNPJ;
    std::string NomeCliente;     // found at the client lookup, or empty
    std::string FormaPagamento;  // text of the payment-form box
    bool ExibirMsgItem = false;  // "Exibir msg a cada item impresso"
};

enum class TResultadoImpressao {
    Recusada,          // a check or the confirmation stopped it; the screen stays
    DescontoInvalido,  // as above, and the focus goes to the discount
    Concluida,         // rows stored and the document printed or attempted: clear the screen
};

// The description sent to the printer: its first 25 characters with accents and
// punctuation stripped.
std::string DescricaoParaImpressora(const std::string& descricao);

// Runs the click. `imprimirOrcamento` prints the receipt when no fiscal printer is in use.
// A failure storing a row is raised (rows stored before it stay, nothing is printed).
TResultadoImpressao BitBtnImprimeCupomClick(
    TDM1& dm, const TMainSettings& settings, const std::string& usuario, const TVendaNaTela& tela,
    const TChamadasECF& ecf,
    const std::function<void(const TOrcamento&, bool visualizar)>& imprimirOrcamento);

}  // namespace zorv
