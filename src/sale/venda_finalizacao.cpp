#include "sale/venda_finalizacao.h"

#include <exception>

#include "core/clock.h"
#include "core/number_format.h"
#include "core/text_helpers.h"
#include "core/ui_services.h"
#include "data/dm1.h"

namespace zorv {
namespace {

constexpr const char* kCodigosFormaPagamento[] = {"01", "02", "03", "04", "05", "06", "07"};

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

void GravarItens(TDM1& dm, const std::string& usuario, const std::vector<ItemVenda>& itens) {
    TTable& vd = dm.TbVendas;
    if (!vd.Active()) vd.Open();
    const TDateTime agora = Now();
    for (const ItemVenda& item : itens) {
        vd.Append();
        vd.FieldByName("USUARIO").SetAsString(usuario);
        vd.FieldByName("DATA").SetAsDateTime(agora);
        vd.FieldByName("HORA").SetAsDateTime(agora);
        vd.FieldByName("CODIGO1").SetAsString(item.Codigo);
        vd.FieldByName("CODIGO2").SetAsString("");
        vd.FieldByName("NOME").SetAsString(item.Descricao);
        vd.FieldByName("UNIDADE").SetAsString(item.Unidade);
        vd.FieldByName("QTDE").SetAsString(item.Quantidade);
        vd.FieldByName("PRCO_UNTR").SetAsString(item.VlrUnitario);
        vd.FieldByName("PRCO_TOTL").SetAsString(item.VlrTotal);
        try {
            vd.Post();
        } catch (...) {
            vd.Cancel();  // the row that failed is not left half-typed in the table
            throw;
        }
    }
}

void CupomFiscal(const TMainSettings& settings, const TVendaNaTela& tela, const TChamadasECF& ecf) {
    const TotaisVenda& totais = tela.Venda.Totais;
    ecf.AbrirCupomECF(tela.CPFCNPJ, tela.NomeCliente);
    for (const ItemVenda& item : tela.Venda.Itens()) {
        const std::string descricao = DescricaoParaImpressora(item.Descricao);
        ecf.VenderItemECF(item.Codigo, descricao, item.Aliquota, item.Quantidade, item.VlrUnitario,
                          item.Unidade, "$", "00000000");
        if (tela.ExibirMsgItem)
            UI().MessageBox("Comando para impressão do Item: \r" + descricao + "\r enviado.",
                            MsgIcon::Information, MsgButtons::OK);
    }
    ecf.SubtotalizarCupomECF(totais.Desconto > Money() ? "D" : "A",
                             FloatToStr(totais.Desconto.ToDouble()));
    if (totais.VlrPago > Money())
        ecf.EfetuarPagamentoECF(tela.FormaPagamento.substr(0, 2), "DINHEIRO",
                                FloatToStr(totais.VlrPago.ToDouble()));
    ecf.FecharCupomECF(settings.MensagemPromocional);
}

}  // namespace

std::string DescricaoParaImpressora(const std::string& descricao) {
    return TirarCaracteresEspeciais(PrimeirosCaracteres(descricao, 25), true);
}

TResultadoImpressao BitBtnImprimeCupomClick(
    TDM1& dm, const TMainSettings& settings, const std::string& usuario, const TVendaNaTela& tela,
    const TChamadasECF& ecf,
    const std::function<void(const TOrcamento&, bool visualizar)>& imprimirOrcamento) {
    const TotaisVenda& totais = tela.Venda.Totais;
    if (totais.TotalGeral < totais.Desconto) {
        UI().MessageBox(kMsgDescontoMaior, MsgIcon::Error, MsgButtons::OK);
        return TResultadoImpressao::DescontoInvalido;
    }
    if (!FormaPagamentoValida(tela.FormaPagamento)) {
        UI().MessageBox(kMsgSelecioneFormaPagamento, MsgIcon::Information, MsgButtons::OK);
        return TResultadoImpressao::Recusada;
    }
    if (UI().MessageBox(kMsgConfirmaImpressao, MsgIcon::Confirmation, MsgButtons::YesCancel) !=
        MsgAnswer::Yes)
        return TResultadoImpressao::Recusada;

    Ampulheta ampulheta;
    GravarItens(dm, usuario, tela.Venda.Itens());

    if (settings.UtilizaImpressoraFiscal) {
        // One guard over the whole coupon: the first failure ends it; the rows are stored
        // and the screen is cleared all the same.
        try {
            CupomFiscal(settings, tela, ecf);
        } catch (...) {
            UI().MessageBox(kMsgConfiraCupom, MsgIcon::Information, MsgButtons::OK);
        }
    } else {
        TOrcamento orcamento = MontarOrcamento(settings, tela.Venda.Itens(), totais, Now());
        // The rows are stored already: a receipt that cannot be printed is reported and the
        // screen is cleared, so pressing "&IMPRIMIR" again cannot store the sale twice.
        try {
            imprimirOrcamento(orcamento, settings.VisualizarCupomNaoFiscal);
        } catch (const std::exception& e) {
            UI().MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        }
    }
    return TResultadoImpressao::Concluida;
}

}  // namespace zorv
