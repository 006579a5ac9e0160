/*
 * Runs one step and turns what it throws into a false result, with a message unless it was an
 * EAbort.
 */
#include "ui/executar_passo.h"

#include <exception>

#include "core/abort.h"
#include "core/ui_services.h"

namespace zorv {

bool ExecutarPasso(UIServices& ui, const std::function<void()>& passo) {
    try {
        passo();
        return true;
    } catch (const EAbort&) {
        // Handlers are tried in order, so this one must stay first.
        return false;
    } catch (const std::exception& e) {
        ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return false;
    } catch (...) {
        ui.MessageBox("Erro inesperado.", MsgIcon::Error, MsgButtons::OK);
        return false;
    }
}

}  // namespace zorv
