// libFuzzer target: numbers and dates as the operator types them. What a parser accepts is
// a finite value whose own text parses back to the same value, and the display masks give
// texts that read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/date_time.h"
#include "core/number_format.h"

namespace {

using namespace zorv;

void Confere(bool condicao) {
    if (!condicao) std::abort();
}

constexpr const char* kMascaras[] = {"0.00",  ",0.00",       "###,##0.00;;0.00",
                                     "0.000", "0000000.000", ",#0.00"};

void ConfereNumero(const std::string& texto) {
    double valor = 0;
    if (TryStrToFloat(texto, valor)) {
        const std::string escrito = FloatToStr(valor);
        double lido = 0;
        Confere(TryStrToFloat(escrito, lido));
        Confere(FloatToStr(lido) == escrito);
        for (const char* mascara : kMascaras) {
            const std::string formatado = FormatFloat(mascara, valor);
            Confere(TryStrToFloat(formatado, lido));
            Confere(FormatFloat(mascara, lido) == formatado);
        }
    } else {
        Confere(StrToFloatDef(texto, 7.5) == 7.5);
    }

    const int64_t inteiro = StrToIntDef(texto, -1);
    if (inteiro != -1) Confere(StrToInt(std::to_string(inteiro)) == inteiro);
}

void ConfereData(const std::string& texto) {
    TDateTime data;
    if (TryStrToDate(texto, data)) {
        const DateParts partes = DecodeDateTime(data);
        Confere(IsValidDate(partes.year, partes.month, partes.day));
        Confere(partes.hour == 0 && partes.minute == 0 && partes.second == 0);
        Confere(StrToDate(DateToStr(data)) == data);
    }
    // The text as a picture of a fixed moment: any picture gives a text.
    FormatDateTime(texto, EncodeDateTime({2024, 2, 29, 23, 59, 58, 999}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    ConfereNumero(texto);
    ConfereData(texto);
    return 0;
}
