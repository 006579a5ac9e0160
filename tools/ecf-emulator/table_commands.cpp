// The programmed tables (aliquots, payment forms, non-fiscal vouchers, managerial reports)
// and the reading commands: aliquots, totalisers, subtotal, COO, information registers.
#include "core/text_codec.h"
#include "ecf-emulator/fiscal_printer.h"
#include "ecf-emulator/register_table.h"

namespace zorv::emulator {

// 7: rate in hundredths of a percent (4 digits), "1" for service tax or "0".
std::string FiscalPrinter::ProgramaAliquota(Params& p) {
    int64_t rate = p.TakeNumber(4);
    char kind = p.Take(1)[0];
    p.End();
    if (kind != '0' && kind != '1') throw PrinterError::ParamType();
    if (rate == 0) throw PrinterError::NotExecuted(kSt3NullAliquot);
    if (state_.aliquots.size() >= kMaxAliquots)
        throw PrinterError(0, kSt2AliquotsFull, kSt3AliquotsFull);
    if (state_.movementDate.value != 0) throw PrinterError::NotExecuted(kSt3MovementToday);
    state_.aliquots.push_back({rate, kind == '1'});
    return {};
}

// 26: the number of aliquots, then 16 rates of 2 BCD bytes.
std::string FiscalPrinter::LerAliquotas(Params& p) {
    p.End();
    std::string out = Bcd(static_cast<int64_t>(state_.aliquots.size()), 1);
    for (size_t i = 0; i < kMaxAliquots; ++i)
        out += Bcd(i < state_.aliquots.size() ? state_.aliquots[i].rate : 0, 2);
    return out;
}

std::string FiscalPrinter::LerTotalizadores(Params& p) {
    p.End();
    return TotalizerBlock(false);
}

std::string FiscalPrinter::LerTotalizadoresMfd(Params& p) {
    p.End();
    return TotalizerBlock(true);
}

// 29: subtotal of the open coupon, 7 BCD bytes.
std::string FiscalPrinter::LerSubtotal(Params& p) {
    p.End();
    const Document* open = OpenDocument();
    return Bcd(open && open->kind == DocKind::Coupon ? open->Total() : 0, 7);
}

std::string FiscalPrinter::LerCoo(Params& p) {
    p.End();
    return Bcd(state_.counters.coo, 3);
}

// 35: one byte, the register number.
std::string FiscalPrinter::LerRegistrador(Params& p) {
    int number = static_cast<uint8_t>(p.Take(1)[0]);
    p.End();
    return ReadRegister(*this, number);
}

// 71: description (16) and, in the extended protocol, "1" when the form takes a linked coupon
// or "2". Answers the form's index as two BCD bytes, one digit each; an existing description
// gives its index without programming anything.
std::string FiscalPrinter::ProgramaFormaPagamento(Params& p) {
    if (p.size() != 16 && !(model_.extended && p.size() == 17)) throw PrinterError::ParamCount();
    std::string description = Trim(Cp850ToUtf8(p.Take(16)));
    char linked = p.empty() ? '1' : p.Take(1)[0];
    if (linked != '1' && linked != '2') throw PrinterError::ParamType();
    if (description.empty()) throw PrinterError::NotExecuted(kSt3BlankName);
    int index = FindPaymentForm(description);
    if (index == 0) {
        if (static_cast<int>(state_.paymentForms.size()) >= model_.paymentForms)
            throw PrinterError::NotExecuted(kSt3NoRoomForPayment);
        state_.paymentForms.push_back({description, linked == '1', 0});
        index = static_cast<int>(state_.paymentForms.size());
    }
    return Bcd(index / 10, 1) + Bcd(index % 10, 1);
}

// 40: position (2 digits) and description (19).
std::string FiscalPrinter::ProgramaComprovanteNaoFiscal(Params& p) {
    int position = static_cast<int>(p.TakeNumber(2));
    std::string description = Trim(Cp850ToUtf8(p.TakeRest()));
    if (description.empty()) throw PrinterError::NotExecuted(kSt3BlankName);
    if (position < 1 || position > kMaxVouchers)
        throw PrinterError::NotExecuted(kSt3BadNonFiscalNumber);
    if (position <= static_cast<int>(state_.vouchers.size()) &&
        !state_.vouchers[static_cast<size_t>(position - 1)].description.empty())
        throw PrinterError::NotExecuted(kSt3NonFiscalProgrammed);
    if (position > static_cast<int>(state_.vouchers.size()))
        state_.vouchers.resize(static_cast<size_t>(position));
    state_.vouchers[static_cast<size_t>(position - 1)] = {description, 0, 0};
    return {};
}

// 82: position (2 digits, 2 to 30) and description (17).
std::string FiscalPrinter::ProgramaRelatorioGerencial(Params& p) {
    int position = static_cast<int>(p.TakeNumber(2));
    std::string description = Trim(Cp850ToUtf8(p.Take(17)));
    p.End();
    if (description.empty()) throw PrinterError::NotExecuted(kSt3BlankName);
    if (position < 2 || position > kMaxReports)
        throw PrinterError::NotExecuted(kSt3BadReportNumber);
    if (position <= static_cast<int>(state_.reports.size()) &&
        !state_.reports[static_cast<size_t>(position - 1)].description.empty())
        throw PrinterError::NotExecuted(kSt3ReportProgrammed);
    if (position > static_cast<int>(state_.reports.size()))
        state_.reports.resize(static_cast<size_t>(position));
    state_.reports[static_cast<size_t>(position - 1)] = {description, 0};
    return {};
}

}  // namespace zorv::emulator
