/*
 * Writes a voucher kind as "|" separated text and reads it back, leaving the conversion of numbers
 * and Booleans to the records_texto helpers.
 */
#include "fiscal/driver/records_comprovante_nao_fiscal.h"

#include "fiscal/driver/records_texto.h"

namespace zorv {

namespace rt = records_texto;

std::string TFiscECFComprovanteNaoFiscal::AsString() const {
    return Indice + "|" + Descricao + "|" + rt::Booleano(PermiteVinculado) + "|" + FormaPagamento +
           "|" + rt::Numero(Total) + "|" + rt::Inteiro(Contador) + "|";
}

void TFiscECFComprovanteNaoFiscal::SetAsString(const std::string& texto) {
    const auto campos = rt::Campos(texto);
    // A shorter text is ignored without an error, unlike an invalid field, which raises one.
    if (campos.size() < 6) return;
    const bool permite = rt::LerBooleano(campos[2]);
    const double total = rt::LerNumero(campos[4]);
    const int contador = rt::LerInteiro(campos[5]);
    // The converted values wait in locals until here, so a bad counter cannot leave a half-updated
    // record.
    Indice = campos[0];
    Descricao = campos[1];
    PermiteVinculado = permite;
    FormaPagamento = campos[3];
    Total = total;
    Contador = contador;
}

}  // namespace zorv
