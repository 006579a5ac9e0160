// The style sheets of the windows, named for what they dress, so the screens share one set of
// colours and a change of colour is made in one place. Used by the windows' drawing code.
#pragma once

namespace zorv::estilos {

// Field titles of the sale screen.
constexpr char kRotulo[] = "color: #30415d;";
// The client's name found by the lookup, and the product's name.
constexpr char kNomeCliente[] = "color: #1d5e2e;";
constexpr char kNomeProduto[] = "color: #0a3d8f;";

// The header of each item list, the lists themselves and the frame that joins them.
constexpr char kCabecalhoLista[] =
    "background: #30415d; color: white; padding: 4px 6px; border-right: 1px solid #51627e;";
constexpr char kListaItens[] =
    "QListWidget { border-right: 1px solid #d0d6e0; background: white;"
    " alternate-background-color: #eef2f8; }"
    "QListWidget::item { padding: 2px 6px; }"
    "QListWidget::item:selected { background: #ffd54a; color: black; }";
constexpr char kMolduraItens[] = "QFrame#MolduraItens { border: 1px solid #30415d; }";

// The closing values the operator does not type, the net value among them, and the change.
constexpr char kValorCalculado[] = "background: #eef2f8;";
constexpr char kValorLiquido[] = "background: #eef2f8; color: #0a3d8f;";
constexpr char kTroco[] = "color: #1d7a3a;";

// "&IMPRIMIR" and "&cancelar": filled buttons with a yellow ring when focused.
constexpr char kBotaoImprimir[] =
    "QPushButton { background: #1d7a3a; color: white; border-radius: 4px; }"
    "QPushButton:focus { border: 3px solid #ffd54a; }";
constexpr char kBotaoCancelar[] =
    "QPushButton { background: #b03a2e; color: white; border-radius: 4px; }"
    "QPushButton:focus { border: 3px solid #ffd54a; }";

// The key-help line at the foot of the sale screen.
constexpr char kLinhaAjuda[] = "background: #30415d; color: white; padding: 4px 8px;";

// A label that opens something when clicked, drawn as a link.
constexpr char kRotuloClicavel[] = "color: #0a3d8f; text-decoration: underline;";

// A password field that shows each character as "*".
constexpr char kSenhaAsteriscos[] = "lineedit-password-character: 42;";

}  // namespace zorv::estilos
