// The settings of a model driver that outlive a change of printer model: the component hands
// them from the old driver to the new one in one piece. What a model sets for itself (columns,
// code page, flags) and the state of the command in progress stay in the driver.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zorv {

// Events shared by the driver and the component.
using TFiscECFMsgAguarde = std::function<void(const std::string& Mensagem)>;
using TFiscECFNotifica = std::function<void()>;
using TFiscECFMsgRetentar =
    std::function<void(const std::string& Mensagem, const std::string& Situacao, bool& Result)>;
using TFiscECFGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

struct TFiscECFConfiguracao {
    bool ReTentar = true;
    bool ControlePorta = false;
    bool BloqueiaMouseTeclado = true;
    bool ExibeMensagem = true;
    int IntervaloAposComando = 100;  // ms
    std::string MsgAguarde = "Aguardando a resposta da Impressora: %d segundos";
    std::string MsgTrabalhando = "Impressora está trabalhando";
    std::string MsgRelatorio = "Imprimindo %s  %dª Via ";
    int PausaRelatorio = 5;  // s
    int LinhasEntreCupons = 7;
    int MaxLinhasBuffer = 0;
    int MsgPoucoPapel = 30;  // s between two paper-low warnings; negative: never
    bool DescricaoGrande = false;
    std::string Operador;
    bool ArredondaPorQtd = false;
    bool ArredondaItemMFD = false;
    bool IgnorarTagsFormatacao = false;
    int DecimaisPreco = 3;
    int DecimaisQtd = 3;
    // Seconds before the wait window shows; kept at most the device's TimeOut by the driver.
    int TempoInicioMsg = 3;
    std::string ArqLOG;  // log file; empty: no log
    // Size in bytes past which the log file is renamed to <name>.1 (the older ones shift
    // up to <name>.<ArqLOGCopias>) and a new one is started; 0: no limit.
    int64_t ArqLOGTamanhoMaximo = 5 * 1024 * 1024;
    int ArqLOGCopias = 3;
    // Seconds that bound every command as a whole, print waits included, whatever longer
    // time-out the command asks for; 0: each command keeps its own time-out.
    int TimeOutMaximo = 0;
    TFiscECFMsgAguarde OnMsgAguarde;
    TFiscECFNotifica OnAguardandoRespostaChange;
    TFiscECFNotifica OnMsgPoucoPapel;
    TFiscECFMsgRetentar OnMsgRetentar;
    TFiscECFGravarLog OnGravarLog;
};

}  // namespace zorv
