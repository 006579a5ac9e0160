// The payment-form list of the sale screen: the built-in entries and the editable file
// "FormaPgt.opc" in the program's folder that replaces them. An entry is a two-digit code,
// "- " and a name; its first two characters are the printer's payment-form index.
#pragma once

#include <string>
#include <vector>

namespace zorv {

constexpr char kArquivoFormasPagamento[] = "FormaPgt.opc";

constexpr const char* kFormasPagamentoPadrao[] = {
    "01- DINHEIRO", "02- CARTÃO CRÉDITO", "03- CARTÃO DÉBITO", "04- BOLETO",
    "05- CHEQUE",   "06- PROMISSÓRIA",    "07- VALE/TICKET",
};

std::vector<std::string> FormasPagamentoPadrao();

// Full path of "FormaPgt.opc" in the program's folder.
std::string CaminhoFormasPagamento();

// The entries of "FormaPgt.opc", one per line (UTF-8 or cp1252; blank lines skipped). When
// the file does not exist it is written with the built-in entries, which are returned.
// Raises std::runtime_error with a Portuguese message when the file cannot be read or written.
std::vector<std::string> CarregarFormasPagamento();

}  // namespace zorv
