// The rules of the main window's drawing that need no window: panel centring, title, the
// unit price field's format and the item counter text.
#pragma once

#include <string>

namespace zorv {

// Followed by the path of the copy, so the shop knows where to find it.
inline const std::string kMsgCopiaGravadaEm = "Cópia de segurança gravada em:\n";
constexpr char kMsgVendaEmAndamento[] = "Há uma venda em andamento. Deseja realmente sair?";

struct PanelOrigin {
    int left, top;
};

// The central panel centred on the screen, each coordinate truncated toward zero (a panel
// larger than the screen gets a negative origin).
PanelOrigin CentralizarPainel(int screenWidth, int screenHeight, int panelWidth, int panelHeight);

// "ZorvComércio - " + web address + 13 spaces + "Usuário: " + company name.
std::string TituloJanelaPrincipal(const std::string& razaoSocial);

struct PriceFormat {
    int decimals;
    const char* displayFormat;
};

// Unit price decimals by Empresa_QtdeDecimais: 3 and 4 as given, any other value 2.
PriceFormat FormatoPrecoUnitario(int qtdeDecimais);

// "sem registros", "1 registro", "<n> registros".
std::string TextoContadorRegistros(int rows);

}  // namespace zorv
