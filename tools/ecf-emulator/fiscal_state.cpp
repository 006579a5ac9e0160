/*
 * Computes a document's total and paid amounts from its lists, and builds the starting memory of a
 * new printer.
 */
#include "ecf-emulator/fiscal_state.h"

namespace zorv::emulator {

int64_t Document::Total() const {
    // In cents: items of 1000 and 500, the second cancelled, with an adjustment of -100 give 900.
    int64_t total = adjustment;
    for (const auto& item : items)
        if (!item.cancelled) total += item.Net();
    return total;
}

int64_t Document::Paid() const {
    int64_t paid = 0;
    for (const auto& payment : payments) paid += payment.value;
    return paid;
}

FiscalState DefaultState(const std::string& serial) {
    FiscalState state;
    state.serial = serial;
    state.serialMfd = serial;
    // Rates are hundredths of a percent, so 1800 is 18.00%; true marks the service-tax rate.
    state.aliquots = {{1800, false}, {1200, false}, {700, false}, {500, true}, {2500, false}};
    state.paymentForms = {{"Dinheiro", false, 0},
                          {"Cartao Credito", true, 0},
                          {"Cartao Debito", true, 0},
                          {"Cheque", false, 0}};
    state.vouchers = {{"Recebimento", 0, 0}};
    state.reports = {{"Relatorio Geral", 0}};
    return state;
}

}  // namespace zorv::emulator
