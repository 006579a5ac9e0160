/*
 * Rewrites a statement in one pass from left to right, copying what is not a parameter and putting
 * "$n" where one stands. The names gathered along the way decide the numbers, and the output
 * written so far tells whether a parameter follows LIKE. The result carries both the new text and
 * the names, in number order, for binding.
 */
#include "engines/parametros_servidor.h"

#include <algorithm>
#include <cctype>

#include "core/ascii_case.h"

namespace zorv {
namespace {

bool Letra(char c) {
    // The cast matters: std::isalpha is undefined for negative values, which bytes of accented
    // letters can be.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool LetraOuDigito(char c) {
    return Letra(c) || std::isdigit(static_cast<unsigned char>(c));
}

// The word that ends `texto` (trailing spaces skipped), upper-cased.
std::string UltimaPalavra(const std::string& texto) {
    size_t fim = texto.find_last_not_of(" \t\r\n");
    if (fim == std::string::npos) return "";
    // Walks back from one past the last visible character: "NOME like " gives "LIKE", and text
    // ending in a symbol gives "".
    size_t inicio = fim + 1;
    while (inicio > 0 && LetraOuDigito(texto[inicio - 1])) --inicio;
    return AsciiUpper(texto.substr(inicio, fim + 1 - inicio));
}

// True when the text from `pos` on starts (after spaces) with the word ESCAPE.
bool SegueEscape(std::string_view sql, size_t pos) {
    while (pos < sql.size() && std::isspace(static_cast<unsigned char>(sql[pos]))) ++pos;
    constexpr std::string_view kEscape = "ESCAPE";
    if (sql.size() - pos < kEscape.size()) return false;
    if (AsciiUpper(std::string(sql.substr(pos, kEscape.size()))) != kEscape) return false;
    // The word must end here, so "ESCAPED" does not count.
    return pos + kEscape.size() == sql.size() || !LetraOuDigito(sql[pos + kEscape.size()]);
}

}  // namespace

TextoServidor TraduzirParametros(std::string_view sql) {
    TextoServidor saida;
    std::string& out = saida.sql;
    // A repeated name reuses its number, while each "?" gets a new one: ":A, ?, :A" becomes "$1,
    // $2, $1" with the names "A" and "".
    auto numero = [&](const std::string& nome) {
        if (!nome.empty()) {
            auto it = std::find(saida.nomes.begin(), saida.nomes.end(), nome);
            if (it != saida.nomes.end()) return static_cast<int>(it - saida.nomes.begin()) + 1;
        }
        saida.nomes.push_back(nome);
        return static_cast<int>(saida.nomes.size());
    };
    for (size_t i = 0; i < sql.size();) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote needs no special case: 'a''b' is copied as two quoted pieces in a
            // row. An unclosed quote copies the rest.
            size_t fim = sql.find(c, i + 1);
            fim = fim == std::string_view::npos ? sql.size() : fim + 1;
            out.append(sql.substr(i, fim - i));
            i = fim;
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            size_t fim = sql.find('\n', i);
            fim = fim == std::string_view::npos ? sql.size() : fim;
            out.append(sql.substr(i, fim - i));
            i = fim;
            continue;
        }
        // Neither colon of a "::" cast begins a parameter: the first has no letter after it, the
        // second has a colon before it.
        bool nomeado =
            c == ':' && i + 1 < sql.size() && Letra(sql[i + 1]) && (i == 0 || sql[i - 1] != ':');
        if (c != '?' && !nomeado) {
            out += c;
            ++i;
            continue;
        }
        std::string nome;
        size_t fim = i + 1;
        if (nomeado) {
            while (fim < sql.size() && LetraOuDigito(sql[fim])) ++fim;
            nome = std::string(sql.substr(i + 1, fim - i - 1));
        }
        // Must be checked before "$n" is appended, while LIKE is still the last word of the
        // output.
        bool like = UltimaPalavra(out) == "LIKE";
        out += "$" + std::to_string(numero(nome));
        if (like && !SegueEscape(sql, fim)) out += " ESCAPE ''";
        i = fim;
    }
    return saida;
}

}  // namespace zorv
