/*
 * Blocks user input to one window through an application-wide event filter that stands as long as
 * a TGuardaImpressao object. The constructor raises a counter stored as a dynamic property of the
 * window and the destructor lowers it, so Ativa can answer from the window alone, without knowing
 * any guard.
 */
#include "ui/guarda_impressao.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace zorv {
namespace {

constexpr char kPropriedade[] = "GuardaImpressao";

// Types not listed, such as painting and timers, pass through, so the blocked window keeps
// redrawing.
bool EhEntrada(QEvent::Type tipo) {
    switch (tipo) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

TGuardaImpressao::TGuardaImpressao(QWidget& janela, QLabel* aviso, const QString& texto)
    : janela_(janela), aviso_(aviso) {
    // A count rather than a flag lets guards nest: 1, 2, back to 1, still active. An unset
    // property reads as 0.
    janela_.setProperty(kPropriedade, janela_.property(kPropriedade).toInt() + 1);
    qApp->installEventFilter(this);
    Avisar(aviso, texto);
}

void TGuardaImpressao::Avisar(QLabel* aviso, const QString& texto) {
    if (!aviso || aviso_) return;
    aviso_ = aviso;
    textoAnterior_ = aviso_->text();
    aviso_->setText(texto);
}

TGuardaImpressao::~TGuardaImpressao() {
    qApp->removeEventFilter(this);
    janela_.setProperty(kPropriedade, janela_.property(kPropriedade).toInt() - 1);
    if (aviso_) aviso_->setText(textoAnterior_);
}

bool TGuardaImpressao::Ativa(const QWidget& janela) {
    return janela.property(kPropriedade).toInt() > 0;
}

bool TGuardaImpressao::eventFilter(QObject* watched, QEvent* event) {
    if (!EhEntrada(event->type()) || !watched->isWidgetType()) return false;
    auto* alvo = static_cast<QWidget*>(watched);
    // window() gives the top-level ancestor, so controls at any depth match; returning true stops
    // the event before the widget sees it.
    return alvo == &janela_ || alvo->window() == &janela_;
}

}  // namespace zorv
