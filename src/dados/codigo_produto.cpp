/*
 * Builds the body of an internal code from a counter, and appends the check digit to a body.
 */
#include "dados/codigo_produto.h"

#include <cstdio>

#include "core/abort.h"
#include "core/ui_services.h"

namespace zorv {

std::string CalcularDV(UIServices& ui, const std::string& codigo12) {
    int sum = 0;
    for (size_t i = 0; i < 12; ++i) {
        if (i >= codigo12.size() || codigo12[i] < '0' || codigo12[i] > '9') {
            ui.MessageBox("Erro no código de barras.", MsgIcon::Error, MsgButtons::OK);
            throw EAbort();
        }
        // For "789000000003" the sum is 7 + 24 + 9 + 9 = 49, so the digit is 1.
        sum += (codigo12[i] - '0') * (i % 2 == 0 ? 1 : 3);
    }
    return codigo12 + std::to_string(10 - sum % 10);
}

std::string CorpoCodigoInterno(int64_t contador) {
    // Holds "789", the longest 64-bit number (20 characters with its sign) and the closing NUL, so
    // no counter is cut.
    char body[24];
    std::snprintf(body, sizeof body, "789%09lld", static_cast<long long>(contador));
    return body;
}

}  // namespace zorv
