/*
 * An event filter that turns an unmodified Enter on a focused, enabled button into a click and
 * swallows the key; other events pass on.
 */
#include "app/enter_clicks_button.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace zorv {

bool TEnterAcionaBotao::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that flag alone is masked out; Ctrl+Enter
    // still passes on.
    if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) ||
        tecla->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* botao = qobject_cast<QAbstractButton*>(watched);
    if (!botao || !botao->hasFocus() || !botao->isEnabled()) return false;
    if (botao->window()->objectName() == "FrmZorvECF") return false;
    botao->click();
    return true;
}

}  // namespace zorv
