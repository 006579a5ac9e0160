/*
 * Builds the file name from three independent parts: make code, serial number and date.
 */
#include "fiscal/driver/nome_cat52.h"

#include "core/trim.h"

namespace zorv {
namespace {

char DigitoCAT52(int n) {
    // Negative values become '0'; 9 gives '9', 10 gives 'A' and 14 gives 'E'.
    if (n < 10) return static_cast<char>('0' + (n < 0 ? 0 : n));
    return n <= 35 ? static_cast<char>('A' + n - 10) : 'Z';
}

}  // namespace

std::string NomeArquivoCAT52(const std::string& CodigoMarca, const std::string& NumSerie,
                             TDateTime Dia) {
    std::string serie = Trim(NumSerie);
    // Cutting to five first keeps the padding count below from going negative: "123" becomes
    // "00123".
    if (serie.size() > 5) serie = serie.substr(serie.size() - 5);
    serie = std::string(5 - serie.size(), '0') + serie;
    std::string marca = CodigoMarca.substr(0, 3);
    marca += std::string(3 - marca.size(), '1');
    const DateParts p = DecodeDateTime(Dia);
    return marca + serie + "." + DigitoCAT52(p.day) + DigitoCAT52(p.month) +
           DigitoCAT52(p.year % 100);
}

}  // namespace zorv
