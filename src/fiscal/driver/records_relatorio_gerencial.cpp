/*
 * Converts a report kind to and from three text fields.
 */
#include "fiscal/driver/records_relatorio_gerencial.h"

#include "fiscal/driver/records_texto.h"

namespace zorv {

namespace rt = records_texto;

std::string TFiscECFRelatorioGerencial::AsString() const {
    return Indice + "|" + Descricao + "|" + rt::Inteiro(Contador);
}

void TFiscECFRelatorioGerencial::SetAsString(const std::string& texto) {
    const auto campos = rt::Campos(texto);
    if (campos.size() < 3) return;
    // Read before the assignments, so an invalid counter raises its error with the record still
    // intact.
    const int contador = rt::LerInteiro(campos[2]);
    Indice = campos[0];
    Descricao = campos[1];
    Contador = contador;
}

}  // namespace zorv
