// The Bematech protocol: construction, the command cycle of one frame (acknowledge loop,
// reply split, status evaluation), the end-of-reply and end-of-printing tests, activation
// with the protocol variant probe, and the information-register read every getter uses.
#include "fiscal/bematech/fisc_ecf_bematech.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "core/clock.h"
#include "fiscal/bematech/bcd.h"
#include "fiscal/bematech/frame.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/bematech/register_table.h"
#include "fiscal/bematech/status_messages.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/device/port_names.h"

namespace zorv {

using namespace bematech;

namespace {

void Dorme(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string Hora(const Clock& relogio) {
    return FormatDateTime("hh:nn:ss:zzz", relogio.Now());
}

// The class name written in the log next to an error's message.
std::string NomeClasse(const std::exception& e) {
    if (dynamic_cast<const EFiscECFSemPapel*>(&e)) return "EFiscECFSemPapel";
    if (dynamic_cast<const EFiscECFSemResposta*>(&e)) return "EFiscECFSemResposta";
    if (dynamic_cast<const EFiscECFTimeOut*>(&e)) return "EFiscECFTimeOut";
    if (dynamic_cast<const EFiscECFOcupado*>(&e)) return "EFiscECFOcupado";
    if (dynamic_cast<const EFiscECFNaoInicializado*>(&e)) return "EFiscECFNaoInicializado";
    if (dynamic_cast<const EFiscECFCMDInvalido*>(&e)) return "EFiscECFCMDInvalido";
    if (dynamic_cast<const EFiscECFErro*>(&e)) return "EFiscECFErro";
    if (dynamic_cast<const EFiscDeviceTimeOut*>(&e)) return "EFiscDeviceTimeOut";
    if (dynamic_cast<const EFiscDeviceErro*>(&e)) return "EFiscDeviceErro";
    return "Exception";
}

const char* const kPersistir =
    "\r\n\r\nSe o problema persistir, verifique os cabos, ou\r\n"
    "experimente desligar a impressora durante 5 seg,\r\n"
    "liga-la novamente, e repetir a operação...";

}  // namespace

TFiscECFBematech::TFiscECFBematech(TFiscECFDono* AOwner) : TFiscECFClass(AOwner) {
    fpModeloStr = "Bematech";
    CodigoMarca = "BE";
    PaginaDeCodigo = 850;
    IdentificaConsumidorRodape = true;
    // The printer's CTS line tells whether it is on line.
    if (Device()) Device()->SetHandShake(TFiscHandShake::hsRTS_CTS);
}

TFiscECFBematech::~TFiscECFBematech() {
    try {
        TFiscECFBematech::Desativar();
    } catch (...) {  // closing the port while being destroyed: nothing left to report to
    }
}

// --- one command

std::string TFiscECFBematech::Comando(const std::string& cmd, int tamanho, int timeOut,
                                      bool aguardaImpressao) {
    fpTamanhoResposta = tamanho;
    AguardaImpressao = aguardaImpressao;
    try {
        return timeOut > 0 ? EnviaComando(cmd, timeOut) : EnviaComando(cmd);
    } catch (...) {
        // Refused before reaching the printer: nothing of this command may linger.
        fpTamanhoResposta = 0;
        AguardaImpressao = false;
        throw;
    }
}

std::string TFiscECFBematech::EnviaComando_ECF(const std::string& cmd) {
    struct ZeraTamanho {
        int& tamanho;
        ~ZeraTamanho() { tamanho = 0; }
    } zera{fpTamanhoResposta};

    fpACK = 0;
    fpST1 = fpST2 = 0;
    fpST3 = 0;
    RespostaComando.clear();
    fpUltimoComando.clear();
    fpFalhasStatus = 0;
    const bool pedidoStatus = cmd.size() == 1 && cmd[0] == kComandoStatus;

    const std::string frame = MontaFrame(cmd, fpModoST3);
    if (frame.empty()) return {};
    TFiscDevice& dev = *Device();
    if (dev.IsSerialPort()) dev.Serial().SetSendTimeout(2000);

    int falhas = 0;
    while (fpACK != kACK) {
        fpACK = 0;
        dev.Purge();
        if (!TransmitirComando(frame)) continue;  // the operator asked to send again
        // The acknowledge and its retries share the command's deadline.
        const std::string ack = LeAte(PrazoComando(), 1);
        fpACK = ack.empty() ? 0 : static_cast<unsigned char>(ack[0]);
        GravaLog("   " + Hora(fpRelogio) + " RX <- ACK = " + std::to_string(fpACK) +
                 " Falha: " + std::to_string(falhas));
        if (fpACK == kACK) break;

        std::string erro;
        if (fpACK == 0)
            erro = "Impressora " + ModeloStr() + " não responde (ACK = 0)";
        else if (fpACK == kNAK)
            erro = "Impressora " + ModeloStr() + " não reconheceu o Comando\r\n (ACK = 21)";
        else
            erro = "Erro. Resposta da Impressora " + ModeloStr() +
                   " inválida\r\n (ACK = " + std::to_string(fpACK) + ")";
        dev.Purge();
        ++falhas;
        // Quick refusals are tried again in silence; once the deadline has passed, the
        // operator decides.
        if (falhas <= 2 && !PrazoEsgotado()) {
            Dorme(100);
            continue;
        }
        erro += kPersistir;
        if (!DoOnMsgRetentar(erro, "LerACK")) {
            if (fpACK == 0) SinalizaSemComunicacao();
            throw EFiscECFSemResposta(erro);
        }
        RenovaPrazoComando();
    }

    fpUltimoComando = frame;
    LerResposta();

    const RespostaSeparada r = SeparaResposta(RespostaComando, fpTamanhoResposta, fpModoST3);
    fpST1 = r.st1;
    fpST2 = r.st2;
    fpST3 = r.st3;
    if (fpST1 & kST1PoucoPapel) DoOnMsgPoucoPapel();

    const std::string mensagens = MensagensStatus(fpST1, fpST2, fpST3, fpModoST3, pedidoStatus);
    if (!mensagens.empty()) {
        if (SomenteFimDePapel(fpST1, fpST3)) {
            DoOnErrorSemPapel();  // raises unless a handler takes it
            // A refusal sent as the status alone carries no value to go on with.
            if (fpTamanhoResposta <= 0 || r.dados.size() >= static_cast<size_t>(fpTamanhoResposta))
                return r.dados;
        }
        throw EFiscECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\n" +
                                  mensagens);
    }
    Dorme(Config.IntervaloAposComando);
    return r.dados;
}

bool TFiscECFBematech::VerificaFimLeitura(std::string& Retorno, TFiscPrazo& TempoLimite) {
    switch (AvaliaFimLeitura(Retorno, fpTamanhoResposta, fpModoST3)) {
        case FimLeitura::Completa:
            return true;
        case FimLeitura::Incompleta:
            return false;
        case FimLeitura::AguardaSilencio:
            break;
    }
    // A variable reply ends with an ETX, but an ETX may also be a data byte; a fixed reply
    // that so far holds only a refusing status may be the first bytes of its payload: only a
    // quiet second (or the command's deadline) closes either.
    const std::string mais =
        LeAte(std::min(TempoLimite, fpRelogioMonotonico.Now() + std::chrono::seconds(1)));
    if (mais.empty()) return true;
    Retorno += mais;
    return false;
}

bool TFiscECFBematech::VerificaFimImpressao(TFiscPrazo& TempoLimite) {
    TFiscDevice& dev = *Device();
    if (!EmLinha(1)) {
        Dorme(100);
        GravaLog("   " + Hora(fpRelogio) + " VerificaFimImpressao: ECF fora de linha");
        return false;
    }
    int byte = 0;
    auto registraFalha = [&](const std::exception& e) {
        if (byte != kACK && fpTamanhoResposta < 0) ++fpFalhasStatus;
        GravaLog("   " + Hora(fpRelogio) + " VerificaFimImpressao: ACK = " + std::to_string(byte) +
                 " - Falhas = " + std::to_string(fpFalhasStatus) + " - Erro: " + NomeClasse(e) +
                 " " + e.what());
    };
    try {
        const std::string frame = MontaFrame(std::string(1, kComandoStatus), fpModoST3);
        GravaLog("   " + Hora(fpRelogio) + " VerificaFimImpressao: Pedindo o Status (19)");
        dev.Purge();
        dev.EnviaString(frame);
        // Both reads end at the command's deadline at the latest: an acknowledged poll
        // does not buy the printer more time.
        const std::string ack = LeAte(
            std::min(TempoLimite, fpRelogioMonotonico.Now() + std::chrono::milliseconds(1500)), 1);
        byte = ack.empty() ? 0 : static_cast<unsigned char>(ack[0]);
        if (byte != kACK) throw EFiscECFErro("ACK <> 6");
        GravaLog("   " + Hora(fpRelogio) +
                 " VerificaFimImpressao: ACK = 6, OK... Aguardando ST1 e ST2");
        fpFalhasStatus = 0;
        // The printer answers the poll only once the printing is over.
        return LeAte(std::min(TempoLimite, fpRelogioMonotonico.Now() + std::chrono::seconds(2)), 2)
                   .size() >= 2;
    } catch (const EFiscDeviceErro& e) {
        if (e.Codigo() == EIO || e.Codigo() == ENXIO || e.Codigo() == ENODEV) {
            SinalizaSemComunicacao();
            throw;  // the port is gone: no poll can tell the end of printing any more
        }
        registraFalha(e);
    } catch (const std::exception& e) {
        registraFalha(e);
    }
    if (fpFalhasStatus > 10) {
        SinalizaSemComunicacao();
        throw EFiscECFSemResposta("VerificaFimImpressao: Impressora " + ModeloStr() +
                                  " não está em linha");
    }
    return false;
}

// --- activation

void TFiscECFBematech::LimpaCaches() {
    fsNumVersao.clear();
    fsNumECF.clear();
    fsNumLoja.clear();
    fsNumCRO.clear();
    fsSubModeloECF.clear();
    fsTotalizadores.clear();
    fsNumCOOInicial.clear();
    fsUsuario.clear();
    fsCNFCodigo.clear();
    fpCNFValor = 0;
    fsCNFFormaPagamento.clear();
    fcArredonda = 0;
    MFD = false;
    Termica = false;
}

void TFiscECFBematech::ProbeStatus() {
    const std::string status(1, kComandoStatus);
    fpModoST3 = true;
    const bool reTentar = Config.ReTentar;
    Config.ReTentar = false;
    try {
        Comando(status);
        Config.ReTentar = reTentar;
    } catch (const std::exception&) {  // no answer in the extended protocol: try the plain one
        Config.ReTentar = reTentar;
        fpModoST3 = false;
        Comando(status);
    }
}

void TFiscECFBematech::Ativar() {
    if (Ativo()) return;
    if (!Device()->IsSerialPort())
        throw EFiscECFErro("A impressora: " + ModeloStr() +
                           " requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
    TFiscECFClass::Ativar();
    LimpaCaches();
    try {
        ProbeStatus();
        if (fpACK != kACK)
            throw EFiscECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
        NumVersao();
        NumUsuario();
        if (NumSerie().rfind("5708", 0) == 0) Colunas = 40;
    } catch (const EFiscECFSemResposta&) {
        Desativar();
        if (fpACK != 0) throw;
        // The port opened and not one byte came back: the printer is off or its cable is
        // out, which the operator mends at the printer, not at the port.
        throw EFiscECFSemResposta(
            "Impressora " + ModeloStr() + " desconectada ou desligada: não respondeu na porta " +
            SerialPortDescription(Device()->Porta(), Device()->PortasConfiguradas()) +
            "\r\nLigue a impressora, confira o cabo e tente de novo.");
    } catch (...) {
        Desativar();
        throw;
    }
}

void TFiscECFBematech::Desativar() {
    TFiscECFClass::Desativar();
}

// --- information registers

std::string TFiscECFBematech::RetornaInfoECF(const std::string& Registrador) {
    const int numero = static_cast<int>(TextoParaInteiro(Registrador, 0));
    const InfoRegistrador info = TamanhoRegistrador(numero);
    std::string cmd = "#";
    cmd += static_cast<char>(numero & 0xFF);
    const std::string resposta = Comando(cmd, info.bytes);
    return info.bcd ? TrimEspacos(BcdParaTexto(resposta)) : resposta;
}

std::string TFiscECFBematech::Registrador(int numero) {
    return RetornaInfoECF(std::to_string(numero));
}

}  // namespace zorv
