/*
 * Builds the function that opens a reports window with its actions. The report service is created
 * once and shared by all openings, kept alive by the returned function and the reprint action. The
 * fiscal printer setting is read at each opening, so a change counts from the next window on.
 */
#include "ui/ligar_relatorios.h"

#include <memory>
#include <stdexcept>

#include "dados/dm1.h"
#include "fiscal/ecf.h"
#include "relatorios/conciliacao_ecf.h"
#include "relatorios/servico_relatorios.h"
#include "ui/frm_relatorios.h"
#include "ui/frm_zorvecf.h"
#include "ui/reimpressao_orcamento.h"

namespace zorv {

std::function<void()> LigarRelatorios(TFrmZorvECF& frm, TDM1& dm, TFiscECF& fisc, UIServices& ui,
                                      const Clock& relogio) {
    auto servico = std::make_shared<TServicoRelatorios>(dm.ABSDatabase1);
    return [&frm, &fisc, &ui, &relogio, servico] {
        TAcoesRelatorios acoes;
        acoes.ReimprimirOrcamento = [&frm, servico](long long id) {
            ReimprimirOrcamento(*servico, frm.Settings, id);
        };
        if (frm.Settings.UtilizaImpressoraFiscal) {
            // The check runs at each reading, not at opening, as the printer may stop being active
            // while the window stays open.
            auto ativa = [&fisc]() -> TFiscECF& {
                if (!fisc.Ativo()) throw std::runtime_error("A impressora fiscal não está ativa.");
                return fisc;
            };
            acoes.DadosImpressora = [ativa] { return DadosDoDiaAberto(ativa()); };
            acoes.DadosUltimaReducaoZ = [ativa] { return DadosDaUltimaReducaoZ(ativa()); };
        }
        // A window of its own, freed when closed.
        auto* janela = new TFrmRelatorios(*servico, std::move(acoes), ui, relogio, &frm);
        // Each call makes a new window and show does not block, so nobody else holds a pointer
        // that could free it.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        janela->activateWindow();
    };
}

}  // namespace zorv
