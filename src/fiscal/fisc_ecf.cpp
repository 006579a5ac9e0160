// Lifecycle and settings of the fiscal printer component: creation, change of model with
// the settings carried over, activation with the port search, deactivation, state query.
#include "fiscal/fisc_ecf.h"

#include <cerrno>
#include <thread>

#include "core/clock.h"
#include "core/delphi_format.h"
#include "core/text_codec.h"
#include "fiscal/device/device_error.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/device/fisc_tag_processor.h"
#include "fiscal/device/port_names.h"
#include "fiscal/driver/fisc_ecf_rodape.h"

namespace zorv {

TFiscECF::TFiscECF(UIServices& ui, const Clock& relogio, const MonotonicClock& relogioMonotonico)
    : fpUI(ui),
      fpRelogio(relogio),
      fpRelogioMonotonico(relogioMonotonico),
      fpDevice(std::make_unique<TFiscDevice>(ui, relogioMonotonico)),
      fpTagProcessor(std::make_unique<TFiscTagProcessor>()) {
    fpDevice->SetPorta("COM1");
    fpDriver = std::make_unique<TFiscECFClass>(this);
    RegistraTags();
}

TFiscECF::~TFiscECF() {
    try {
        Desativar();
    } catch (...) {  // the port closes with the device anyway
    }
    fpDriver.reset();
}

// --- settings

std::string TFiscECF::Porta() const {
    return fpDevice->Porta();
}
void TFiscECF::SetPortasConfiguradas(TPortasConfiguradas portas) {
    fpDevice->SetPortasConfiguradas(std::move(portas));
}
const TPortasConfiguradas& TFiscECF::PortasConfiguradas() const {
    return fpDevice->PortasConfiguradas();
}
void TFiscECF::SetPorta(const std::string& Value) {
    fpDevice->SetPorta(Value);
}
int TFiscECF::TimeOut() const {
    return fpDevice->TimeOut();
}
void TFiscECF::SetTimeOut(int Value) {
    fpDevice->SetTimeOut(Value);
}

void TFiscECF::SetOperador(const std::string& Value) {
    if (Value != fpDriver->Config.Operador) fIdentificaOperador = true;
    fpDriver->Config.Operador = Value;
}

void TFiscECF::SetDecimaisPreco(int Value) {
    if (Value < 0 || Value > 3) throw EFiscECFErro("Valor de DecimaisPreco deve estar entre 0-3");
    fpDriver->SetDecimaisPreco(Value);
}

void TFiscECF::SetDecimaisQtd(int Value) {
    if (Value < 0 || Value > 4) throw EFiscECFErro("Valor de DecimaisQtd deve estar entre 0-4");
    fpDriver->SetDecimaisQtd(Value);
}

void TFiscECF::SetModelo(TFiscECFModelo Value) {
    if (Value == fModelo) return;
    if (fAtivo) throw EFiscECFErro("Não é possível mudar o Modelo com o ECF Ativo");
    // No virtual printer component can be linked in this program.
    if (Value == ecfECFVirtual) throw EFiscECFErro("FiscECF.ECFVirtual não foi atribuido");

    // What survives the change of driver; the rest starts from the new driver's defaults.
    // The device, and with it Porta and TimeOut, stays with the component, so the saved
    // TempoInicioMsg is already within the time-out it is clamped by.
    std::unique_ptr<TFiscECFClass> novo = FabricaDriver ? FabricaDriver(Value, *this) : nullptr;
    if (!novo) novo = std::make_unique<TFiscECFClass>(this);
    novo->Config = fpDriver->Config;
    novo->InfoRodapeCupom().CopiaConfiguracao(fpDriver->InfoRodapeCupom());
    fpDriver = std::move(novo);
    // The new printer has not been told who operates it.
    if (!fpDriver->Config.Operador.empty()) fIdentificaOperador = true;
    fModelo = Value;
}

// --- activation

void TFiscECF::Ativar() {
    if (fAtivo) return;
    if (fModelo == ecfNenhum) throw EFiscECFErro("Modelo não definido");

    // A failed search leaves Porta as it was. "procurar" names no device: opened as it is,
    // it would become a file of that name in the working folder, so it stops here with the
    // device's message for a port not defined.
    auto semPorta = [this] { return Porta().empty() || IgualSemCase(Porta(), "procurar"); };
    if (semPorta()) {
        fPortaSemPermissao.clear();
        AcharPorta(3);
        if (semPorta())
            throw EFiscECFErro(fPortaSemPermissao.empty() ? "Porta não definida"
                                                          : fPortaSemPermissao);
    }

    fpDriver->Ativar();
    fAtivo = true;

    Estado();

    if (fIdentificaOperador) {
        try {
            IdentificaOperador(Operador());
        } catch (const std::exception&) {  // the operator is identified again at the next coupon
        }
    }
}

void TFiscECF::Desativar() {
    if (!fAtivo) return;
    fpDriver->SetComandoLOG(DateToStr(fpRelogio.Now()) + " Desativar");
    fpDriver->Desativar();
    fAtivo = false;
}

bool TFiscECF::AcharPorta(int ATimeOut) {
    if (fProcurandoPorta) return false;
    fpDriver->GravaLog("AcharPorta( " + std::to_string(ATimeOut) + " )");
    if (fModelo == ecfNenhum) throw EFiscECFErro("Modelo não definido");
    if (fModelo == ecfNaoFiscal)
        throw EFiscECFErro(FormatOuTexto(
            "Modelo: %s não consegue efetuar busca automática de Porta\r\nFavor definir a Porta "
            "Ex: (COM1, LPT1, /dev/lp0, etc)",
            {ModeloStr()}));

    const std::string portaAnterior = Porta();
    const int timeOutAnterior = TimeOut();
    const bool reTentarAnterior = ReTentar();
    fProcurandoPorta = true;
    SetReTentar(false);
    if (ATimeOut != 0) SetTimeOut(ATimeOut);
    fpDriver->SetFormMsgControle(false);  // the search shows its own messages

    bool achou = false;
    auto restaura = [&] {
        fpDriver->SetFormMsgControle(true);
        fProcurandoPorta = false;
        SetTimeOut(timeOutAnterior);
        SetReTentar(reTentarAnterior);
        if (!achou) {
            try {
                Desativar();
                if (fpDevice->Ativo()) fpDevice->Desativar();
                SetPorta(portaAnterior);
            } catch (const std::exception&) {
            }
        }
    };
    try {
        fpDriver->FormMsgDoProcedure('C', [this] { ProcuraPorta(); });
        if (Porta() == "abortado") SetPorta("");
        achou = !Porta().empty();
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
    return achou;
}

bool TFiscECF::ProcuraPorta() {
    const std::string porta = Porta();
    bool achou = false;
    if (!porta.empty() && !IgualSemCase(porta, "procurar")) {
        achou = TestaPorta(porta);
    } else {
        std::vector<std::string> portas;
        fpDevice->ListarPortas(portas, 64);
        for (const auto& p : portas) {
            if (fpDriver->FormMsgEstado() != 1) break;
            if ((achou = TestaPorta(p))) break;
        }
    }
    if (!achou) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        bool abortado = fpDriver->FormMsgEstado() == 3;
        if (fpDevice->Ativo()) fpDevice->Desativar();
        SetPorta(abortado ? "abortado" : "");
    }
    return achou;
}

bool TFiscECF::TestaPorta(const std::string& porta) {
    try {
        Desativar();
        if (fpDevice->Ativo()) fpDevice->Desativar();
        SetPorta(porta);
        try {
            fpDevice->Purge();
        } catch (const std::exception&) {  // a closed port has nothing to purge
        }
        std::string msg =
            FormatOuTexto("Procurando por ECF: %s na porta: %s ",
                          {ModeloStr(), SerialPortDescription(Porta(), PortasConfiguradas())});
        if (ExibeMensagem() || BloqueiaMouseTeclado()) msg += " Pressione <C> para cancelar";
        fpDriver->FormMsgPinta(msg);
        if (fpDriver->FormMsgEstado() != 1) return false;
        Ativar();
        return true;
    } catch (const EFiscDeviceErro& e) {
        // A port the user may not open could be the printer's: the search says so at its end.
        if (e.Codigo() == EACCES) fPortaSemPermissao = e.what();
        return false;
    } catch (const std::exception&) {  // anything else on this port means: not here
        return false;
    }
}

TFiscECFEstado TFiscECF::Estado() {
    fpDriver->SetComandoLOG("Estado");
    fpDriver->SetPapelErroSuprimido(true);
    TFiscECFEstado atual = fpDriver->Estado();
    if (atual != fEstadoAnterior) {
        TFiscECFEstado anterior = fEstadoAnterior;
        fEstadoAnterior = atual;
        if (OnChangeEstado) OnChangeEstado(anterior, atual);
    }
    return atual;
}

}  // namespace zorv
