/*
 * Converts a payment form to and from its text, with the date written and read by the
 * records_texto helpers.
 */
#include "fiscal/driver/records_forma_pagamento.h"

#include "fiscal/driver/records_texto.h"

namespace zorv {

namespace rt = records_texto;

std::string TFiscECFFormaPagamento::AsString() const {
    return Indice + "|" + Descricao + "|" + rt::Booleano(PermiteVinculado) + "|" +
           rt::Numero(Total) + "|" + rt::DataHora(Data) + "|" + TipoDoc + "|";
}

void TFiscECFFormaPagamento::SetAsString(const std::string& texto) {
    const auto campos = rt::Campos(texto);
    // Extra fields are ignored, so the empty one after the closing bar does no harm.
    if (campos.size() < 6) return;
    const bool permite = rt::LerBooleano(campos[2]);
    const double total = rt::LerNumero(campos[3]);
    const TDateTime data = rt::LerDataHora(campos[4]);
    // Assignment starts only after the Boolean, number and date have all been accepted.
    Indice = campos[0];
    Descricao = campos[1];
    PermiteVinculado = permite;
    Total = total;
    Data = data;
    TipoDoc = campos[5];
}

}  // namespace zorv
