/*
 * Compares the number each unfinished sale was to take with the printer's last document, then
 * brings the stored record into line. DesfechoDoCupom decides the outcome without touching
 * anything; ResolverVendasImprimindo reads the printer once, applies that decision sale by sale
 * and reads again after cancelling an open coupon. CancelarCupomERegistro serves the operator's
 * own cancel, where the printer acts first and the record follows.
 */
#include "venda/resolucao_vendas.h"

#include <fmt/format.h>

#include <optional>

#include "core/number_format.h"
#include "core/ui_services.h"
#include "dados/dm1.h"

namespace zorv {
namespace {

std::string NomeDaVenda(const TVendaRegistro& venda) {
    return "A venda de " + TextoValor(venda.TotalLiqu) + " (" + TextoCOO(venda.COO) + ")";
}

}  // namespace

std::string TextoCOO(int64_t coo) {
    // Pads to at least six digits; a longer number is printed whole.
    return fmt::format("COO {:06d}", coo);
}

std::string TextoValor(double valor) {
    return "R$ " + FormatFloat("###,##0.00", valor);
}

TDesfechoCupom DesfechoDoCupom(const TVendaRegistro& venda, const TUltimoDocumento& doc) {
    // Tested before the equal COO case below, which would take a coupon still open for an issued
    // or cancelled one.
    if (doc.CupomAberto && doc.COO == venda.COO) return TDesfechoCupom::Aberto;
    if (doc.COO < venda.COO) return TDesfechoCupom::NaoEmitido;
    // The coupon counter, where the printer keeps one, tells whether any coupon took the
    // number this one was to take.
    const bool ccfConhecido = venda.CCF > 0 && doc.CCF > 0;
    // Other documents can use up COO numbers without opening a coupon: with the sale expecting COO
    // 123 and CCF 50, a last document of COO 125 and CCF 49 means this coupon was never opened.
    if (ccfConhecido && doc.CCF < venda.CCF) return TDesfechoCupom::NaoEmitido;
    if (doc.COO == venda.COO)
        return doc.CupomEmitido ? TDesfechoCupom::Emitido : TDesfechoCupom::Cancelado;
    return TDesfechoCupom::Emitido;
}

bool ResolverVendasImprimindo(UIServices& ui, TDM1& dm, TImpressoraVenda& ecf,
                              const std::string& chaveNaTela, TDesfechoCupom* desfechoNaTela,
                              int64_t* cooNaTela) {
    const std::optional<TUltimoDocumento> lido = ecf.UltimoDocumentoECF();
    if (!lido) return false;
    TUltimoDocumento doc = *lido;
    for (const TVendaRegistro& venda : VendasImprimindo(dm, doc.NumSerie)) {
        const bool naTela = !chaveNaTela.empty() && venda.Chave == chaveNaTela;
        TDesfechoCupom desfecho = DesfechoDoCupom(venda, doc);
        std::string aviso;
        switch (desfecho) {
            case TDesfechoCupom::Aberto:
                // Left open by the sale that went down: it is cancelled, as the printer
                // takes no other coupon before.
                ecf.CancelarCupomECF();
                // Reached only once the printer has taken the cancel; if that raises, the record
                // keeps its state and the loop ends there.
                MarcarVendaCancelada(dm, venda.Id);
                aviso = NomeDaVenda(venda) +
                        " ficou com o cupom aberto na impressora: o cupom foi cancelado e a "
                        "venda está gravada como cancelada.";
                // The sales still to come are judged by the printer's state after the cancel; the
                // earlier reading serves when no new one is given.
                doc = ecf.UltimoDocumentoECF().value_or(doc);
                desfecho = TDesfechoCupom::Cancelado;
                break;
            case TDesfechoCupom::Cancelado:
                MarcarVendaCancelada(dm, venda.Id);
                aviso = NomeDaVenda(venda) +
                        " teve o cupom cancelado na impressora e está gravada como cancelada.";
                break;
            case TDesfechoCupom::Emitido: {
                // The printer's CCF belongs to its last document, so it is used only when that is
                // this coupon; otherwise the number recorded with the sale stands.
                const int64_t ccf = doc.COO == venda.COO ? doc.CCF : venda.CCF;
                MarcarVendaImpressa(dm, venda.Id, venda.COO, ccf);
                if (!naTela)
                    aviso = NomeDaVenda(venda) +
                            " foi emitida pela impressora e está gravada como impressa.";
                break;
            }
            case TDesfechoCupom::NaoEmitido:
                ApagarVenda(dm, venda.Id);
                if (!naTela)
                    aviso = "A venda de " + TextoValor(venda.TotalLiqu) +
                            " não chegou a ser impressa (a impressora não abriu o " +
                            TextoCOO(venda.COO) + ") e foi retirada das vendas gravadas.";
                break;
        }
        // Written only when the sale on the screen is among those settled, so the caller's initial
        // values survive otherwise. A coupon found open is reported as Cancelado.
        if (naTela) {
            if (desfechoNaTela) *desfechoNaTela = desfecho;
            if (cooNaTela) *cooNaTela = venda.COO;
        }
        if (!aviso.empty()) ui.MessageBox(aviso, MsgIcon::Information, MsgButtons::OK);
    }
    return true;
}

void CancelarCupomERegistro(UIServices& ui, TDM1& dm, TImpressoraVenda& ecf) {
    std::optional<TUltimoDocumento> doc;
    try {
        doc = ecf.UltimoDocumentoECF();
    } catch (const std::exception&) {  // the cancel itself reports a silent printer
    }
    ecf.CancelarCupomECF();
    // Without a reading, with a last document neither open nor issued, or without a positive COO,
    // no sale can be matched; the printer's cancel has been done all the same.
    if (!doc || (!doc->CupomAberto && !doc->CupomEmitido) || doc->COO <= 0) return;
    try {
        MarcarCupomCancelado(dm, doc->NumSerie, doc->COO);
    } catch (const std::exception& e) {
        ui.MessageBox(
            "O cupom foi cancelado, mas a venda não pôde ser marcada como "
            "cancelada: " +
                std::string(e.what()),
            MsgIcon::Error, MsgButtons::OK);
    }
}

}  // namespace zorv
