/*
 * Sends modal windows through a replaceable function, falling back to exec when none is set.
 */
#include "ui/exibir_modal.h"

#include <QDialog>

namespace zorv {
namespace {

ExibidorModal& Exibidor() {
    // Created on first use and shared afterwards.
    static ExibidorModal exibidor;
    return exibidor;
}

}  // namespace

int ExibirModal(QDialog& janela) {
    if (Exibidor()) return Exibidor()(janela);
    return janela.exec();
}

void SetExibidorModal(ExibidorModal exibidor) {
    Exibidor() = std::move(exibidor);
}

}  // namespace zorv
