/*
 * Converts a non-taxed totaliser to and from its text, applying one Tipo check in both the setter
 * and the reader.
 */
#include "fiscal/driver/records_totalizador_nao_tributado.h"

#include "fiscal/driver/records_texto.h"

namespace zorv {

namespace rt = records_texto;

void TFiscECFTotalizadorNaoTributado::SetTipo(char value) {
    tipo_ = rt::ValidaTipo(value);
}

std::string TFiscECFTotalizadorNaoTributado::AsString() const {
    return Indice + "|" + std::string(1, tipo_) + "|" + rt::Numero(Total) + "|";
}

void TFiscECFTotalizadorNaoTributado::SetAsString(const std::string& texto) {
    const auto campos = rt::Campos(texto);
    if (campos.size() < 3) return;
    // Only the first character of the field counts, and an empty field is passed as a blank, which
    // gives 'T'.
    const char tipo = rt::ValidaTipo(campos[1].empty() ? ' ' : campos[1][0]);
    const double total = rt::LerNumero(campos[2]);
    Indice = campos[0];
    tipo_ = tipo;
    Total = total;
}

}  // namespace zorv
