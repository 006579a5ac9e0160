// Qt's own Portuguese texts (standard buttons, a field's context menu, the file, print and
// preview dialogs), so nothing on the screen is left in English.
#pragma once

#include <memory>

class QTranslator;

namespace zorv {

// Installs Qt's pt_BR translation in the running application; it stays installed while the
// returned object lives. Null when the translation files are not on the machine (the program
// then runs with Qt's English texts).
std::unique_ptr<QTranslator> CarregarTraducoesQt();

}  // namespace zorv
