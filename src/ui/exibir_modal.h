// Shows a secondary window modally. The program runs the window's own loop; tests install a
// driver that works the window as an operator would and then closes it.
#pragma once

#include <functional>

class QDialog;

namespace zorv {

using ExibidorModal = std::function<int(QDialog&)>;

// Returns the window's result (QDialog::Accepted or Rejected).
int ExibirModal(QDialog& janela);

// Replaces how modal windows are shown; an empty function restores QDialog::exec.
void SetExibidorModal(ExibidorModal exibidor);

}  // namespace zorv
