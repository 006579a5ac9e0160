/*
 * Carries a sale from the print button to a printed document and stored rows.
 * BitBtnImprimeCupomClick refuses bad input, asks for confirmation, holds the VD rows pending,
 * prints a fiscal coupon or a non-fiscal document, and then confirms or undoes the rows according
 * to the outcome. CupomFiscal records in an Etapa how far it got, and RecuperarCupom combines that
 * with the printer's state to decide whether a failed coupon was issued after all. Failures of the
 * printer and of the row storage end in message boxes and a TResultadoImpressao.
 */
#include "sale/venda_finalizacao.h"

#include <exception>

#include "core/clock.h"
#include "core/descricao_impressora.h"
#include "core/number_format.h"
#include "core/trim.h"
#include "core/ui_services.h"
#include "data/linhas_venda.h"
#include "data/verifica_cnpj_cpf.h"
#include "fiscal/ecf.h"

namespace zorv {
namespace {

constexpr const char* kCodigosFormaPagamento[] = {"01", "02", "03", "04", "05", "06", "07"};

// Only the first two characters are compared: "01- DINHEIRO" passes, while "08", "0" and an empty
// text do not.
bool FormaPagamentoValida(const std::string& forma) {
    for (const char* codigo : kCodigosFormaPagamento)
        if (forma.compare(0, 2, codigo) == 0 && forma.size() >= 2) return true;
    return false;
}

// The hourglass stays up for the click and goes whatever happens.
struct Ampulheta {
    Ampulheta() { UI().SetHourglass(true); }
    ~Ampulheta() { UI().SetHourglass(false); }
};

void Informar(const std::string& texto) {
    UI().MessageBox(texto, MsgIcon::Information, MsgButtons::OK);
}

// The VD rows of the items, as the lists show them.
std::vector<TLinhaVenda> LinhasDaVenda(const std::vector<ItemVenda>& itens) {
    // The texts of the screen rows are taken as they stand, without computing anything again, so
    // what is stored equals what was shown.
    std::vector<TLinhaVenda> linhas;
    for (const ItemVenda& item : itens)
        linhas.push_back({item.Codigo, item.Descricao, item.Unidade, item.Quantidade,
                          item.VlrUnitario, item.VlrTotal});
    return linhas;
}

// The document printed: its rows are committed. The engine refusing them now cannot undo the
// print, so the sale counts as done and the operator is told what was not stored.
void ConfirmarItens(TLinhasVendaPendentes& linhas) {
    try {
        // The exception stops here: if it went on, the caller could not report the printed sale as
        // Concluida.
        linhas.Confirmar();
    } catch (const std::exception& e) {
        UI().MessageBox(std::string(kMsgImpressaSemGravar) + e.what(), MsgIcon::Error,
                        MsgButtons::OK);
    }
}

// A document that did not print takes its rows back; a failure there is shown, since the
// screen keeps the sale either way.
void DesfazerItens(TLinhasVendaPendentes& linhas) {
    try {
        linhas.Desfazer();
    } catch (const std::exception& e) {
        UI().MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
}

// How far the coupon got: a failure at the close may come after the printer closed it.
enum class Etapa { Abertura, Itens, Fechamento };

void CupomFiscal(const TMainSettings& settings, const TVendaNaTela& tela, const TChamadasECF& ecf,
                 Etapa& etapa) {
    const TotaisVenda& totais = tela.Venda.Totais;
    // The stage is written before the calls it covers, so when one of them throws the caller still
    // sees where the coupon stopped.
    etapa = Etapa::Abertura;
    ecf.AbrirCupomECF(tela.CPFCNPJ, tela.NomeCliente);
    etapa = Etapa::Itens;
    for (const ItemVenda& item : tela.Venda.Itens()) {
        const std::string descricao = DescricaoParaImpressora(item.Descricao);
        // The items go with fixed discount arguments; the sale's discount is sent once, with the
        // subtotal.
        ecf.VenderItemECF(item.Codigo, descricao, item.Aliquota, item.Quantidade, item.VlrUnitario,
                          item.Unidade, "$", "00000000");
        if (tela.ExibirMsgItem)
            Informar("Comando para impressão do Item: \r" + descricao + "\r enviado.");
    }
    // BitBtnImprimeCupomClick has already refused a negative discount, so "A" goes with a value of
    // zero.
    ecf.SubtotalizarCupomECF(totais.Desconto > Money() ? "D" : "A",
                             FloatToStr(totais.Desconto.ToDouble()));
    // With nothing paid, as when the discount equals the total, the payment command is left out.
    if (totais.VlrPago > Money())
        ecf.EfetuarPagamentoECF(tela.FormaPagamento.substr(0, 2), "DINHEIRO",
                                FloatToStr(totais.VlrPago.ToDouble()));
    // Set before the close: if FecharCupomECF throws although the printer closed the coupon,
    // RecuperarCupom can still recognise it as issued. A failure in the subtotal or payment still
    // counts as Itens.
    etapa = Etapa::Fechamento;
    ecf.FecharCupomECF(settings.MensagemPromocional);
}

}  // namespace

// True when a new coupon may be opened. `avisarSemResposta` false silences only the messages for a
// blocked or unknown state; a coupon found open still brings up the question, since cancelling it
// needs the operator's Yes.
bool LiberarImpressora(const TChamadasECF& ecf, bool avisarSemResposta) {
    // Without a status callback there is nothing to ask, and printing goes ahead.
    if (!ecf.SituacaoCupomECF) return true;
    std::string erro;
    switch (ecf.SituacaoCupomECF(&erro)) {
        case TSituacaoCupom::Livre:
            return true;
        case TSituacaoCupom::BloqueadaPorZ:
            if (avisarSemResposta) UI().MessageBox(kMsgReducaoZEmitida, MsgIcon::Warning);
            return false;
        case TSituacaoCupom::Desconhecida:
            if (avisarSemResposta) UI().MessageBox(erro, MsgIcon::Error, MsgButtons::OK);
            return false;
        case TSituacaoCupom::Aberto:
            break;
    }
    if (UI().MessageBox(kMsgCupomAbertoAntes, MsgIcon::Confirmation, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return false;
    try {
        ecf.CancelarCupomECF();
    } catch (const std::exception& e) {
        UI().MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        // The old coupon is still open if the cancelling failed, so a new one must not be started.
        return false;
    }
    Informar(kMsgCupomAbertoCancelado);
    return true;
}

namespace {

// After a coupon failed half-way: asks the printer how it was left, cancels a coupon left
// open and tells the operator. True when the printer reports the coupon as issued.
bool RecuperarCupom(const TChamadasECF& ecf, Etapa etapa, const std::string& causa) {
    // The printer's state cannot be read, so the coupon is treated as not issued and the operator
    // is asked to check it.
    if (!ecf.SituacaoCupomECF) {
        Informar(kMsgConfiraCupom);
        return false;
    }
    std::string erro;
    switch (ecf.SituacaoCupomECF(&erro)) {
        case TSituacaoCupom::Aberto:
            // A coupon still open was not issued, whatever the stage. Whether the cancelling works
            // or fails, the answer is false and the caller takes the rows back; only the message
            // differs.
            try {
                ecf.CancelarCupomECF();
                Informar(causa + "\r\r" + kMsgCupomAbertoCancelado + "\r" +
                         kMsgVendaContinuaNaTela);
            } catch (const std::exception& e) {
                UI().MessageBox(causa + "\r\rO cupom fiscal ficou aberto e não pôde ser " +
                                    "cancelado: " + e.what() + "\r" + kMsgVendaContinuaNaTela,
                                MsgIcon::Error, MsgButtons::OK);
            }
            return false;
        case TSituacaoCupom::Livre:
        case TSituacaoCupom::BloqueadaPorZ:
            // With no coupon open, the stage decides. After a failed close the coupon is taken as
            // issued, so the rows are kept and the sale is not printed twice; after a failure at
            // the opening or the items it is not.
            if (etapa == Etapa::Fechamento) {
                Informar(kMsgCupomEmitidoSemConfirmacao);
                return true;
            }
            Informar(causa + "\r\r" + kMsgVendaContinuaNaTela);
            return false;
        case TSituacaoCupom::Desconhecida:
            break;
    }
    // The state stayed unknown, so the sale is reported as not printed and the operator is told to
    // look at the last coupon before trying again.
    UI().MessageBox(causa + "\r\rNão foi possível consultar a impressora: " + erro +
                        "\rA venda continua na tela. Quando a impressora voltar, confira o " +
                        "último cupom antes de imprimir de novo.",
                    MsgIcon::Error, MsgButtons::OK);
    return false;
}

}  // namespace

std::string DescricaoParaImpressora(const std::string& descricao) {
    // The cut counts whole characters, so an accented letter in 25th place reaches
    // TirarCaracteresEspeciais unbroken.
    return TirarCaracteresEspeciais(PrimeirosCaracteres(descricao, 25), true);
}

bool DocumentoConsumidorValido(const std::string& cpfCnpj) {
    // The punctuation the printer component removes before sending the document.
    const std::string digitos = TFiscECF::DocumentoSemPontuacao(cpfCnpj);
    // An empty field is valid, because the consumer need not be identified. A field holding only
    // punctuation is not: nothing is left of it, yet the typed text is not blank.
    if (digitos.empty()) return Trim(cpfCnpj).empty();
    // Letters are turned away before the check digits are verified.
    if (digitos.find_first_not_of("0123456789") != std::string::npos) return false;
    return TVerificaCnpjCpf(digitos).Verificar();
}

// The order matters: refusals that need no printer come first, then the confirmation, then the
// printer checks, and only then are rows written and printing started. Up to that point a return
// leaves no rows to undo.
TResultadoImpressao BitBtnImprimeCupomClick(
    TDM1& dm, const TMainSettings& settings, const std::string& usuario, const TVendaNaTela& tela,
    const TChamadasECF& ecf,
    const std::function<void(const TOrcamento&, bool visualizar)>& imprimirOrcamento,
    const std::function<void()>& aoConfirmar) {
    const TotaisVenda& totais = tela.Venda.Totais;
    // A discount equal to the total is accepted: on 20.00, a discount of 20.00 passes and 20.01 is
    // refused.
    if (totais.TotalGeral < totais.Desconto) {
        UI().MessageBox(kMsgDescontoMaior, MsgIcon::Error, MsgButtons::OK);
        return TResultadoImpressao::DescontoInvalido;
    }
    if (totais.Desconto < Money()) {
        UI().MessageBox(kMsgDescontoNegativo, MsgIcon::Error, MsgButtons::OK);
        return TResultadoImpressao::DescontoInvalido;
    }
    if (!FormaPagamentoValida(tela.FormaPagamento)) {
        Informar(kMsgSelecioneFormaPagamento);
        return TResultadoImpressao::Recusada;
    }
    const bool fiscal = settings.UtilizaImpressoraFiscal;
    if (fiscal) {
        // What the printer would refuse half-way through is refused before it opens anything.
        if (tela.Venda.Quantidade() == 0) {
            Informar(kMsgNenhumItem);
            return TResultadoImpressao::Recusada;
        }
        if (!DocumentoConsumidorValido(tela.CPFCNPJ)) {
            UI().MessageBox(kMsgCPFCNPJInvalido, MsgIcon::Error, MsgButtons::OK);
            return TResultadoImpressao::CPFCNPJInvalido;
        }
        // Checked only for the fiscal coupon; the non-fiscal document may be printed with less
        // paid than the net total. Paying more is accepted.
        if (totais.VlrPago < totais.VlrLiquido) {
            UI().MessageBox(kMsgValorPagoMenor, MsgIcon::Error, MsgButtons::OK);
            return TResultadoImpressao::PagamentoInvalido;
        }
    }
    if (UI().MessageBox(kMsgConfirmaImpressao, MsgIcon::Confirmation, MsgButtons::YesCancel) !=
        MsgAnswer::Yes)
        return TResultadoImpressao::Recusada;
    // Called once the operator has said Yes, before the printer or the tables are touched; it may
    // be empty.
    if (aoConfirmar) aoConfirmar();

    // Lives until the function returns, so each exit below also removes the hourglass.
    Ampulheta ampulheta;
    if (fiscal) {
        // An optional check that refuses the sale by throwing, while no coupon has been opened for
        // it.
        if (ecf.VerificarVendaECF) {
            try {
                ecf.VerificarVendaECF(tela);
            } catch (const std::exception& e) {
                UI().MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
                return TResultadoImpressao::Recusada;
            }
        }
        // Done before the rows are created, so a busy or blocked printer leaves nothing pending.
        if (!LiberarImpressora(ecf, true)) return TResultadoImpressao::Recusada;
    }

    // Pending until the document printed.
    TLinhasVendaPendentes linhas(dm, usuario, Now(), LinhasDaVenda(tela.Venda.Itens()));

    if (fiscal) {
        // Declared outside the try so that the handler can read the stage reached.
        Etapa etapa = Etapa::Abertura;
        try {
            CupomFiscal(settings, tela, ecf, etapa);
        } catch (const std::exception& e) {
            // When the printer reports the coupon as issued, control leaves the handler and the
            // rows are confirmed as after a normal print.
            if (!RecuperarCupom(ecf, etapa, e.what())) {
                DesfazerItens(linhas);
                return TResultadoImpressao::NaoImpressa;
            }
        }
        ConfirmarItens(linhas);
        return TResultadoImpressao::Concluida;
    }

    TOrcamento orcamento = MontarOrcamento(settings, tela.Venda.Itens(), totais, Now());
    try {
        imprimirOrcamento(orcamento, settings.VisualizarCupomNaoFiscal);
    } catch (const std::exception& e) {
        // Nothing printed: the rows go and the sale stays on the screen for another try.
        UI().MessageBox(std::string(e.what()) + "\r\r" + kMsgVendaContinuaNaTela, MsgIcon::Error,
                        MsgButtons::OK);
        DesfazerItens(linhas);
        return TResultadoImpressao::NaoImpressa;
    }
    ConfirmarItens(linhas);
    return TResultadoImpressao::Concluida;
}

}  // namespace zorv
