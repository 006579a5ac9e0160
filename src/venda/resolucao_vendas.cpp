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

void Informar(const std::string& texto) {
    UI().MessageBox(texto, MsgIcon::Information, MsgButtons::OK);
}

}  // namespace

std::string TextoCOO(int64_t coo) {
    return fmt::format("COO {:06d}", coo);
}

std::string TextoValor(double valor) {
    return "R$ " + FormatFloat("###,##0.00", valor);
}

TDesfechoCupom DesfechoDoCupom(const TVendaRegistro& venda, const TUltimoDocumento& doc) {
    if (doc.CupomAberto && doc.COO == venda.COO) return TDesfechoCupom::Aberto;
    if (doc.COO < venda.COO) return TDesfechoCupom::NaoEmitido;
    // The coupon counter, where the printer keeps one, tells whether any coupon took the
    // number this one was to take.
    const bool ccfConhecido = venda.CCF > 0 && doc.CCF > 0;
    if (ccfConhecido && doc.CCF < venda.CCF) return TDesfechoCupom::NaoEmitido;
    if (doc.COO == venda.COO)
        return doc.CupomEmitido ? TDesfechoCupom::Emitido : TDesfechoCupom::Cancelado;
    return TDesfechoCupom::Emitido;
}

void ResolverVendasImprimindo(TDM1& dm, const TImpressoraVendas& ecf,
                              const std::string& chaveNaTela, TDesfechoCupom* desfechoNaTela,
                              int64_t* cooNaTela) {
    TUltimoDocumento doc = ecf.UltimoDocumento();
    for (const TVendaRegistro& venda : VendasImprimindo(dm, doc.NumSerie)) {
        const bool naTela = !chaveNaTela.empty() && venda.Chave == chaveNaTela;
        TDesfechoCupom desfecho = DesfechoDoCupom(venda, doc);
        std::string aviso;
        switch (desfecho) {
            case TDesfechoCupom::Aberto:
                // Left open by the sale that went down: it is cancelled, as the printer
                // takes no other coupon before.
                ecf.CancelarCupom();
                MarcarVendaCancelada(dm, venda.Id);
                aviso = NomeDaVenda(venda) +
                        " ficou com o cupom aberto na impressora: o cupom foi cancelado e a "
                        "venda está gravada como cancelada.";
                doc = ecf.UltimoDocumento();
                desfecho = TDesfechoCupom::Cancelado;
                break;
            case TDesfechoCupom::Cancelado:
                MarcarVendaCancelada(dm, venda.Id);
                aviso = NomeDaVenda(venda) +
                        " teve o cupom cancelado na impressora e está gravada como cancelada.";
                break;
            case TDesfechoCupom::Emitido: {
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
        if (naTela) {
            if (desfechoNaTela) *desfechoNaTela = desfecho;
            if (cooNaTela) *cooNaTela = venda.COO;
        }
        if (!aviso.empty()) Informar(aviso);
    }
}

void CancelarCupomERegistro(TDM1& dm, const std::function<TUltimoDocumento()>& ultimoDocumento,
                            const std::function<void()>& cancelar) {
    std::optional<TUltimoDocumento> doc;
    if (ultimoDocumento) {
        try {
            doc = ultimoDocumento();
        } catch (const std::exception&) {  // the cancel itself reports a silent printer
        }
    }
    cancelar();
    if (!doc || (!doc->CupomAberto && !doc->CupomEmitido) || doc->COO <= 0) return;
    try {
        MarcarCupomCancelado(dm, doc->NumSerie, doc->COO);
    } catch (const std::exception& e) {
        UI().MessageBox(
            "O cupom foi cancelado, mas a venda não pôde ser marcada como "
            "cancelada: " +
                std::string(e.what()),
            MsgIcon::Error, MsgButtons::OK);
    }
}

}  // namespace zorv
