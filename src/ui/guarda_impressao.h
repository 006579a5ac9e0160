// Keeps a window out of reach while a printer action runs: keys, clicks, the wheel and the
// close button of that window and its controls are swallowed, so an impatient operator's
// Enter, a click on "&IMPRIMIR", F8 or F10 cannot start anything in the middle of a coupon.
// Message boxes and the printer's wait window are other windows: they still take input.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace zorv {

class TGuardaImpressao : public QObject {
    Q_OBJECT

  public:
    // `aviso` (may be null) shows `texto` while the guard stands and gets its text back after.
    TGuardaImpressao(QWidget& janela, QLabel* aviso, const QString& texto);
    explicit TGuardaImpressao(QWidget& janela) : TGuardaImpressao(janela, nullptr, {}) {}
    ~TGuardaImpressao() override;

    // Shows `texto` in `aviso` from now until the guard goes.
    void Avisar(QLabel* aviso, const QString& texto);

    // True while some guard stands over `janela`.
    static bool Ativa(const QWidget& janela);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& janela_;
    QPointer<QLabel> aviso_;
    QString textoAnterior_;
};

}  // namespace zorv
