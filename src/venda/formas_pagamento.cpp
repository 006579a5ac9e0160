/*
 * Supplies the payment forms of the sale: the lines of the list file when it exists, otherwise the
 * built-in entries, which are first written out to create it. Reading drops a byte-order mark,
 * line endings and blank lines, and decodes what is left; the layout of an entry is not checked.
 */
#include "venda/formas_pagamento.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/paths.h"
#include "core/text_codec.h"

namespace zorv {
namespace {

bool Blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

std::vector<std::string> ReadEntries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Não foi possível ler o arquivo " + path + ".");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // byte-order mark of UTF-8

    std::vector<std::string> entries;
    std::istringstream lines(text);
    std::string line;
    // The stream is binary and getline cuts at the line feed alone, so a CR LF file leaves a
    // carriage return that must come off before the blank test and the decoding.
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Blank(line)) continue;
        entries.push_back(DecodeLegacyText(line));  // each line on its own: files get mixed
    }
    return entries;
}

void WriteEntries(const std::string& path, const std::vector<std::string>& entries) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& entry : entries) out << entry << "\r\n";
    // Closing flushes the buffer, so the test after it also catches a failure of the last bytes,
    // such as a full disk.
    out.close();
    if (!out) throw std::runtime_error("Não foi possível gravar o arquivo " + path + ".");
}

}  // namespace

std::vector<std::string> FormasPagamentoPadrao() {
    return {std::begin(kFormasPagamentoPadrao), std::end(kFormasPagamentoPadrao)};
}

std::string CaminhoFormasPagamento() {
    return ProgramFolder() + "/" + kArquivoFormasPagamento;
}

std::vector<std::string> CarregarFormasPagamento() {
    std::string path = CaminhoFormasPagamento();
    // Existence decides, not content: a file holding only blank lines gives an empty list, not the
    // built-in one.
    if (std::filesystem::exists(path)) return ReadEntries(path);
    std::vector<std::string> entries = FormasPagamentoPadrao();
    WriteEntries(path, entries);
    return entries;
}

}  // namespace zorv
