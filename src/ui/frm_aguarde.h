// The please-wait window shown while a long operation of the program runs: each caller sets
// the caption to the operation's name, shows it without making it modal and closes it after.
#pragma once

#include <QDialog>

namespace zorv {

class TFrmAguarde : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmAguarde(QWidget* parent = nullptr);

    // Shows the window with `caption` and repaints it before the caller's work starts.
    void Mostrar(const QString& caption);
};

}  // namespace zorv
