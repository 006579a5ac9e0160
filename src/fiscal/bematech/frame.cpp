/*
 * Builds the frames sent to the printer and interprets the bytes that come back, as plain
 * functions over strings with no shared state. While a reply arrives, AvaliaFimLeitura judges the
 * bytes gathered so far; once reading ends, SeparaResposta cuts them into payload and status. Both
 * need the same tamanho and modoST3 as the command, since these decide where the status bytes lie
 * and how many there are.
 */
#include "fiscal/bematech/frame.h"

#include <algorithm>

#include "fiscal/bematech/status_messages.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv::bematech {

std::string ChecksumFrame(const std::string& corpo) {
    unsigned soma = 0;
    // Reading through unsigned char keeps bytes above 127 from being added as negatives. A sum of
    // 300 gives the bytes 44 and 1.
    for (unsigned char c : corpo) soma += c;
    std::string cs;
    cs += static_cast<char>(soma & 0xFF);
    cs += static_cast<char>((soma / 256) & 0xFF);
    return cs;
}

std::string MontaFrame(const std::string& cmd, bool modoST3) {
    if (cmd.empty()) return {};
    std::string corpo;
    corpo.reserve(cmd.size() + 1);
    corpo += modoST3 ? kInicioEstendido : kInicioPlano;
    corpo += cmd;
    // The length counts the two checksum bytes but not STX or itself: a one-byte command makes a
    // body of 2 and a length of 4.
    const size_t nb = corpo.size() + 2;
    std::string frame;
    frame.reserve(nb + 3);
    frame += kSTX;
    frame += static_cast<char>(nb & 0xFF);
    frame += static_cast<char>((nb >> 8) & 0xFF);
    frame += corpo;
    frame += ChecksumFrame(corpo);
    return frame;
}

namespace {

uint8_t ByteEm(const std::string& s, size_t pos) {  // 0-based
    return static_cast<uint8_t>(s[pos]);
}

size_t BytesDeStatus(bool modoST3) {
    return modoST3 ? 4 : 2;
}

// Does no bounds check; callers first make sure that all status bytes exist from pos on.
void LeStatus(const std::string& bruta, size_t pos, bool modoST3, RespostaSeparada& r) {
    r.st1 = ByteEm(bruta, pos);
    r.st2 = ByteEm(bruta, pos + 1);
    if (modoST3) r.st3 = ByteEm(bruta, pos + 2) | (ByteEm(bruta, pos + 3) << 8);
}

}  // namespace

bool SomenteStatusDeRecusa(const std::string& bruta, bool modoST3) {
    if (bruta.size() != BytesDeStatus(modoST3)) return false;
    RespostaSeparada r;
    LeStatus(bruta, 0, modoST3, r);
    return !MensagensStatus(r.st1, r.st2, r.st3, modoST3, false).empty();
}

RespostaSeparada SeparaResposta(const std::string& bruta, int tamanho, bool modoST3) {
    RespostaSeparada r;
    const size_t nStatus = BytesDeStatus(modoST3);
    // For 33 bytes of payload in the plain protocol the minimum is 35; a variable reply needs only
    // its status bytes.
    const size_t minimo = (tamanho >= 0 ? static_cast<size_t>(tamanho) : 0) + nStatus;
    if (tamanho > 0 && SomenteStatusDeRecusa(bruta, modoST3)) {
        LeStatus(bruta, 0, modoST3, r);
        return r;
    }
    if (bruta.size() < minimo)
        throw EFiscECFSemResposta(
            "Resposta incompleta da impressora: " + std::to_string(bruta.size()) + " de " +
            std::to_string(minimo) + " bytes esperados");
    size_t posStatus;
    if (tamanho >= 0) {
        posStatus = static_cast<size_t>(tamanho);
        r.dados = bruta.substr(0, posStatus);
    } else {
        posStatus = 0;
        // The final byte is dropped as the ETX without being looked at: 10 bytes in the plain
        // protocol leave 7 of payload.
        if (bruta.size() > nStatus) r.dados = bruta.substr(nStatus, bruta.size() - nStatus - 1);
    }
    LeStatus(bruta, posStatus, modoST3, r);
    return r;
}

FimLeitura AvaliaFimLeitura(const std::string& lido, int tamanho, bool modoST3) {
    const size_t nStatus = BytesDeStatus(modoST3);
    if (tamanho >= 0) {
        const size_t precisa = static_cast<size_t>(tamanho) + nStatus;
        if (lido.size() >= precisa) return FimLeitura::Completa;
        // A refusal comes as the status bytes alone; payload bytes that merely look like one
        // keep coming, and the quiet second never passes.
        if (SomenteStatusDeRecusa(lido, modoST3)) return FimLeitura::AguardaSilencio;
        return FimLeitura::Incompleta;
    }
    // An error status arrives alone, without data; in the extended protocol its ST3 is
    // waited for too, or the error would be read without its code.
    if (lido.size() >= nStatus && (lido[0] != 0 || lido[1] != 0)) return FimLeitura::Completa;
    // Only the last six bytes are searched, so a payload byte equal to ETX further back does not
    // count as the end.
    const size_t inicio = lido.size() > 6 ? lido.size() - 6 : 0;
    if (lido.find(kETX, inicio) != std::string::npos) return FimLeitura::AguardaSilencio;
    return FimLeitura::Incompleta;
}

}  // namespace zorv::bematech
