/*
 * Masks private data in log lines and appends them to a size-limited file. AplicaTrocas replaces
 * the texts its caller lists, while MascaraDocumentosFormatados finds documents by their
 * punctuation and hands each one to MascaraDocumento. The masking functions return new strings,
 * and AnexaLinhaLog writes the line exactly as given, so masking has to come before it.
 */
#include "fiscal/driver/log_ecf.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>

namespace zorv {
namespace {

bool Digito(char c) {
    return c >= '0' && c <= '9';
}

// Letters and digits of any script: ASCII alphanumerics and every byte above 127 (UTF-8
// sequences and code-page letters alike).
bool ParteDePalavra(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b);
}

bool ContinuacaoUtf8(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Looks only at the bytes touching the match, and either end of the line counts as a boundary:
// "ANA" is refused inside "BANANA" but accepted in "ANA,".
bool PalavraInteira(const std::string& linha, size_t pos, size_t tamanho) {
    if (pos > 0 && ParteDePalavra(linha[pos - 1])) return false;
    const size_t fim = pos + tamanho;
    return fim >= linha.size() || !ParteDePalavra(linha[fim]);
}

}  // namespace

std::string MascaraDocumento(const std::string& documento) {
    std::string digitos;
    for (char c : documento)
        if (Digito(c)) digitos += c;
    // The minimum keeps the subtractions below from wrapping round when there are fewer than three
    // digits.
    const size_t visiveis = std::min<size_t>(3, digitos.size());
    return std::string(digitos.size() - visiveis, '*') + digitos.substr(digitos.size() - visiveis);
}

std::string MascaraNome(const std::string& nome, bool utf8) {
    std::string r;
    bool inicioDePalavra = true;
    for (size_t i = 0; i < nome.size();) {
        size_t tamanho = 1;  // bytes of this character
        while (utf8 && i + tamanho < nome.size() && ContinuacaoUtf8(nome[i + tamanho])) ++tamanho;
        if (nome[i] == ' ') {
            r += ' ';
            inicioDePalavra = true;
        } else if (inicioDePalavra) {
            // Copies every byte of the first character, so an accented UTF-8 initial is not cut in
            // half.
            r.append(nome, i, tamanho);
            inicioDePalavra = false;
        } else {
            r += '*';
        }
        i += tamanho;
    }
    return r;
}

std::string AplicaTrocas(const std::string& linha, std::vector<TrocaPrivada> trocas) {
    // With "JOSE" replaced first, "JOSE DA SILVA" would no longer be found and its surname would
    // stay.
    std::stable_sort(
        trocas.begin(), trocas.end(),
        [](const TrocaPrivada& a, const TrocaPrivada& b) { return a.de.size() > b.de.size(); });
    std::string r = linha;
    for (const TrocaPrivada& t : trocas) {
        // An empty text is found at every position, so the loop below would never end.
        if (t.de.empty()) continue;
        size_t pos = 0;
        while ((pos = r.find(t.de, pos)) != std::string::npos) {
            if (t.palavra && !PalavraInteira(r, pos, t.de.size())) {
                ++pos;
                continue;
            }
            r.replace(pos, t.de.size(), t.para);
            // Resumes after the inserted text, so a replacement that contains the searched text is
            // not replaced again.
            pos += t.para.size();
        }
    }
    return r;
}

std::string MascaraDocumentosFormatados(const std::string& linha) {
    if (std::none_of(linha.begin(), linha.end(), Digito)) return linha;
    static const std::regex kDocumento(
        R"((^|[^0-9])([0-9]{3}\.[0-9]{3}\.[0-9]{3}-[0-9]{2}|[0-9]{2}\.[0-9]{3}\.[0-9]{3}/[0-9]{4}-[0-9]{2})(?![0-9]))");
    std::string r;
    auto inicio = linha.cbegin();
    for (std::sregex_iterator it(linha.begin(), linha.end(), kDocumento), fim; it != fim; ++it) {
        const std::smatch& m = *it;
        // Group 2 is the document alone; the character before it, in group 1, is copied with the
        // preceding text.
        r.append(inicio, m[2].first);
        r += MascaraDocumento(m[2].str());
        inicio = m[2].second;
    }
    r.append(inicio, linha.cend());
    return r;
}

void AnexaLinhaLog(const std::string& caminho, const std::string& linha, int64_t tamanhoMaximo,
                   int copias) {
    namespace fs = std::filesystem;
    std::error_code erro;  // the log never stops the printer: file errors are ignored
    const auto tamanho = fs::file_size(caminho, erro);
    // On failure, such as a file not yet created, the size is the largest possible value, so the
    // error must be tested too.
    if (tamanhoMaximo > 0 && !erro && tamanho >= static_cast<uintmax_t>(tamanhoMaximo)) {
        const int n = std::max(copias, 1);
        auto copia = [&](int i) { return caminho + "." + std::to_string(i); };
        fs::remove(copia(n), erro);
        // Goes from the highest number down so no copy overwrites one still to be moved: with
        // three copies, .3 is removed, .2 becomes .3, .1 becomes .2.
        for (int i = n - 1; i >= 1; --i) fs::rename(copia(i), copia(i + 1), erro);
        fs::rename(caminho, copia(1), erro);
    }
    std::ofstream arq(caminho, std::ios::binary | std::ios::app);
    arq << linha;
}

}  // namespace zorv
