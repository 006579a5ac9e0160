// The printer log kept private and bounded: consumers' documents and names masked in every
// line, and the file set aside once it grows past its limit. Used by the driver's GravaLog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv {

// A document with its digits hidden but the last three, punctuation dropped:
// "111.444.777-35" → "********735".
std::string MascaraDocumento(const std::string& documento);

// A name with only the first character of each word left: "JOÃO DA SILVA" → "J*** D* S****".
// `utf8`: characters are UTF-8 sequences; otherwise one byte each (a printer code page).
std::string MascaraNome(const std::string& nome, bool utf8);

// One private text and what the log shows instead. `palavra`: replaced only where it stands
// as a whole word.
struct TrocaPrivada {
    std::string de;
    std::string para;
    bool palavra = false;
};

// The line with every private text replaced, the longer texts first.
std::string AplicaTrocas(const std::string& linha, std::vector<TrocaPrivada> trocas);

// The line with every CPF written 000.000.000-00 and CNPJ written 00.000.000/0000-00 masked.
std::string MascaraDocumentosFormatados(const std::string& linha);

// Appends `linha` to the file. When the file has reached `tamanhoMaximo` bytes (> 0) it is
// first renamed to <caminho>.1, the older copies moving up to <caminho>.<copias> and the
// oldest dropped. Errors are the caller's to ignore.
void AnexaLinhaLog(const std::string& caminho, const std::string& linha, int64_t tamanhoMaximo,
                   int copias);

}  // namespace zorv
