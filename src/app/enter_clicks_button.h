// Enter on a focused button presses it, as Space does: counter staff move with Tab and
// confirm with Enter. The sale screen keeps its own keys (its buttons follow its key table).
#pragma once

#include <QObject>

namespace zorv {

class TEnterAcionaBotao : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zorv
