// libFuzzer target: the emulator's reader of the frames a host sends. The same bytes fed in
// pieces of any size give the same frames as fed at once, and a frame that passes its
// checksum is exactly the frame the host would build for its command.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ecf-emulator/frame.h"

namespace {

using zorv::emulator::FrameParser;
using zorv::emulator::ReceivedFrame;

void Confere(bool condicao) {
    if (!condicao) std::abort();
}

std::vector<ReceivedFrame> Recolhe(FrameParser& leitor) {
    std::vector<ReceivedFrame> frames;
    while (auto frame = leitor.Next()) frames.push_back(std::move(*frame));
    return frames;
}

bool Iguais(const ReceivedFrame& a, const ReceivedFrame& b) {
    return a.checksumOk == b.checksumOk && a.lead == b.lead && a.cmd == b.cmd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t pedaco = data[0] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    FrameParser inteiro;
    inteiro.Feed(bytes);
    const std::vector<ReceivedFrame> esperados = Recolhe(inteiro);

    FrameParser aos_pedacos;
    std::vector<ReceivedFrame> lidos;
    for (size_t i = 0; i < bytes.size(); i += pedaco) {
        aos_pedacos.Feed(bytes.substr(i, pedaco));
        for (ReceivedFrame& f : Recolhe(aos_pedacos)) lidos.push_back(std::move(f));
    }
    Confere(lidos.size() == esperados.size());
    for (size_t i = 0; i < lidos.size(); ++i) Confere(Iguais(lidos[i], esperados[i]));
    Confere(aos_pedacos.Partial() == inteiro.Partial());

    for (const ReceivedFrame& f : esperados) {
        if (!f.checksumOk ||
            (f.lead != zorv::emulator::kLeadPlain && f.lead != zorv::emulator::kLeadExtended))
            continue;
        const std::string frame =
            zorv::emulator::BuildFrame(f.cmd, f.lead == zorv::emulator::kLeadExtended);
        Confere(bytes.find(frame) != std::string_view::npos);
    }

    // Any command framed by the host reads back whole, after whatever came before.
    const std::string frame = zorv::emulator::BuildFrame(bytes.substr(0, 600), data[0] & 1);
    FrameParser depois;
    depois.Feed(bytes);
    Recolhe(depois);
    depois.Reset();
    depois.Feed(frame);
    const std::vector<ReceivedFrame> lido = Recolhe(depois);
    Confere(lido.size() == 1 && lido[0].checksumOk && lido[0].cmd == bytes.substr(0, 600));
    return 0;
}
