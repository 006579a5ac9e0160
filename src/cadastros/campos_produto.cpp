/*
 * Checks what is typed in the product fields against what their columns can hold. A number that
 * cannot be read or is out of range raises ECampoInvalido, while a long text is cut and reported
 * through `aviso`. Numeric limits come from kLimitesNumericos, text widths from the PR columns in
 * kColunasBanco.
 */
#include "cadastros/campos_produto.h"

#include <cstdlib>

#include "core/number_format.h"
#include "core/text_codec.h"
#include "core/trim.h"
#include "dados/schema.h"

namespace zorv {

const LimiteCampoNumerico* LimiteNumerico(std::string_view coluna) {
    for (const LimiteCampoNumerico& limite : kLimitesNumericos)
        if (coluna == limite.coluna) return &limite;
    return nullptr;
}

double LerNumeroCampo(const std::string& rotulo, std::string_view coluna,
                      const std::string& texto) {
    const LimiteCampoNumerico* limite = LimiteNumerico(coluna);
    const std::string valorTexto = Trim(texto);
    // A blank field counts as 0 and is not an error.
    if (valorTexto.empty()) return 0;
    double valor = 0;
    if (!TryStrToFloat(valorTexto, valor))
        throw ECampoInvalido(rotulo + ": \"" + valorTexto +
                             "\" não é um número. Digite só algarismos e a vírgula dos "
                             "centavos, por exemplo 12,50.");
    // A column without an entry in the table has no upper limit, but a negative number is still
    // refused.
    if (valor < 0 || (limite && valor > limite->maximo))
        throw ECampoInvalido(rotulo + ": " + valorTexto + " está fora do limite do campo (de 0,00" +
                             (limite ? " a " + FormatFloat(",0.00", limite->maximo) : "") + ").");
    return valor;
}

size_t LarguraColunaProduto(std::string_view coluna) {
    for (const ColumnDef& c : kColunasBanco) {
        if (std::string_view(c.table) != "PR" || coluna != c.column) continue;
        const std::string_view tipo = c.type;
        const size_t abre = tipo.find('(');
        // strtoul() stops at the first non-digit, so a type written "VARCHAR(40)" gives 40. A type
        // without a parenthesis gives 0, which CortarAoCampo takes as no limit.
        return abre == std::string_view::npos ? 0 : std::strtoul(c.type + abre + 1, nullptr, 10);
    }
    return 0;
}

std::string CortarAoCampo(const std::string& rotulo, std::string_view coluna,
                          const std::string& texto, std::string& aviso) {
    aviso.clear();
    const size_t largura = LarguraColunaProduto(coluna);
    // Width and length are compared in characters: "Não" counts 3, though it takes 4 bytes in
    // UTF-8.
    const size_t tamanho = Utf8Length(texto);
    if (largura == 0 || tamanho <= largura) return texto;
    aviso = rotulo + ": o texto tem " + std::to_string(tamanho) + " caracteres e foi cortado nos " +
            std::to_string(largura) + " que o campo guarda.";
    return Utf8Left(texto, largura);
}

}  // namespace zorv
