#include "zorvecf-ecf/console_ui_services.h"

namespace zorv::cli {

MsgAnswer ConsoleUIServices::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                        const std::string& caption, std::optional<MsgAnswer>) {
    const char* tipo = icon == MsgIcon::Error     ? "Erro"
                       : icon == MsgIcon::Warning ? "Aviso"
                                                  : "Impressora";
    err_ << (caption.empty() ? tipo : caption.c_str()) << ": " << text << "\n";
    // Nobody answers at a command line: no retry, no confirmation.
    return ClosedBoxAnswer(buttons);
}

}  // namespace zorv::cli
