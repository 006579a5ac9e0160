// libFuzzer target: what the Bematech driver makes of the bytes a printer answers — the end
// of reading test, the split into payload and status bytes, the status texts and the BCD
// payload. The first byte picks the protocol and the reply kind, the second the announced
// length; the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ecf-emulator/frame.h"
#include "fiscal/bematech/bcd.h"
#include "fiscal/bematech/frame.h"
#include "fiscal/bematech/status_messages.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace {

using namespace zorv::bematech;

void Confere(bool condicao) {
    if (!condicao) std::abort();
}

// The texts of the status bytes: empty exactly when no bit (or code) means an error.
void ConfereMensagens(const RespostaSeparada& r, bool modoST3, bool pedidoStatus) {
    const std::string texto = MensagensStatus(r.st1, r.st2, r.st3, modoST3, pedidoStatus);
    bool erro;
    if (modoST3) {
        erro = r.st3 >= 1 && r.st3 <= 218 && r.st1 + r.st2 != 0;
    } else {
        uint8_t ignorados = kST1PoucoPapel | (pedidoStatus ? kST1CupomAberto : 0);
        erro = (r.st1 & ~ignorados) != 0 || r.st2 != 0;
    }
    Confere(texto.empty() != erro);
    Confere(texto.empty() || texto.ends_with("\r\n"));
    SomenteFimDePapel(r.st1, r.st3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool modoST3 = data[0] & 1;
    const bool pedidoStatus = data[0] & 2;
    const bool variavel = data[0] & 4;
    const int tamanho = variavel ? -1 : data[1];
    const std::string bruta(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t nStatus = modoST3 ? 4 : 2;

    const FimLeitura fim = AvaliaFimLeitura(bruta, tamanho, modoST3);
    RespostaSeparada r;
    try {
        r = SeparaResposta(bruta, tamanho, modoST3);
    } catch (const zorv::EFiscECFSemResposta&) {
        // Refused only when short, and never after the reading called it complete.
        Confere(bruta.size() < (variavel ? 0 : static_cast<size_t>(tamanho)) + nStatus);
        Confere(fim != FimLeitura::Completa);
        return 0;
    }
    // A fixed reply is its whole payload, or the status bytes alone of a refusal.
    const bool recusa = !variavel && tamanho > 0 && SomenteStatusDeRecusa(bruta, modoST3);
    if (recusa)
        Confere(r.dados.empty() && fim == FimLeitura::AguardaSilencio);
    else if (!variavel)
        Confere(r.dados.size() == static_cast<size_t>(tamanho));
    ConfereMensagens(r, modoST3, pedidoStatus);

    // The emulator's reply with the same payload and status splits to the same parts.
    const zorv::emulator::Status status{r.st1, r.st2, r.st3};
    const std::string resposta = variavel
                                     ? zorv::emulator::BuildVariableReply(r.dados, status, modoST3)
                                     : zorv::emulator::BuildFixedReply(r.dados, status, modoST3);
    const RespostaSeparada de_novo = SeparaResposta(resposta, tamanho, modoST3);
    Confere(de_novo.dados == r.dados && de_novo.st1 == r.st1 && de_novo.st2 == r.st2 &&
            de_novo.st3 == r.st3);
    if (!variavel && !recusa)
        Confere(AvaliaFimLeitura(resposta, tamanho, modoST3) == FimLeitura::Completa);

    // Registers come as BCD: any payload reads as digits, any positions as a number.
    const std::string digitos = BcdParaTexto(r.dados);
    const int ultimo = static_cast<int>(digitos.size());
    DigitosParaInteiro(digitos, 1, ultimo);
    DigitosParaValor(digitos, data[1] % 40 - 4, data[1] % 23, data[0] >> 4);
    return 0;
}
