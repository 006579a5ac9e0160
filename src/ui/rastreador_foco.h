// Follows the control that holds the focus inside one window and reports each move as
// "left this control for that one" and "entered that one". Focus that goes to another
// window (a message box, a modal dialog) and comes back is no move: a field is only left
// for another control of the same window.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace zorv {

class TRastreadorFoco : public QObject {
    Q_OBJECT

  public:
    explicit TRastreadorFoco(QWidget* janela);

    // Called in this order for each move. A handler may move the focus again; the entry of
    // a control is only reported while it still holds the focus. When the exit handler sends
    // the focus elsewhere, the control it was going to is skipped: neither entered nor left.
    std::function<void(QWidget* anterior, QWidget* atual)> AoSair;
    std::function<void(QWidget* atual)> AoEntrar;

    QWidget* ControleAtivo() const { return ativo_; }

  private:
    void FocoMudou(QWidget* atual);

    QWidget* janela_;
    QPointer<QWidget> ativo_;
    bool saindo_ = false;  // an exit handler is running
};

}  // namespace zorv
