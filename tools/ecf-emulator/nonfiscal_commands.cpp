// Non-fiscal vouchers, managerial reports and linked (credit or debit) coupons.
#include <algorithm>

#include "core/text_codec.h"
#include "ecf-emulator/fiscal_printer.h"

namespace zorv::emulator {
namespace {

constexpr int kSangria = 29;     // withdrawal
constexpr int kSuprimento = 30;  // supply

// Report text as it lands on paper: cp850 to UTF-8, formatting sequences (ESC and one byte,
// ESC "-" and its argument) dropped, a bar code shown by a placeholder.
std::string PaperText(std::string_view bytes) {
    std::string clean;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == 0x1B) {
            // The loop's own ++i adds one more step: ESC "E" moves on 2 bytes, ESC "-" "1" moves
            // on 3.
            if (i + 1 < bytes.size() && bytes[i + 1] == '-') ++i;
            ++i;
        } else if (c == 0x1D) {
            size_t end = bytes.find('\n', i);
            clean += "[código de barras]";
            if (end == std::string_view::npos) break;
            // Stops one short so that the loop's ++i lands on the newline, which is then kept. A
            // bar code with no newline after it swallows the rest of the text.
            i = end - 1;
        } else if (c == '\n' || static_cast<unsigned char>(c) >= 0x20) {
            // The unsigned cast keeps the accented cp850 bytes, which are 0x80 and above; other
            // control bytes, carriage return included, are dropped.
            clean.push_back(c);
        }
    }
    return Cp850ToUtf8(clean);
}

}  // namespace

// 77: optional consumer document (29), name (30) and address (80).
std::string FiscalPrinter::AbreNaoFiscal(Params& p) {
    size_t n = p.size();
    // The fields come cumulatively: 29, then 29 + 30 = 59, then 59 + 80 = 139. Only the first 29
    // bytes are read further on; the others just count towards the length.
    if (n != 0 && n != 29 && n != 59 && n != 139) throw PrinterError::ParamCount();
    // Both checks come before StartDocument and the counters, so a refusal here leaves the fiscal
    // memory as it was.
    CheckNoOpenDocument();
    CheckDayOpen();
    std::string consumer = n >= 29 ? Trim(Cp850ToUtf8(p.Take(29))) : "";
    Document& doc = StartDocument(DocKind::NonFiscal, true);
    ++state_.counters.gnf;
    ++state_.counters.ncn;
    doc.phase = Phase::Items;
    doc.consumerDoc = consumer;
    // openDocument is an index into documents, and the new document is the last one; -1 means that
    // none is open.
    state_.openDocument = static_cast<int>(state_.documents.size()) - 1;
    std::vector<std::string> lines = HeaderLines(doc, "COMPROVANTE NÃO-FISCAL");
    if (!consumer.empty()) lines.push_back("CNPJ/CPF consumidor: " + consumer);
    lines.push_back(Rule());
    Print(doc, lines);
    return {};
}

// 78: voucher (2 digits; 29 withdrawal, 30 supply), value in cents (14).
std::string FiscalPrinter::RegistraItemNaoFiscal(Params& p) {
    int code = static_cast<int>(p.TakeNumber(2));
    int64_t value = p.TakeNumber(14);
    p.End();
    Document* doc = OpenOf(DocKind::NonFiscal);
    if (!doc || doc->phase != Phase::Items) throw PrinterError::NotExecuted(kSt3NoNonFiscalOpen);
    bool cash = code == kSangria || code == kSuprimento;
    // Voucher codes start at 1, so code 1 sits at index 0. The range tests must come before the
    // description test, which indexes the table. Codes 29 and 30 skip the table altogether.
    if (!cash && (code < 1 || code > static_cast<int>(state_.vouchers.size()) ||
                  state_.vouchers[static_cast<size_t>(code - 1)].description.empty()))
        throw PrinterError::NotExecuted(kSt3NonFiscalNotProgrammed);
    if (value <= 0) throw PrinterError::NotExecuted(kSt3NullNonFiscal);
    std::string description;
    if (code == kSangria) {
        // Totals and counts grow as soon as the item is registered, not when the voucher closes,
        // so CancelNonFiscal has to take back the same amounts item by item.
        state_.day.sangria += value;
        ++state_.day.sangriaCount;
        description = "Sangria";
    } else if (code == kSuprimento) {
        state_.day.suprimento += value;
        ++state_.day.suprimentoCount;
        description = "Suprimento";
    } else {
        NonFiscalVoucher& voucher = state_.vouchers[static_cast<size_t>(code - 1)];
        voucher.total += value;
        ++voucher.count;
        description = voucher.description;
    }
    Item item;
    item.number = static_cast<int>(doc->items.size()) + 1;
    // CancelNonFiscal reads this text back as a number to find which total to reduce, so it has to
    // stay purely numeric.
    item.code = Digits(code, 2);
    item.description = description;
    item.aliquot = "CN";
    // Quantities are in thousandths, so this is one unit, and the unit price carries one decimal
    // more than cents: a value of 1234 cents gives 12340.
    item.quantity = 1000;
    item.unitPrice = value * 10;
    item.gross = value;
    doc->items.push_back(item);
    Print(*doc, {LeftRight(Digits(item.number, 3) + " " + description, Money(value))});
    return {};
}

