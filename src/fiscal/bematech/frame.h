// The Bematech serial frame: STX, length, ESC (or FS in the extended protocol), the command
// and its checksum; and the split of a printer's reply into payload and status bytes.
// Used by the Bematech driver for every command and for the status poll while printing.
#pragma once

#include <cstdint>
#include <string>

namespace zorv::bematech {

constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
constexpr uint8_t kACK = 6;
constexpr uint8_t kNAK = 21;
constexpr char kInicioPlano = 0x1B;      // ESC: body start in the plain protocol
constexpr char kInicioEstendido = 0x1C;  // FS: body start when the reply carries ST3
constexpr char kComandoStatus = 19;

// Sum of the body bytes (ESC/FS and the command) as two bytes: low byte, then sum / 256.
std::string ChecksumFrame(const std::string& corpo);

// STX + NB (body + 2, low byte first) + body + checksum. An empty command gives "".
std::string MontaFrame(const std::string& cmd, bool modoST3);

struct RespostaSeparada {
    std::string dados;  // payload
    uint8_t st1 = 0;
    uint8_t st2 = 0;
    uint16_t st3 = 0;
};

// Fixed length (tamanho >= 0): payload first, then ST1, ST2 (and ST3, low byte first).
// Variable length (tamanho < 0): status bytes first, then the payload up to the final ETX,
// which is dropped. A printer that refuses a command it does not know (a register of newer
// firmware, say) answers with its status bytes alone: a fixed reply of exactly the status bytes
// that report an error is read as that refusal, with no payload. Any other reply shorter than
// the command announced raises EFiscECFSemResposta and is never parsed: its bytes would be
// read as values.
RespostaSeparada SeparaResposta(const std::string& bruta, int tamanho, bool modoST3);

// True when `bruta` is exactly the status bytes of the variant and they report an error:
// the printer refused the command and sent no payload.
bool SomenteStatusDeRecusa(const std::string& bruta, bool modoST3);

// The part of the end-of-reply test that needs no further reading.
enum class FimLeitura {
    Completa,
    Incompleta,
    // Complete after a quiet second: a variable reply with an ETX near its end, or a fixed
    // reply that so far holds only the status bytes of a refusal.
    AguardaSilencio,
};
FimLeitura AvaliaFimLeitura(const std::string& lido, int tamanho, bool modoST3);

}  // namespace zorv::bematech
