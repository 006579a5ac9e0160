// The boundary of a window's event handler: a refused validation (EAbort) has shown its
// message already and ends the action silently; any other failure is shown with its own
// message in an error box. Returns false when the action failed.
#pragma once

#include <functional>

namespace zorv {

class UIServices;

// The error box is shown through `ui`.
bool ExecutarPasso(UIServices& ui, const std::function<void()>& passo);

}  // namespace zorv