// 79: "a" (surcharge) or "d" (discount), value in cents (14).
std::string FiscalPrinter::SubtotalizaNaoFiscal(Params& p) {
    char kind = p.Take(1)[0];
    if (kind != 'a' && kind != 'd') throw PrinterError::ParamType();
    int64_t value = p.TakeNumber(14);
    p.End();
    Document* doc = OpenOf(DocKind::NonFiscal);
    if (!doc) throw PrinterError::NotExecuted(kSt3NoNonFiscalOpen);
    if (doc->phase != Phase::Items) throw PrinterError::NotExecuted(kSt3AlreadySubtotalled);
    if (doc->items.empty()) throw PrinterError::NotExecuted(kSt3NonFiscalWithoutItem);
    // A discount equal to the total is refused too: on 1000 cents, 999 is the most that passes and
    // leaves 1 cent to pay.
    if (kind == 'd' && value >= doc->Total())
        throw PrinterError::NotExecuted(kSt3NonFiscalAdjustmentAbove);
    // The document keeps the adjustment with its sign, while the day's discounts and surcharges
    // are two separate totals that both grow by the positive value.
    doc->adjustment = kind == 'd' ? -value : value;
    doc->adjusted = true;
    // Leaving Phase::Items blocks further items as well as a second subtotal.
    doc->phase = Phase::Totalized;
    (kind == 'd' ? state_.day.descontosOpnf : state_.day.acrescimosOpnf) += value;
    std::vector<std::string> lines{Rule()};
    // A zero value is accepted and just moves the voucher on to payment, with no adjustment line
    // printed; NaoFiscalCompleto relies on that.
    if (value > 0)
        lines.push_back(LeftRight(kind == 'd' ? "DESCONTO R$" : "ACRÉSCIMO R$", Money(value)));
    lines.push_back(LeftRight("TOTAL R$", Money(doc->Total())));
    Print(*doc, lines);
    return {};
}

// Takes the items and payments of the voucher back out of the running totals, then marks it
// cancelled and closed. The document itself stays in the memory, and the GNF and NCN numbers it
// used are not given back.
void FiscalPrinter::CancelNonFiscal(Document& doc) {
    for (const auto& item : doc.items) {
        int code = std::stoi(item.code);
        if (code == kSangria) {
            state_.day.sangria -= item.gross;
            --state_.day.sangriaCount;
        } else if (code == kSuprimento) {
            state_.day.suprimento -= item.gross;
            --state_.day.suprimentoCount;
        } else {
            NonFiscalVoucher& voucher = state_.vouchers[static_cast<size_t>(code - 1)];
            voucher.total -= item.gross;
            --voucher.count;
        }
    }
    for (const auto& payment : doc.payments)
        state_.paymentForms[static_cast<size_t>(payment.form - 1)].total -= payment.value;
    // Change is taken back only from a voucher in Phase::Paid. With 2000 cents paid on a total of
    // 1500, troco drops by 500; the max keeps an exact payment at zero.
    if (doc.phase == Phase::Paid)
        state_.day.troco -= std::max<int64_t>(0, doc.Paid() - doc.Total());
    state_.day.cancelamentosOpnf += doc.Total();
    ++state_.counters.cfd;
    doc.cancelled = true;
    doc.phase = Phase::Closed;
    state_.openDocument = -1;
    Print(doc, {Rule(), Centered("*** COMPROVANTE NÃO-FISCAL CANCELADO ***"), Rule('='), ""});
}

