// "&IMPRIMIR" without the window: the checks, the confirmation, the sales the printer left
// unsettled settled from it, the sale's record (VC and its VD rows) committed as "imprimindo"
// before the printer is reached, then the fiscal coupon on the sale's printer or the
// "ORÇAMENTO" receipt, and the record marked with what became of the document. A document
// that was never printed takes its record back and leaves no coupon open, so the sale stays
// on the screen to be printed once the printer is back. The sale screen calls it with what
// it shows.
#pragma once

#include <functional>
#include <string>

#include "configuracao/secao_config.h"
#include "dados/registro_venda.h"
#include "venda/impressora_venda.h"
#include "venda/orcamento.h"
#include "venda/venda_em_curso.h"

namespace zorv {

class Clock;
class TDM1;
class UIServices;

constexpr char kMsgDescontoMaior[] =
    "O valor do desconto não pode ser\rmaior que o valor da mercadoria.";
constexpr char kMsgSelecioneFormaPagamento[] = "Selecione uma forma de pagamento.";
constexpr char kMsgConfirmaImpressao[] = "Confirma a impressão?";
constexpr char kMsgConfiraCupom[] = "Confira o cupom fiscal.";
constexpr char kMsgNenhumItem[] = "Nenhum item na venda.";
constexpr char kMsgCPFCNPJInvalido[] =
    "CPF/CNPJ inválido: ele não pode ser impresso no cupom fiscal.\r"
    "Corrija o número, ou apague o campo para uma venda sem identificação.";
constexpr char kMsgValorPagoMenor[] =
    "O valor pago não pode ser menor que o valor líquido da venda.";
constexpr char kMsgCupomAbertoAntes[] =
    "Há um cupom fiscal aberto na impressora, de uma venda que não terminou.\r"
    "Ele precisa ser cancelado antes da próxima venda.\r\r"
    "Cancelar o cupom aberto agora?";
constexpr char kMsgCupomAbertoCancelado[] =
    "O cupom fiscal que ficou aberto foi cancelado na impressora.";
constexpr char kMsgVendaContinuaNaTela[] =
    "A venda não foi impressa e continua na tela: resolva o problema e imprima de novo.";
constexpr char kMsgReducaoZEmitida[] =
    "A Redução Z de hoje já foi emitida: novas vendas fiscais só amanhã.";
constexpr char kMsgImpressaSemGravar[] =
    "O documento foi impresso, mas a venda não pôde ser marcada como impressa (isso será "
    "conferido com a impressora na próxima venda): ";
constexpr char kMsgCupomJaEmitido[] = "O cupom desta venda já foi emitido";
constexpr char kMsgCupomEmitidoSemConfirmacao[] =
    "A impressora não confirmou o fim do cupom, mas informa que ele foi emitido.";

struct TVendaNaTela;

// The moments of a sale, in order; an observer can stop the program at each of them.
enum class TPassoVenda {
    RegistroGravado,  // the record committed as "imprimindo"
    CupomAberto,
    ItemVendido,  // after each item
    CupomSubtotalizado,
    PagamentoEfetuado,
    CupomFechado,
    RegistroConcluido,  // the record marked with what was printed
};

// Told as each moment of the sale is over (tests stop the program there); may be empty.
using TObservadorPassos = std::function<void(TPassoVenda)>;

// What the sale screen shows when "&IMPRIMIR" is pressed.
struct TVendaNaTela {
    const TVendaEmCurso& Venda;
    std::string CPFCNPJ;
    std::string NomeCliente;     // found at the client lookup, or empty
    std::string FormaPagamento;  // text of the payment-form box
    bool ExibirMsgItem = false;  // "Exibir msg a cada item impresso"
    // The key of this sale's record left "imprimindo" by an earlier try, or empty; on return,
    // the key of the record the printer still has to settle, or empty.
    std::string* ChaveVenda = nullptr;
};

enum class TResultadoImpressao {
    Recusada,           // a check or the confirmation stopped it; the screen stays
    DescontoInvalido,   // as above, and the focus goes to the discount
    CPFCNPJInvalido,    // as above, and the focus goes to the CPF/CNPJ
    PagamentoInvalido,  // as above, and the focus goes to the amount paid
    NaoImpressa,        // the printing failed: no rows, no open coupon; the screen stays
    Concluida,          // rows stored and the document printed: clear the screen
};

// A CPF or CNPJ the printer may take: empty (an anonymous sale), or 11 or 14 digits, once
// the usual punctuation is removed, whose check digits fit.
bool DocumentoConsumidorValido(const std::string& cpfCnpj);

// The description sent to the printer: its first 25 characters with accents and
// punctuation stripped.
std::string DescricaoParaImpressora(const std::string& descricao);

// A coupon left open by an earlier sale (a power cut, a killed program, a failure nobody
// cleaned up) makes the printer refuse the next one: asks the printer and offers to cancel
// it. False when a coupon stays open, the day's Z was issued or the printer does not answer
// (the last two said when `avisarSemResposta`).
bool LiberarImpressora(UIServices& ui, TImpressoraVenda& ecf, bool avisarSemResposta);

// Runs the click: the messages through `ui`, the record and the receipt dated by `relogio`,
// the coupon on `ecf`. `imprimirOrcamento` prints the receipt when no fiscal printer is in
// use; `aoConfirmar` runs once the operator confirmed, before the printer is reached;
// `aposPasso` is told each moment of the sale as it is over.
// A failure storing the record is raised (nothing stays, nothing is printed).
TResultadoImpressao BitBtnImprimeCupomClick(
    TDM1& dm, UIServices& ui, const Clock& relogio, const TMainSettings& settings,
    const std::string& usuario, const TVendaNaTela& tela, TImpressoraVenda& ecf,
    const std::function<void(const TOrcamento&, bool visualizar)>& imprimirOrcamento,
    const std::function<void()>& aoConfirmar = {}, const TObservadorPassos& aposPasso = {});

}  // namespace zorv
