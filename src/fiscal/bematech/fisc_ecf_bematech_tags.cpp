// The formatting tags and bar-code blocks of the component's texts turned into the escape
// sequences of the Bematech printers.
#include <algorithm>
#include <string_view>

#include "core/text_codec.h"
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/driver/fisc_ecf_dono.h"

namespace zorv {

using namespace bematech;

namespace {

using namespace std::string_view_literals;

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;

// Appends byte by byte, so zeros among the values, such as a margin of 0, stay in the string.
std::string Seq(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Views with an explicit length are needed because the sequence of "</s>" ends in a zero byte,
// which a plain C string would lose.
struct TagSimples {
    std::string_view tag;
    std::string_view sequencia;
};

// clang-format off
constexpr TagSimples kTags[] = {
    {"<e>", "\x1B\x0E"sv},   {"</e>", "\x1B\x14"sv},
    {"<n>", "\x1B" "E"sv},    {"</n>", "\x1B" "F"sv},
    {"<s>", "\x1B-\x01"sv},  {"</s>", "\x1B-\x00"sv},
    {"<c>", "\x1B\x0F"sv},   {"</c>", "\x1B\x12"sv},
    {"<i>", "\x1B" "4"sv},    {"</i>", "\x1B" "5"sv},
};
// clang-format on

enum class Codigo { Inalterado, Digitos, Asteriscos };

// The digit count applies only to Codigo::Digitos. It is one less than the full length of the
// symbology, such as 12 for EAN-13, leaving out the check digit.
struct BlocoBarras {
    std::string_view tag;
    std::string_view tipo;
    Codigo codigo;
    int digitos;
};

// clang-format off
constexpr BlocoBarras kBarras[] = {
    {"<ean8>",    "\x1Dk" "D"sv, Codigo::Digitos,    7},
    {"<ean13>",   "\x1Dk" "C"sv, Codigo::Digitos,    12},
    {"<inter>",   "\x1Dk" "F"sv, Codigo::Inalterado, 0},
    {"<code39>",  "\x1Dk" "E"sv, Codigo::Asteriscos, 0},
    {"<code93>",  "\x1Dk" "H"sv, Codigo::Inalterado, 0},
    {"<code128>", "\x1Dk" "I"sv, Codigo::Inalterado, 0},
    {"<upca>",    "\x1Dk" "A"sv, Codigo::Digitos,    11},
    {"<codabar>", "\x1Dk" "G"sv, Codigo::Asteriscos, 0},
    {"<msi>",     "\x1Dk\x82"sv, Codigo::Inalterado, 0},
};
// clang-format on

}  // namespace

std::string TFiscECFBematech::TraduzirTag(const std::string& ATag) {
    const std::string tag = Utf8Lower(ATag);
    for (const auto& t : kTags)
        if (tag == t.tag) return std::string(t.sequencia);
    return "";
}

std::string TFiscECFBematech::TraduzirTagBloco(const std::string& ATag,
                                               const std::string& Conteudo) {
    const std::string tag = Utf8Lower(ATag);
    const BlocoBarras* bloco = nullptr;
    for (const auto& b : kBarras)
        if (tag == b.tag) bloco = &b;
    // A tag that is not a bar code returns its content unchanged, whereas TraduzirTag answers an
    // unknown tag with an empty string.
    if (!bloco) return Conteudo;

    std::string codigo = TrimEspacos(Conteudo);
    switch (bloco->codigo) {
        case Codigo::Inalterado:
            break;
        case Codigo::Digitos:
            // Longer codes keep their first digits and shorter ones get zeros on the left: "1234"
            // in an ean8 block becomes "0001234".
            codigo = codigo.size() >= static_cast<size_t>(bloco->digitos)
                         ? codigo.substr(0, bloco->digitos)
                         : std::string(bloco->digitos - codigo.size(), '0') + codigo;
            break;
        case Codigo::Asteriscos:
            // Older firmware cannot print these symbologies.
            if (NumVersaoInt() < 10001) return "";
            if (codigo.empty() || codigo.front() != '*') codigo = "*" + codigo;
            // The size test keeps a lone asterisk from serving as both start and stop: "*" becomes
            // "**", and "ABC" becomes "*ABC*".
            if (codigo.size() < 2 || codigo.back() != '*') codigo += "*";
            break;
    }

    const TFiscECFConfigBarras& cfg = ECF()->ConfiguracaoBarras();
    // Zero in the configuration means the default, 3 for width and 162 for height; other values
    // are clamped to the range.
    const int largura = cfg.LarguraLinha == 0 ? 3 : std::clamp(cfg.LarguraLinha, 2, 4);
    const int altura = cfg.Altura == 0 ? 162 : std::clamp(cfg.Altura, 1, 255);
    // The margin goes low byte first, so 300 is sent as 44 and 1. The length byte before the code
    // counts zeros or asterisks added above and holds at most 255.
    return Seq({GS, 'w', largura, GS, 'h', altura, GS, 'k', 132, cfg.Margem & 0xFF,
                (cfg.Margem >> 8) & 0xFF, GS, 'H', cfg.MostrarCodigo ? 1 : 0}) +
           std::string(bloco->tipo) + static_cast<char>(codigo.size() & 0xFF) + codigo;
}

}  // namespace zorv
