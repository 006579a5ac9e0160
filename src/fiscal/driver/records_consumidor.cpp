/*
 * Validates and stores the coupon's consumer, or clears it, resetting the sent mark both times.
 */
#include "fiscal/driver/records_consumidor.h"

#include "core/trim.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv {

void TFiscECFConsumidor::AtribuiConsumidor(const std::string& CPF_CNPJ, const std::string& ANome,
                                           const std::string& AEndereco) {
    const std::string documento = Trim(CPF_CNPJ, kEspacosC);
    const std::string nome = Trim(ANome, kEspacosC);
    const std::string endereco = Trim(AEndereco, kEspacosC);
    if (documento.empty()) throw EFiscECFErro("CPF/CNPJ Não informado");
    // Tested on the trimmed texts, so an address of blanks alone counts as absent and needs no
    // name.
    if (!endereco.empty() && nome.empty())
        throw EFiscECFErro("Para informar o Endereço é necessário informar o Nome");
    Documento = documento;
    Nome = nome;
    Endereco = endereco;
    // Makes Pendente true again, even when the same consumer had already been sent.
    Enviado = false;
}

void TFiscECFConsumidor::Limpar() {
    Nome.clear();
    Endereco.clear();
    Documento.clear();
    Enviado = false;
}

}  // namespace zorv
