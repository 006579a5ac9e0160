/*
 * Reads product fields for storing: numbers are parsed and refused with a message, while texts are
 * cut to their column and the cut is shown in the field.
 */
#include "ui/conferir_campo.h"

#include <QLineEdit>

#include "core/ui_services.h"
#include "cadastros/campos_produto.h"

namespace zorv {

std::optional<double> LerCampoNumerico(UIServices& ui, QLineEdit& campo, const std::string& rotulo,
                                       std::string_view coluna) {
    try {
        return LerNumeroCampo(rotulo, coluna, campo.text().toStdString());
    } catch (const ECampoInvalido& e) {
        ui.MessageBox(e.what(), MsgIcon::Warning, MsgButtons::OK);
        campo.setFocus();
        campo.selectAll();
        return std::nullopt;
    }
}

std::string LerCampoTexto(UIServices& ui, QLineEdit& campo, const std::string& rotulo,
                          std::string_view coluna) {
    std::string aviso;
    const std::string texto = CortarAoCampo(rotulo, coluna, campo.text().toStdString(), aviso);
    // An empty notice means that the text fitted, so the field is left untouched.
    if (aviso.empty()) return texto;
    // QLineEdit::setText resets the modified flag, so the operator's edit is remembered and marked
    // again.
    const bool modificado = campo.isModified();
    campo.setText(QString::fromStdString(texto));
    campo.setModified(modificado);
    ui.MessageBox(aviso, MsgIcon::Information, MsgButtons::OK);
    return texto;
}

}  // namespace zorv
