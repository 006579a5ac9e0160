/*
 * Computes the main window's panel position, title, price format and record count text from plain
 * arguments, keeping no state.
 */
#include "ui/regras_janela_principal.h"

#include "venda/fabricante.h"
#include "venda/venda_em_curso.h"

namespace zorv {

PanelOrigin CentralizarPainel(int screenWidth, int screenHeight, int panelWidth, int panelHeight) {
    return {(screenWidth - panelWidth) / 2, (screenHeight - panelHeight) / 2};
}

std::string TituloJanelaPrincipal(const std::string& razaoSocial) {
    return std::string("ZorvComércio - ") + kEnderecoWeb + std::string(13, ' ') +
           "Usuário: " + razaoSocial;
}

PriceFormat FormatoPrecoUnitario(int qtdeDecimais) {
    static constexpr const char* kMascaras[] = {",0.00", ",0.000", ",0.0000"};  // 2, 3, 4
    const int decimais = DecimaisPrecoUnitario(qtdeDecimais);  // the sale's own rule
    // The masks are indexed from 2 decimals, so 3 picks ",0.000". DecimaisPrecoUnitario must stay
    // within 2 to 4, or the index leaves the array.
    return {decimais, kMascaras[decimais - 2]};
}

std::string TextoContadorRegistros(int rows) {
    // A negative count reads the same as an empty list.
    if (rows <= 0) return "sem registros";
    if (rows == 1) return "1 registro";
    return std::to_string(rows) + " registros";
}

}  // namespace zorv
