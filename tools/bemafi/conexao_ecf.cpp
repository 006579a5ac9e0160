/*
 * Talks to the printer over a serial port and rebuilds its memory from the replies. Abrir sets up
 * a device and keeps it once it is active; Comando then sends one framed command, waits for the
 * acknowledge and gathers the reply until it is complete. LerMemoria calls Comando repeatedly,
 * each time with the offset reached so far, and parses the joined text as JSON. Failures leave as
 * ErroBiblioteca, so the exported functions can answer its code.
 */
#include "conexao_ecf.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "configuracao/secao_portas.h"
#include "core/monotonic_clock.h"
#include "ecf-emulator/command_table.h"
#include "ecf-emulator/fiscal_state_json.h"
#include "erro_biblioteca.h"
#include "fiscal/bematech/frame.h"
#include "fiscal/device/fisc_device.h"

namespace zorv::bemafi {
namespace {

constexpr int kTimeOutMs = 3000;  // for the acknowledge and between two pieces of a reply
constexpr int kTimeOutComandoMs = 30000;

}  // namespace

ConexaoECF::ConexaoECF() = default;
ConexaoECF::~ConexaoECF() = default;

void ConexaoECF::Abrir(const std::string& porta) {
    // The old device goes first, and the new one is stored after it has been activated, so a
    // failed opening leaves Aberta() false.
    Fechar();
    auto device = std::make_unique<TFiscDevice>(ui_, relogio_);
    device->SetProcessMessages(false);  // the library has no window of its own to keep alive
    // COMn is the device the program's settings set for it ([Portas]).
    device->SetPortasConfiguradas(PortasConfiguradas(TConfiguracao()));
    try {
        device->SetPorta(porta);
        if (!device->IsSerialPort()) throw ErroBiblioteca(kErroAbrirPorta, "porta " + porta);
        device->Ativar();
    } catch (const ErroBiblioteca&) {
        // ErroBiblioteca is itself a std::exception; without this handler the next one would catch
        // it and replace its code.
        throw;
    } catch (const std::exception& e) {
        throw ErroBiblioteca(kErroAbrirPorta, e.what());
    }
    device_ = std::move(device);
}

void ConexaoECF::Fechar() {
    if (device_) device_->Desativar();
    device_.reset();
}

bool ConexaoECF::Aberta() const {
    return device_ != nullptr;
}

std::string ConexaoECF::Comando(const std::string& cmd) {
    if (!device_) throw ErroBiblioteca(kErroComunicacao, "porta fechada");
    // Limits the whole reply, whereas kTimeOutMs limits each wait. It is tested between pieces, so
    // a last read can run somewhat beyond it.
    const MonoTime prazo = relogio_.Now() + std::chrono::milliseconds(kTimeOutComandoMs);
    std::string lido;
    try {
        // Bytes left from an earlier exchange would otherwise be taken for the acknowledge of this
        // command.
        device_->Purge();
        device_->EnviaString(bematech::MontaFrame(cmd, true));
        if (device_->LeByte(kTimeOutMs) != bematech::kACK)
            throw ErroBiblioteca(kErroComunicacao, "sem ACK");
        for (;;) {
            if (relogio_.Now() > prazo) throw ErroBiblioteca(kErroComunicacao, "resposta longa");
            lido += device_->LeString(kTimeOutMs);
            const auto fim = bematech::AvaliaFimLeitura(lido, -1, true);
            // Our replies carry no ETX inside, so one at the very end closes the reply.
            if (fim == bematech::FimLeitura::Completa ||
                (fim == bematech::FimLeitura::AguardaSilencio && lido.back() == bematech::kETX))
                break;
        }
    } catch (const ErroBiblioteca&) {
        throw;
    } catch (const std::exception& e) {
        throw ErroBiblioteca(kErroComunicacao, e.what());
    }
    bematech::RespostaSeparada r;
    try {
        r = bematech::SeparaResposta(lido, -1, true);
    } catch (const std::exception& e) {
        throw ErroBiblioteca(kErroComunicacao, e.what());
    }
    // Any status byte other than zero counts as a refusal, and the payload is dropped.
    if (r.st1 != 0 || r.st2 != 0 || r.st3 != 0)
        throw ErroBiblioteca(kErroExecucao, "comando recusado pela impressora");
    return r.dados;
}

MemoriaECF ConexaoECF::LerMemoria() {
    std::string texto;
    for (;;) {
        char inicio[9];
        // Eight digits and the closing zero fill the nine bytes exactly; the remainder keeps a
        // larger offset from needing a ninth digit.
        std::snprintf(inicio, sizeof inicio, "%08zu", texto.size() % 100000000u);
        const std::string pedaco =
            Comando(std::string(1, static_cast<char>(emulator::kComandoEntregaMemoria)) + inicio);
        texto += pedaco;
        // A piece below full size is the last one. When the text ends exactly at a full piece, one
        // more request follows and has to come back short.
        if (pedaco.size() < emulator::kPedacoEntregaMemoria) break;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(texto);
        MemoriaECF m;
        m.modelo = j.value("modelo", "");
        m.estado = emulator::StateFromJson(j.at("memoria").dump());
        return m;
    } catch (const std::exception& e) {
        throw ErroBiblioteca(kErroComunicacao, e.what());
    }
}

}  // namespace zorv::bemafi
