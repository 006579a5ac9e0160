/*
 * Computes positions, formats and texts of the main window from the arguments alone, keeping no
 * state.
 */
#include "ui/main_window_rules.h"

namespace zorv {

PanelOrigin CentralizarPainel(int screenWidth, int screenHeight, int panelWidth, int panelHeight) {
    // A panel of 800 on a screen of 1024 starts at 112; one of 1025 on 800 starts at -112, from
    // -225 / 2.
    return {(screenWidth - panelWidth) / 2, (screenHeight - panelHeight) / 2};
}

std::string TituloJanelaPrincipal(const std::string& razaoSocial) {
    return std::string("ZorvComércio - ") + kEnderecoWeb + std::string(13, ' ') +
           "Usuário: " + razaoSocial;
}

// The format text is a literal, so the result can be kept without owning anything.
PriceFormat FormatoPrecoUnitario(int qtdeDecimais) {
    switch (qtdeDecimais) {
        case 3:
            return {3, ",0.000"};
        case 4:
            return {4, ",0.0000"};
        default:
            return {2, ",0.00"};
    }
}

std::string TextoContadorRegistros(int rows) {
    if (rows <= 0) return "sem registros";
    if (rows == 1) return "1 registro";
    return std::to_string(rows) + " registros";
}

}  // namespace zorv