// 81: cancels the open non-fiscal voucher.
std::string FiscalPrinter::CancelaNaoFiscal(Params& p) {
    p.End();
    Document* doc = OpenOf(DocKind::NonFiscal);
    if (!doc) throw PrinterError::NotExecuted(kSt3NoNonFiscalOpen);
    CancelNonFiscal(*doc);
    return {};
}

// 25: a whole non-fiscal voucher in one command: voucher (2), value in cents (14) and the
// description of the payment form (16).
std::string FiscalPrinter::NaoFiscalCompleto(Params& p) {
    int code = static_cast<int>(p.TakeNumber(2));
    int64_t value = p.TakeNumber(14);
    std::string formDescription = Trim(Cp850ToUtf8(p.Take(16)));
    p.End();
    CheckNoOpenDocument();
    CheckDayOpen();
    // FindPaymentForm gives a number counted from 1, with 0 for a description it does not find.
    int form = FindPaymentForm(formDescription);
    if (form == 0) throw PrinterError::NotExecuted(kSt3PaymentMissing);
    // These checks repeat some of those made by the commands called below, because a refusal after
    // AbreNaoFiscal would come with the voucher already open and counted.
    bool cash = code == kSangria || code == kSuprimento;
    if (!cash && (code < 1 || code > static_cast<int>(state_.vouchers.size())))
        throw PrinterError::NotExecuted(kSt3NonFiscalNotProgrammed);
    if (value <= 0) throw PrinterError::NotExecuted(kSt3NullNonFiscal);
    std::string open;  // reuse the step-by-step commands on a voucher of our own
    // Params holds only a view of its bytes, so each parameter string needs a named variable that
    // outlives the call. Empty parameters are valid for AbreNaoFiscal and mean no consumer.
    Params none(open);
    AbreNaoFiscal(none);
    // Code 29 with 1234 cents becomes "2900000000001234", the 16 digits that RegistraItemNaoFiscal
    // reads.
    std::string item = Digits(code, 2) + Digits(value, 14);
    Params itemParams(item);
    RegistraItemNaoFiscal(itemParams);
    // A surcharge of zero takes the voucher from Items to Totalized without changing its total.
    std::string subtotal = "a" + Digits(0, 14);
    Params subtotalParams(subtotal);
    SubtotalizaNaoFiscal(subtotalParams);
    // The payment equals the single item's value, so no change arises.
    std::string payment = Digits(form, 2) + Digits(value, 14);
    Params paymentParams(payment);
    EfetuaPagamento(paymentParams);
    ClosePayments(Open(), "");
    return {};
}

// 83: report number (2 digits).
std::string FiscalPrinter::AbreRelatorioGerencial(Params& p) {
    int index = static_cast<int>(p.TakeNumber(2));
    p.End();
    // A number outside 1 to kMaxReports is a bad number; one within it that lies past the table or
    // has a blank description is a report not programmed.
    if (index < 1 || index > kMaxReports) throw PrinterError::NotExecuted(kSt3BadReportNumber);
    if (index > static_cast<int>(state_.reports.size()) ||
        state_.reports[static_cast<size_t>(index - 1)].description.empty())
        throw PrinterError::NotExecuted(kSt3ReportNotProgrammed);
    CheckNoOpenDocument();
    CheckDayOpen();
    ManagerialReport& report = state_.reports[static_cast<size_t>(index - 1)];
    ++report.count;
    Document& doc = StartDocument(DocKind::Report, true);
    ++state_.counters.grg;
    ++state_.counters.gnf;
    doc.phase = Phase::Items;
    state_.openDocument = static_cast<int>(state_.documents.size()) - 1;
    std::vector<std::string> lines = HeaderLines(doc, "RELATÓRIO GERENCIAL");
    lines.push_back(Centered(report.description));
    lines.push_back(Rule());
    Print(doc, lines);
    return {};
}

