// The command cycle of the model driver base: one command at a time with its preconditions
// and log lines, the reply wait against the command's one deadline, retry questions and wait
// window, transmission, the on-line test, the paper warnings and the log file. A command
// that fails because the printer stopped answering lets the printer go (the component is
// deactivated), so the next activation opens the port again.
#include <algorithm>
#include <thread>

#include "core/clock.h"
#include "core/delphi_format.h"
#include "core/paths.h"
#include "core/text_codec.h"
#include "core/trim.h"
#include "core/ufunc.h"
#include "core/ui_services.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/driver/fisc_ecf_class.h"
#include "fiscal/driver/fisc_ecf_dono.h"
#include "fiscal/driver/linha_log.h"
#include "fiscal/driver/log_ecf.h"
#include "fiscal/driver/records_consumidor.h"

namespace zorv {
namespace {

// This platform has no system-wide input block: the modal wait window stands in for it.
constexpr bool kBloqueioDeEntradaDisponivel = false;

const char* const kLinhaErro = "----------------- ERRO -----------------";
const char* const kLinhaFimErro = "----------------------------------------";

// The longest real wait on the port, so that the deadline is looked at often.
constexpr int kFatiaMs = 100;

void Dorme(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int MsAte(const MonotonicClock& relogio, TFiscPrazo prazo) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(prazo - relogio.Now()).count();
    return ms <= 0 ? 0 : static_cast<int>(std::min<long long>(ms, 1LL << 30));
}

// The port is gone (unplugged, the other side closed): waiting longer cannot help.
bool PortaDesconectada(const EFiscDeviceErro& e) {
    return e.Codigo() == EIO || e.Codigo() == ENXIO || e.Codigo() == ENODEV;
}

}  // namespace

// --- log

void TFiscECFClass::GravaLog(const std::string& AString, bool Traduz) {
    const std::string privada = LinhaPrivada(AString);
    std::string linha = Traduz ? TraduzLinhaLog(privada) : privada;
    if (Config.OnGravarLog) {
        bool tratado = false;
        Config.OnGravarLog(linha, tratado);
        if (tratado) return;
    }
    if (Config.ArqLOG.empty()) return;
    GravaArquivoLog(linha);
}

void TFiscECFClass::GravaArquivoLog(const std::string& linha) {
    try {
        // A bare file name lives in the program's folder, whatever the working folder is.
        AnexaLinhaLog(
            ResolveProgramFile(Config.ArqLOG),
            "-- " + FormatDateTime("dd/mm hh:nn:ss:zzz", fpRelogio.Now()) + " " + linha + "\r\n",
            Config.ArqLOGTamanhoMaximo, Config.ArqLOGCopias);
    } catch (...) {  // the log never stops the printer
    }
}

// The consumer of the coupon (document, name and address) never reaches the log in the clear:
// not in the operation line, and not in the bytes sent, where the texts stand in the printer's
// code page and may be cut to the width of their field (hence also word by word).
std::string TFiscECFClass::LinhaPrivada(const std::string& linha) {
    std::vector<TrocaPrivada> trocas;
    if (fpConsumidor && fpConsumidor->Atribuido()) {
        auto variantes = [this](const std::string& texto) {
            std::vector<std::string> v{texto};
            try {
                const std::string enviado = CodificarPaginaDeCodigo(texto);
                if (enviado != texto) v.push_back(enviado);
            } catch (const std::exception&) {  // a model without a code page sends it as is
            }
            return v;
        };
        const std::string documento = Trim(fpConsumidor->Documento);
        if (!documento.empty()) {
            for (const std::string& d : variantes(documento))
                trocas.push_back({d, MascaraDocumento(d)});
            const std::string digitos = SemPontuacaoCPFCNPJ(documento);
            if (digitos.size() >= 4) trocas.push_back({digitos, MascaraDocumento(digitos), true});
        }
        // Name and address alike: whole, and word by word for the pieces cut to a field.
        for (const std::string& texto : {Trim(fpConsumidor->Nome), Trim(fpConsumidor->Endereco)}) {
            if (texto.empty()) continue;
            for (const std::string& n : variantes(texto)) {
                const bool utf8 = IsValidUtf8(n);
                trocas.push_back({n, MascaraNome(n, utf8)});
                size_t inicio = 0;
                while (inicio < n.size()) {
                    size_t fim = n.find(' ', inicio);
                    if (fim == std::string::npos) fim = n.size();
                    const std::string palavra = n.substr(inicio, fim - inicio);
                    if (palavra.size() >= 3)
                        trocas.push_back({palavra, MascaraNome(palavra, utf8), true});
                    inicio = fim + 1;
                }
            }
        }
    }
    return MascaraDocumentosFormatados(trocas.empty() ? linha : AplicaTrocas(linha, trocas));
}

// --- port around a command

void TFiscECFClass::AtivarPorta() {
    if (!fpDevice || fpDevice->Ativo()) return;
    GravaLog("-- Ativando a porta: " + fpDevice->Porta());
    fpDevice->Ativar();
}

void TFiscECFClass::DesativarPorta() {
    if (!fpDevice) return;
    GravaLog("-- Desativando a porta: " + fpDevice->Porta());
    fpDevice->Desativar();
}

// --- command

std::string TFiscECFClass::EnviaComando(const std::string& cmd) {
    return EnviaComandoCiclo(cmd);
}

std::string TFiscECFClass::EnviaComando(const std::string& cmd, int ATimeOut) {
    return EnviaComando(cmd, ATimeOut, -1);
}

std::string TFiscECFClass::EnviaComando(const std::string& cmd, int ATimeOut, int ATempoInicioMsg) {
    // A longer wait for this one command only.
    int timeOutAnterior = fpDevice ? fpDevice->TimeOut() : 0;
    int tempoAnterior = Config.TempoInicioMsg;
    if (fpDevice && ATimeOut > timeOutAnterior) fpDevice->SetTimeOut(ATimeOut);
    if (ATempoInicioMsg > Config.TempoInicioMsg) Config.TempoInicioMsg = ATempoInicioMsg;
    auto restaura = [&] {
        if (fpDevice && fpDevice->TimeOut() != timeOutAnterior)
            fpDevice->SetTimeOut(timeOutAnterior);
        Config.TempoInicioMsg = tempoAnterior;
    };
    try {
        std::string resposta = EnviaComandoCiclo(cmd);
        restaura();
        return resposta;
    } catch (...) {
        restaura();
        throw;
    }
}

std::string TFiscECFClass::EnviaComandoCiclo(const std::string& cmd) {
    auto logaErro = [this](const std::string& mensagem) {
        GravaLog(std::string("\r\n") + kLinhaErro + "\r\n" + mensagem + "\r\n" + kLinhaFimErro +
                 "\r\n");
    };
    std::string resposta;
    std::exception_ptr falha;
    bool recusado = false;
    fpSemComunicacao = false;
    try {
        // A printer let go stays closed until the component is activated again.
        if (fpLiberada) throw EFiscECFNaoInicializado("Componente FiscECF não está Ativo");
        AtivarPorta();
        GravaLog(fpComandoLOG, true);
        if (!fpDevice || !fpDevice->Ativo())
            throw EFiscECFNaoInicializado("Componente FiscECF não está Ativo");
        if (fpAguardandoResposta) {
            // A command nested in another one's wait: the command in progress keeps its busy
            // flag, its port and its reply, so only the refusal is logged.
            EFiscECFOcupado erro(
                "Componente FiscECF ocupado\r\nAguardando resposta do comando anterior");
            logaErro(erro.what());
            fpComandoLOG.clear();
            recusado = true;
            throw erro;
        }
        VerificaEmLinha(3);
        fpUltimoTamanhoResposta = 0;
        SetAguardandoResposta(true);
        RenovaPrazoComando();
        resposta = EnviaComando_ECF(cmd);
    } catch (...) {
        if (recusado) throw;
        falha = std::current_exception();
    }

    // Whatever happened: the busy flag, the paper error and the port are restored.
    try {
        SetAguardandoResposta(false);
        fpPapelErroSuprimido = false;
        GravaLog("    RX <- " + RespostaComando, true);
        if (Config.ControlePorta) DesativarPorta();
    } catch (...) {
        if (!falha) falha = std::current_exception();
    }
    if (falha) {
        try {
            std::rethrow_exception(falha);
        } catch (const std::exception& e) {
            logaErro(e.what());
        } catch (...) {
        }
        fpComandoLOG.clear();
        // A printer that stopped answering is let go before the caller hears of it: the
        // component reads as disconnected and its next activation opens the port again.
        if (FalhaDeComunicacao(falha) && fpECF && fpECF->Ativo()) {
            try {
                fpECF->Desativar();
            } catch (const std::exception&) {  // closing a dead port: the failure is told below
            }
            fpLiberada = true;
            fpComandoLOG.clear();
        }
        std::rethrow_exception(falha);
    }
    fpComandoLOG.clear();
    return resposta;
}

bool TFiscECFClass::FalhaDeComunicacao(const std::exception_ptr& falha) const {
    if (fpSemComunicacao) return true;
    try {
        std::rethrow_exception(falha);
    } catch (const EFiscECFTimeOut&) {
        return true;
    } catch (const EFiscDeviceErro&) {
        return true;
    } catch (...) {
    }
    return false;
}

int TFiscECFClass::TimeOutComando() const {
    int timeOut = fpDevice ? fpDevice->TimeOut() : 0;
    if (Config.TimeOutMaximo > 0 && timeOut > Config.TimeOutMaximo) timeOut = Config.TimeOutMaximo;
    return std::max(timeOut, 1);
}

void TFiscECFClass::RenovaPrazoComando() {
    fpPrazoComando = fpRelogioMonotonico.Now() + std::chrono::seconds(TimeOutComando());
}

TFiscPrazo TFiscECFClass::PrazoEm(int ms) const {
    return std::min(fpPrazoComando, fpRelogioMonotonico.Now() + std::chrono::milliseconds(ms));
}

std::string TFiscECFClass::LeAte(TFiscPrazo Ate, int NumBytes) {
    std::string lido;
    if (!fpDevice) return lido;
    do {
        const int fatia = std::min(MsAte(fpRelogioMonotonico, Ate), kFatiaMs);
        try {
            const int faltam = NumBytes > 0 ? NumBytes - static_cast<int>(lido.size()) : 0;
            lido += fpDevice->LeString(std::max(fatia, 1), faltam);
        } catch (const EFiscDeviceErro& e) {
            if (PortaDesconectada(e)) {
                fpSemComunicacao = true;
                throw;
            }
            // Nothing in this slice; the deadline decides.
        }
        if (NumBytes > 0 ? lido.size() >= static_cast<size_t>(NumBytes) : !lido.empty()) break;
    } while (fpRelogioMonotonico.Now() < Ate);
    return lido;
}

bool TFiscECFClass::TransmitirComando(const std::string& cmd) {
    if (!fpDevice) return true;
    try {
        AtivarPorta();
        GravaLog("                TX -> " + cmd, true);
        fpDevice->EnviaString(cmd);
        return true;
    } catch (const std::exception&) {
        if (DoOnMsgRetentar(FormatOuTexto("Comandos não estão sendo enviados para Impressora %s ",
                                          {ModeloStr()}),
                            "TransmitirComando"))
            return false;  // the caller transmits again
        fpSemComunicacao = true;
        throw EFiscECFSemResposta(
            FormatOuTexto("Erro ao enviar comandos para a Impressora %s ", {ModeloStr()}));
    }
}

void TFiscECFClass::VerificaEmLinha(int TimeOut) {
    while (true) {
        if (EmLinha(TimeOut)) return;
        if (!Config.ReTentar) break;
        if (!DoOnMsgRetentar(FormatOuTexto("A impressora %s não está pronta.", {ModeloStr()}),
                             "VerEmLinha"))
            break;
    }
    fpSemComunicacao = true;
    throw EFiscECFSemResposta(FormatOuTexto("Impressora %s não está em linha", {ModeloStr()}));
}

// --- reply

void TFiscECFClass::LerResposta() {
    if (FormMsgExibe()) {
        if (Config.ExibeMensagem || !kBloqueioDeEntradaDisponivel) {
            FormMsgDoProcedure(0, [this] { LerRespostaLoop(); });
        } else {
            BloqueiaEntrada(true, true);
            try {
                LerRespostaLoop();
            } catch (...) {
                BloqueiaEntrada(false, true);
                throw;
            }
            BloqueiaEntrada(false, true);
        }
    } else {
        LerRespostaLoop();
    }

    static const std::string kPrefixoErro = "FiscErro: ";
    if (ComecaCom(RespostaComando, kPrefixoErro)) {
        RespostaComando = RespostaComando.substr(kPrefixoErro.size());
        GravaLog("RespostaComando: " + RespostaComando, true);
        throw EFiscECFTimeOut(FormatOuTexto("Impressora %s não está respondendo", {ModeloStr()}));
    }
}

void TFiscECFClass::LerRespostaLoop() {
    if (!fpDevice) return;
    struct Fim {  // also when leaving by an error
        TFiscECFClass* self;
        ~Fim() {
            self->AguardaImpressao = false;
            if (self->Config.OnMsgAguarde) {
                try {
                    self->Config.OnMsgAguarde("");
                } catch (...) {
                }
            }
        }
    } fim{this};

    RespostaComando.clear();
    const bool janela = fpFormMsgAtiva && fpFormMsgControle;
    // The deadline is the command's own, set when it started: neither the bytes arriving
    // nor the printer acknowledging a status poll move it.
    TFiscPrazo& limite = fpPrazoComando;
    const int timeOut = TimeOutComando();
    const TFiscPrazo inicioMsg =
        fpRelogioMonotonico.Now() + std::chrono::seconds(Config.TempoInicioMsg);
    bool completo = false;

    while (true) {
        const TFiscPrazo agora = fpRelogioMonotonico.Now();
        if (janela && agora >= inicioMsg) {
            auto faltam = std::chrono::duration_cast<std::chrono::seconds>(limite - agora).count();
            if (timeOut - faltam <= 1)
                FormMsgPinta(Config.MsgTrabalhando);
            else
                FormMsgPinta(FormatOuTexto(Config.MsgAguarde, {static_cast<long long>(faltam)}));
        }

        if (agora >= limite) {
            if (Config.ReTentar || Config.OnMsgRetentar) {
                if (fpFormMsgAtiva) fpUI.HideWaitWindow();
                if (DoOnMsgRetentar(
                        FormatOuTexto("A impressora %s não está respondendo.", {ModeloStr()}),
                        "LerResposta"))
                    RenovaPrazoComando();
            }
            if (PrazoEsgotado()) {
                RespostaComando = "FiscErro: " + RespostaComando;
                break;
            }
        }

        if (!completo) {
            RespostaComando += LeAte(PrazoEm(kFatiaMs));
            if (RespostaComando.size() > fpUltimoTamanhoResposta)
                fpUltimoTamanhoResposta = RespostaComando.size();
            completo = VerificaFimLeitura(RespostaComando, limite);
        }

        if (completo) {
            if (!AguardaImpressao) break;
            if (VerificaFimImpressao(limite)) break;
            Dorme(std::min(200, MsAte(fpRelogioMonotonico, limite)));
        }

        if (fpDevice->ProcessMessages()) fpUI.ProcessMessages();
    }
}

// --- retry question and paper

bool TFiscECFClass::DoOnMsgRetentar(const std::string& Mensagem, const std::string& Situacao) {
    bool bloqueada = fpEntradaBloqueada;
    if (bloqueada) BloqueiaEntrada(false, false);
    bool resposta = false;
    if (Config.OnMsgRetentar) {
        Config.OnMsgRetentar(Mensagem, Situacao, resposta);
    } else if (Config.ReTentar) {
        resposta = fpUI.MessageBox(Mensagem + "\n\nDeseja tentar novamente ?",
                                   MsgIcon::Confirmation, MsgButtons::YesNo) == MsgAnswer::Yes;
    }
    if (bloqueada) BloqueiaEntrada(true, true);
    return resposta;
}

void TFiscECFClass::DoOnMsgPoucoPapel(const std::string& Mensagem) {
    if (Config.MsgPoucoPapel < 0) return;
    TDateTime agora = fpRelogio.Now();
    if (agora.value <= fpMsgPoucoPapel.value + Config.MsgPoucoPapel / 86400.0) return;
    if (Config.OnMsgPoucoPapel)
        Config.OnMsgPoucoPapel();
    else
        fpUI.MessageBox(Mensagem.empty() ? "Detectado pouco papel" : Mensagem, MsgIcon::Error,
                        MsgButtons::OK);
    fpMsgPoucoPapel = agora;
}

void TFiscECFClass::DoOnErrorSemPapel() {
    if (fpPapelErroSuprimido) return;
    if (OnErrorSemPapel)
        OnErrorSemPapel();
    else
        throw EFiscECFSemPapel("FIM DE PAPEL");
}

// --- wait window

bool TFiscECFClass::FormMsgDoProcedure(char TeclaAbort, const std::function<void()>& Procedure) {
    if (fpFormMsgAtiva) throw EFiscECFErro("Erro. Chamada recurssiva de FormMsgDoProcedure");
    fpFormMsgAtiva = true;
    fpFormMsgTeclaAbort = TeclaAbort;
    fpFormMsgEstado = 1;
    fpFormMsgErro = nullptr;

    auto executa = [this, &Procedure] {
        try {
            Procedure();
        } catch (...) {
            fpFormMsgErro = std::current_exception();
        }
        try {
            if (Config.OnMsgAguarde) Config.OnMsgAguarde("");
        } catch (...) {
        }
        fpFormMsgEstado = fpFormMsgEstado == 1 ? 2 : 3;
    };
    try {
        fpUI.RunInWaitWindow(executa, Config.BloqueiaMouseTeclado,
                             [this](int key) { FormMsgTecla(key); });
    } catch (...) {
        fpFormMsgAtiva = false;
        throw;
    }
    fpFormMsgAtiva = false;
    fpFormMsgTeclaAbort = 0;

    if (fpFormMsgErro) {
        std::exception_ptr erro = fpFormMsgErro;
        fpFormMsgErro = nullptr;
        // The printer's own errors keep their class; anything else becomes EFiscECFErro.
        try {
            std::rethrow_exception(erro);
        } catch (const EFiscECFErro&) {
            throw;
        } catch (const std::exception& e) {
            throw EFiscECFErro(e.what());
        }
    }
    return true;
}

void TFiscECFClass::FormMsgTecla(int key) {
    if (!fpFormMsgAtiva || fpFormMsgTeclaAbort == 0) return;
    auto upper = [](int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; };
    if (upper(key) == upper(static_cast<unsigned char>(fpFormMsgTeclaAbort)) &&
        fpFormMsgEstado != 3)
        fpFormMsgEstado = 3;
}

void TFiscECFClass::FormMsgPinta(const std::string& Mensagem) {
    if (Config.OnMsgAguarde) Config.OnMsgAguarde(Mensagem);
    if (fpFormMsgAtiva && Config.ExibeMensagem) {
        std::string texto = Mensagem;
        for (char& c : texto)
            if (c == '\n' || c == '\r') c = ' ';
        fpUI.PaintWaitWindow(texto);
    }
    if (fpDevice && fpDevice->ProcessMessages()) fpUI.ProcessMessages();
}

bool TFiscECFClass::FormMsgExibe() {
    if (!Config.ExibeMensagem && !Config.BloqueiaMouseTeclado) return false;
    int timeOut = fpDevice ? fpDevice->TimeOut() : 0;
    if (!AguardaImpressao && timeOut - Config.TempoInicioMsg < 2) return false;
    return fpFormMsgControle && fpUI.HasMainWindow();
}

void TFiscECFClass::PausaRelatorioTimer(int Via) {
    auto pausa = [this, Via] {
        const auto fim = fpRelogioMonotonico.Now() + std::chrono::seconds(Config.PausaRelatorio);
        int mostrado = -1;
        while (fpFormMsgEstado == 1) {
            auto faltam = std::chrono::duration_cast<std::chrono::milliseconds>(
                              fim - fpRelogioMonotonico.Now())
                              .count();
            if (faltam <= 0) break;
            int segundos = static_cast<int>((faltam + 999) / 1000);
            if (segundos != mostrado) {  // refreshed once per second
                FormMsgPinta(FormatOuTexto(MsgPausaRelatorio, {static_cast<long long>(Via),
                                                               static_cast<long long>(segundos)}));
                mostrado = segundos;
            }
            fpUI.ProcessMessages();
            Dorme(faltam < 50 ? static_cast<int>(faltam) : 50);
        }
    };
    if (fpFormMsgAtiva) {
        char teclaAnterior = fpFormMsgTeclaAbort;
        fpFormMsgTeclaAbort = '\r';  // ENTER skips the rest of the pause
        pausa();
        fpFormMsgTeclaAbort = teclaAnterior;
    } else {
        FormMsgDoProcedure('\r', pausa);
    }
    fpFormMsgEstado = 1;
}

void TFiscECFClass::BloqueiaEntrada(bool Bloqueia, bool LimpaBuffer) {
    if (!kBloqueioDeEntradaDisponivel) return;
    if (LimpaBuffer) fpUI.ProcessMessages();
    fpEntradaBloqueada = Bloqueia;
}

}  // namespace zorv
