/*
 * Creates the fiscal operations object and fills the callbacks that join it, the settings window
 * and the windows opened from there. The settings window gets only a raw pointer to the returned
 * object, so the caller must keep it as long as the window may use it. The callbacks run later and
 * hold references to the services passed in.
 */
#include "ui/ligar_config.h"

#include "core/paths.h"
#include "dados/dm1.h"
#include "ui/bema_cons_aliq.h"
#include "ui/exibir_modal.h"
#include "ui/frm_cfg_email.h"
#include "ui/frm_config.h"
#include "ui/frm_precos.h"
#include "ui/frm_ultm_red_z.h"
#include "ui/menu_manutencao.h"

namespace zorv {

std::unique_ptr<TOperacoesFiscais> LigarConfig(TFrmConfig& janela, TDM1& dm, TFiscECF& fisc,
                                               UIServices& ui, const Clock& relogio,
                                               const MonotonicClock& relogioMonotonico) {
    auto operacoes =
        std::make_unique<TOperacoesFiscais>(fisc, ui, relogio, dm.Ini(), ProgramFolder());
    TFrmConfig* config = &janela;
    operacoes->Empresa = [config] { return config->EmpresaNaTela(); };
    operacoes->AbrirUltimaReducaoZ = [config, &fisc, &ui] {
        TFrmUltmRedZ relatorio(fisc, ui, config);  // made for each opening
        ExibirModal(relatorio);
    };
    janela.Operacoes = operacoes.get();
    // The e-mail callback takes its own copy, since this local is gone by the time it runs.
    const TConfiguracao ini = dm.Ini();
    janela.AbrirConfigEmail = [config, ini, &ui] { AbrirCfgEmail(ui, config, ini); };
    janela.AbrirPrecos = [config, &dm, &ui, &relogioMonotonico] {
        AbrirFrmPrecos(dm, ui, relogioMonotonico, config);
    };
    janela.PreencherMenuManutencao = [config, &dm, &ui](QMenu& menu) {
        PreencherMenuManutencao(menu, dm, ui, config);
    };
    janela.AbrirAliquotas = [config, &fisc, &ui] {
        // One listing window, a child of the settings window, read again at each activation.
        auto* listagem = config->findChild<TBema_ConsAliq*>();
        // Having the settings window as parent lets findChild meet it next time and deletes it
        // with that window.
        if (!listagem) listagem = new TBema_ConsAliq(fisc, ui, config);
        ExibirModal(*listagem);
    };
    return operacoes;
}

}  // namespace zorv
