/*
 * Converts a tax rate record to and from its "|" separated text, using the shared field helpers
 * and the same Tipo check as the setter.
 */
#include "fiscal/driver/records_aliquota.h"

#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/driver/records_texto.h"

namespace zorv {

namespace rt = records_texto;

void TFiscECFAliquota::SetTipo(char value) {
    tipo_ = rt::ValidaTipo(value);
}

std::string TFiscECFAliquota::AsString() const {
    return rt::Inteiro(Sequencia) + "|" + Indice + "|" + rt::Numero(Aliquota) + "|" +
           std::string(1, tipo_) + "|" + rt::Numero(Total) + "|";
}

void TFiscECFAliquota::SetAsString(const std::string& texto) {
    const auto campos = rt::Campos(texto);
    // Text from AsString splits into six fields, the last one empty after the closing bar; a text
    // without that bar still has the five needed.
    if (campos.size() < 5) return;
    const int sequencia = rt::LerInteiro(campos[0]);
    // Checked before the cast to uint8_t, which would otherwise turn 256 into 0.
    if (sequencia < 0 || sequencia > 255)
        throw EFiscECFErro("'" + campos[0] + "' não é uma sequência válida");
    const double aliquota = rt::LerNumero(campos[2]);
    const char tipo = rt::ValidaTipo(campos[3].empty() ? ' ' : campos[3][0]);
    const double total = rt::LerNumero(campos[4]);
    // Nothing is assigned until every conversion that can throw has succeeded.
    Sequencia = static_cast<uint8_t>(sequencia);
    Indice = campos[1];
    Aliquota = aliquota;
    tipo_ = tipo;
    Total = total;
}

void TFiscECFAliquota::Assign(const TFiscECFAliquota& other) {
    Sequencia = other.Sequencia;
    Indice = other.Indice;
    Aliquota = other.Aliquota;
    tipo_ = other.tipo_;
    Total = other.Total;
}

}  // namespace zorv
