// "&IMPRIMIR" without the window: the checks, the confirmation, the sales the printer left
// unsettled settled from it, the sale's record (VC and its VD rows) committed as "imprimindo"
// before the printer is reached, then the fiscal coupon through the bridge calls or the
// "ORÇAMENTO" receipt, and the record marked with what became of the document. A document
// that was never printed takes its record back and leaves no coupon open, so the sale stays
// on the screen to be printed once the printer is back. The sale screen calls it with what
// it shows.
#pragma once

#include <functional>
#include <string>

#include "configuracao/secao_config.h"
#include "dados/registro_venda.h"
#include "venda/ponte_ecf.h"
#include "venda/orcamento.h"
#include "venda/venda_em_curso.h"

namespace zorv {

class TDM1;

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

// The moments of a sale, in order; a test hook can stop the program at each of them.
enum class TPassoVenda {
    RegistroGravado,  // the record committed as "imprimindo"
    CupomAberto,
    ItemVendido,  // after each item
    CupomSubtotalizado,
    PagamentoEfetuado,
    CupomFechado,
    RegistroConcluido,  // the record marked with what was printed
};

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
    // Cancels the coupon open on the printer.
    std::function<void()> CancelarCupomECF;
    // Whether a coupon is open on the printer; Desconhecida (with the reason) when it does
    // not answer. Unset: the printer is not asked.
    std::function<TSituacaoCupom(std::string* erro)> SituacaoCupomECF;
    // The printer's own checks of the whole sale, before anything is opened; raises with the
    // reason. Unset: nothing is checked beforehand.
    std::function<void(const TVendaNaTela&)> VerificarVendaECF;
    // The printer's last document and counters; raises when the printer does not answer.
    // Unset: the coupon numbers are not known and no earlier sale is settled.
    std::function<TUltimoDocumento()> UltimoDocumentoECF;
    // Called as each moment of the sale is over (tests stop the program there).
    std::function<void(TPassoVenda)> AposPasso;
};

// The bridge operations of a sale on the bridge `ecf`, the printer's own checks of every item,
// the payment and the consumer included. `ecf` must outlive what is returned.
TChamadasECF ChamadasECF(TECF& ecf);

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
bool LiberarImpressora(const TChamadasECF& ecf, bool avisarSemResposta);

// Runs the click. `imprimirOrcamento` prints the receipt when no fiscal printer is in use;
// `aoConfirmar` runs once the operator confirmed, before the printer is reached.
// A failure storing the record is raised (nothing stays, nothing is printed).
TResultadoImpressao BitBtnImprimeCupomClick(
    TDM1& dm, const TMainSettings& settings, const std::string& usuario, const TVendaNaTela& tela,
    const TChamadasECF& ecf,
    const std::function<void(const TOrcamento&, bool visualizar)>& imprimirOrcamento,
    const std::function<void()>& aoConfirmar = {});

}  // namespace zorv
