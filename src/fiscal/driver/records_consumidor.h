// The consumer identified on the open coupon: document, name and address, and whether the
// printer already has them. The footer prints a consumer that is still pending.
#pragma once

#include <string>

namespace zorv {

class TFiscECFConsumidor {
  public:
    std::string Nome;
    std::string Endereco;
    std::string Documento;  // CPF or CNPJ
    bool Enviado = false;   // already passed to the printer

    // Stores the three texts trimmed and marks them not sent. Raises EFiscECFErro "CPF/CNPJ
    // Não informado" without a document and "Para informar o Endereço é necessário informar
    // o Nome" for an address without a name; nothing changes then.
    void AtribuiConsumidor(const std::string& CPF_CNPJ, const std::string& Nome,
                           const std::string& Endereco);
    bool Atribuido() const { return !Nome.empty() || !Endereco.empty() || !Documento.empty(); }
    bool Pendente() const { return Atribuido() && !Enviado; }
    void Limpar();
};

}  // namespace zorv
