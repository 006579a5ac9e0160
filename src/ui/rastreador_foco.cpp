#include "ui/rastreador_foco.h"

#include <QApplication>
#include <QWidget>

namespace zorv {

TRastreadorFoco::TRastreadorFoco(QWidget* janela) : QObject(janela), janela_(janela) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* atual) { FocoMudou(atual); });
}

void TRastreadorFoco::FocoMudou(QWidget* atual) {
    if (!atual || atual->window() != janela_ || atual == ativo_) return;
    QWidget* anterior = ativo_;
    ativo_ = atual;
    // A control the exit handler sends the focus past was never entered, so it is not left.
    if (anterior && AoSair && !saindo_) {
        saindo_ = true;
        AoSair(anterior, atual);
        saindo_ = false;
    }
    if (AoEntrar && QApplication::focusWidget() == atual) AoEntrar(atual);
}

}  // namespace zorv
