// A product field of the product and price windows read before a row of PR is stored: a
// number that is refused keeps the focus after its message; a text longer than its column is
// cut in the field, with a message, so the operator sees what is stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace zorv {

class UIServices;

// The messages are shown through `ui`.

// The number in `campo` for column `coluna`, or nothing after the message, the focus back in
// the field with its text selected.
std::optional<double> LerCampoNumerico(UIServices& ui, QLineEdit& campo, const std::string& rotulo,
                                       std::string_view coluna);

// The text of `campo` cut to column `coluna`; a text that was longer is cut in the field too,
// after a message that says so.
std::string LerCampoTexto(UIServices& ui, QLineEdit& campo, const std::string& rotulo,
                          std::string_view coluna);

}  // namespace zorv