// 20: report text; with nothing open it opens the general report first.
std::string FiscalPrinter::LinhaRelatorio(Params& p) {
    std::string text = PaperText(p.TakeRest());
    // With a document of another kind open, the opening command refuses through
    // CheckNoOpenDocument and no text is printed.
    if (!OpenOf(DocKind::Report)) {
        std::string general = "01";
        Params params(general);
        AbreRelatorioGerencial(params);
    }
    Print(Open(), WrapText(text));
    return {};
}

// 21: closes the open report or linked coupon.
std::string FiscalPrinter::FechaRelatorio(Params& p) {
    p.End();
    Document* doc = OpenOf(DocKind::Report);
    if (!doc) doc = OpenOf(DocKind::Linked);
    if (!doc) throw PrinterError::NotExecuted(kSt3NoReport);
    doc->phase = Phase::Closed;
    state_.openDocument = -1;
    Print(*doc, {Rule(), LeftRight(std::string("BEMATECH ") + model_.name, "FAB:" + state_.serial),
                 Rule('='), ""});
    return {};
}

// 66: payment form description (16), optionally the value (14) and the coupon's COO (6).
std::string FiscalPrinter::AbreCupomVinculado(Params& p) {
    // Only 16 or 36 bytes pass (16 + 14 + 6), so the value and the COO come together or not at
    // all.
    if (p.size() != 16 && p.size() != 36) throw PrinterError::ParamCount();
    std::string description = Trim(Cp850ToUtf8(p.Take(16)));
    int64_t value = p.empty() ? 0 : p.TakeNumber(14);
    int coo = p.empty() ? 0 : static_cast<int>(p.TakeNumber(6));
    CheckNoOpenDocument();
    CheckDayOpen();
    int form = FindPaymentForm(description);
    if (form == 0) throw PrinterError::NotExecuted(kSt3PaymentMissing);
    if (!state_.paymentForms[static_cast<size_t>(form - 1)].linkedAllowed)
        throw PrinterError::NotExecuted(kSt3LinkedNotAllowed);
    const Document* coupon = nullptr;
    // Searches from the newest document back. COO 0 takes the latest coupon, and the first match
    // ends the search even if it is cancelled, which then leads to the refusal below.
    for (auto it = state_.documents.rbegin(); it != state_.documents.rend(); ++it)
        if (it->kind == DocKind::Coupon && (coo == 0 || it->coo == coo)) {
            coupon = &*it;
            break;
        }
    bool paidWithForm = false;
    if (coupon && !coupon->cancelled)
        for (const auto& payment : coupon->payments) paidWithForm |= payment.form == form;
    // Also covers the case of no coupon found, so the pointer can be used after this line.
    if (!paidWithForm) throw PrinterError::NotExecuted(kSt3LinkedNotAllowed);
    // Copied out now because coupon points into state_.documents, and adding the new document may
    // move its elements.
    int couponCoo = coupon->coo;
    Document& doc = StartDocument(DocKind::Linked, true);
    ++state_.counters.cdc;
    ++state_.counters.gnf;
    doc.phase = Phase::Items;
    state_.openDocument = static_cast<int>(state_.documents.size()) - 1;
    std::vector<std::string> lines = HeaderLines(doc, "COMPROVANTE CRÉDITO OU DÉBITO");
    lines.push_back(LeftRight("COO do documento vinculado:", Digits(couponCoo, 6)));
    // Zero stands for a value that was not given and leaves the right side blank.
    lines.push_back(LeftRight(description, value > 0 ? Money(value) : ""));
    lines.push_back(Rule());
    Print(doc, lines);
    return {};
}

// 67: linked coupon text.
std::string FiscalPrinter::LinhaCupomVinculado(Params& p) {
    std::string text = PaperText(p.TakeRest());
    Document* doc = OpenOf(DocKind::Linked);
    if (!doc) throw PrinterError::NotExecuted(kSt3NotDone);
    Print(*doc, WrapText(text));
    return {};
}

// 102: ends a pending linked coupon or report; nothing to do when none is open.
std::string FiscalPrinter::EncerraVinculado(Params& p) {
    p.End();
    if (OpenOf(DocKind::Linked) || OpenOf(DocKind::Report)) {
        std::string none;
        // FechaRelatorio accepts no parameters, hence the empty ones; it closes either kind of
        // document.
        Params params(none);
        FechaRelatorio(params);
    }
    return {};
}

}  // namespace zorv::emulator
