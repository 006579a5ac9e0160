/*
 * Plays the printer's side of the serial protocol on a thread of its own. Loop gathers bytes from
 * the pseudo-terminal and cuts them into frames; Trata records each one, checks its checksum and
 * writes an answer taken from the test's script or, failing that, from Padrao. The recorded frames
 * are shared with the test under mutex_, while the stop flag and the error count are atomic. The
 * registers, status bytes and script have no lock, so a test must change them only while no frame
 * is being handled.
 */
#include "fiscal/bematech/fake_printer.h"

#include <chrono>

namespace zorv::test {

// The thread starts in the body, not in the initializer list, because mutex_ and frames_ are
// declared after thread_ and Loop must not run before they exist.
FakeBematech::FakeBematech(bool estendida_) : estendida(estendida_) {
    thread_ = std::thread([this] { Loop(); });
}

// Loop notices the flag on its next pass. The join must come before the members are destroyed,
// since Loop uses them and destroying a joinable std::thread ends the program.
FakeBematech::~FakeBematech() {
    parar_ = true;
    thread_.join();
}

// Packs two digits per byte. An odd count gets a zero in front: "250" becomes "0250", then 02 50.
// The input must hold digits only.
std::string FakeBematech::Bcd(const std::string& digitos) {
    std::string d = digitos.size() % 2 ? "0" + digitos : digitos;
    std::string bcd;
    for (size_t i = 0; i < d.size(); i += 2)
        bcd += static_cast<char>(((d[i] - '0') << 4) | (d[i + 1] - '0'));
    return bcd;
}

std::string FakeBematech::Fixa(const std::string& dados, bool fs) const {
    std::string r = dados;
    r += static_cast<char>(st1);
    r += static_cast<char>(st2);
    if (fs) {
        r += static_cast<char>(st3 & 0xFF);
        r += static_cast<char>(st3 >> 8);
    }
    return r;
}

// Fixa with no payload yields just the status bytes, which here come before the data.
std::string FakeBematech::Variavel(const std::string& dados, bool fs) const {
    std::string r = Fixa("", fs) + dados;
    r += '\x03';
    return r;
}

RespostaFake FakeBematech::Padrao(const std::string& cmd, bool fs) const {
    RespostaFake r;
    // A plain printer answers an extended frame with NAK alone, without status bytes.
    if (fs && !estendida) return {"\x15", "", 0};
    const unsigned char c = cmd.empty() ? 0 : static_cast<unsigned char>(cmd[0]);
    if (c == '#' && cmd.size() >= 2) {
        const int n = static_cast<unsigned char>(cmd[1]);
        const auto tam = tamanhos.find(n);
        const size_t bytes = tam == tamanhos.end() ? 2 : static_cast<size_t>(tam->second);
        std::string dados;
        if (n == 1) dados = versaoPlana;
        const auto reg = registradores.find(n);
        if (reg != registradores.end()) dados = reg->second;
        // Tested after the lookup, so a plain printer refuses these two registers even when a test
        // has scripted them.
        if (!estendida && (n == 40 || n == 41)) {
            // A plain printer does not know the extended registers: it refuses them with its
            // status bytes alone, "tipo de parâmetro inválido".
            r.resposta = std::string("\0\x80", 2);
            return r;
        }
        // Zeros fill a short value and a long one is cut, so the reply has the length announced
        // for the register.
        dados.resize(bytes, '\0');
        r.resposta = Fixa(dados, fs);
        return r;
    }
    // Commands that answer data, with zeros unless a test scripts them.
    static const std::map<unsigned char, size_t> kDados = {
        {26, 33}, {29, 7}, {30, 3}, {23, 1}, {27, 219}, {'W', 436}, {'X', 621},
    };
    const auto dados = kDados.find(c);
    r.resposta = Fixa(std::string(dados == kDados.end() ? 0 : dados->second, '\0'), fs);
    return r;
}

std::vector<std::string> FakeBematech::Frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

// Drops STX, the two length bytes and the variant byte in front, and the two checksum bytes at the
// end: 02 04 00 1B 13 2E 00 gives 13.
std::vector<std::string> FakeBematech::Comandos() const {
    std::vector<std::string> cmds;
    for (const auto& f : Frames()) cmds.push_back(f.size() > 6 ? f.substr(4, f.size() - 6) : "");
    return cmds;
}

void FakeBematech::Limpa() {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
}

void FakeBematech::Escreve(const std::string& bytes) {
    pty_.Write(bytes);
}

void FakeBematech::Trata(const std::string& frame) {
    {
        // Recorded before the check and the answer, so frames with a wrong checksum are listed
        // too, and a frame is already visible when the driver gets its acknowledge.
        std::lock_guard<std::mutex> lock(mutex_);
        frames_.push_back(frame);
    }
    // The checksum computed here, independently of the driver's own code.
    const std::string corpo = frame.substr(3, frame.size() - 5);
    unsigned soma = 0;
    for (unsigned char c : corpo) soma += c;
    const bool ok = static_cast<unsigned char>(frame[frame.size() - 2]) == (soma & 0xFF) &&
                    static_cast<unsigned char>(frame[frame.size() - 1]) == ((soma >> 8) & 0xFF);
    if (!ok) {
        ++checksumsErrados_;
        Escreve("\x15");
        return;
    }
    const bool fs = corpo[0] == '\x1C';
    const std::string cmd = corpo.substr(1);
    std::optional<RespostaFake> r;
    if (script) r = script(cmd, fs);
    if (!r) r = Padrao(cmd, fs);
    // The acknowledge goes out before the pause, so atrasoMs delays only the reply.
    Escreve(r->ack);
    if (r->atrasoMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r->atrasoMs));
    Escreve(r->resposta);
}

void FakeBematech::Loop() {
    std::string buffer;
    while (!parar_) {
        buffer += pty_.Read(0, 20);
        // Frames: STX, NB (low byte first), NB bytes of body and checksum.
        while (true) {
            // Bytes ahead of an STX are noise and are dropped; an incomplete frame stays in the
            // buffer until later reads complete it.
            const size_t stx = buffer.find('\x02');
            if (stx == std::string::npos) {
                buffer.clear();
                break;
            }
            buffer.erase(0, stx);
            if (buffer.size() < 3) break;
            const size_t nb = static_cast<unsigned char>(buffer[1]) |
                              (static_cast<unsigned char>(buffer[2]) << 8);
            if (buffer.size() < 3 + nb) break;
            const std::string frame = buffer.substr(0, 3 + nb);
            buffer.erase(0, 3 + nb);
            Trata(frame);
        }
    }
}

}  // namespace zorv::test
