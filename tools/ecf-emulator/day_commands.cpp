// The fiscal day and its reports: Leitura X, Z reduction, fiscal-memory readings, the
// detail-tape memory, daylight saving, rounding, drawer, status and the 62 sub-commands.
#include <algorithm>

#include "core/text_codec.h"
#include "ecf-emulator/fiscal_printer.h"

namespace zorv::emulator {
namespace {

// How long DrawerOpen should go on reporting an open drawer after AbreGaveta.
constexpr auto kDrawerOpenFor = std::chrono::seconds(2);

// ddmmyy as a day; false for an impossible date.
bool ParseDdmmyy(std::string_view text, TDateTime& out) {
    // The digits and the length are tested before any part is cut out. On failure out keeps its
    // old value.
    if (!AllDigits(text) || text.size() != 6) return false;
    int day = static_cast<int>(ParseDigits(text.substr(0, 2)));
    int month = static_cast<int>(ParseDigits(text.substr(2, 2)));
    // Every year falls in 2000 to 2099: "150324" is 15 March 2024.
    int year = 2000 + static_cast<int>(ParseDigits(text.substr(4, 2)));
    if (!IsValidDate(year, month, day)) return false;
    out = EncodeDate(year, month, day);
    return true;
}

std::string SerialText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    // Converted after joining, so the reply goes out in the printer's character set, with CR LF
    // after each line, the last included.
    return Utf8ToCp850(text);
}

std::string AliquotLabel(const Aliquot& a, size_t index) {
    // The index counts from 0 and the label from 1, so slot 0 prints as T01 or S01, followed by
    // its rate.
    return (a.iss ? "S" : "T") + Digits(static_cast<int64_t>(index + 1), 2) + " " + Percent(a.rate);
}

}  // namespace

// With z null the figures come from the running day; with z given they come from the copy kept in
// that reduction. For a Z report, z must already be the last entry in state_.reductions.
std::vector<std::string> FiscalPrinter::ReportLines(bool isZ, const Reduction* z) const {
    const DayTotals& t = z ? z->totals : state_.day;
    const Counters& c = z ? z->counters : state_.counters;
    int64_t grandTotal = z ? z->grandTotal : state_.grandTotal;
    // The grand total at the reduction before this report's day.
    const auto& zs = state_.reductions;
    int64_t previousTotal = 0;
    // The last entry is the reduction being reported, so the one before it holds the previous
    // grand total. For the first reduction there is none, and the day counts from 0.
    if (isZ && zs.size() >= 2) previousTotal = zs[zs.size() - 2].grandTotal;
    if (!isZ && !zs.empty()) previousTotal = zs.back().grandTotal;
    // The day's gross sales are not summed anywhere; they are the growth of the grand total. From
    // 500000 at the last reduction to 512000 now is 12000. This works because sales and surcharges
    // raise that total and cancellations don't lower it.
    int64_t bruta = grandTotal - previousTotal;
    int64_t cancel = t.cancelamentosIcms + t.cancelamentosIss;
    int64_t discount = t.descontosIcms + t.descontosIss;
    TDateTime movement = z ? z->movementDate : state_.movementDate;

    std::vector<std::string> lines;
    lines.push_back(Centered(isZ ? "REDUÇÃO Z" : "LEITURA X"));
    lines.push_back(LeftRight("Movimento do dia:",
                              movement.value == 0 ? "sem movimento" : DateToStr(movement)));
    lines.push_back(Rule());
    lines.push_back(Centered("CONTADORES"));
    lines.push_back(LeftRight("COO", Digits(c.coo, 6)));
    lines.push_back(LeftRight("CCF", Digits(c.ccf, 6)));
    lines.push_back(LeftRight("GNF", Digits(c.gnf, 6)));
    lines.push_back(LeftRight("GRG", Digits(c.grg, 6)));
    lines.push_back(LeftRight("CDC", Digits(c.cdc, 4)));
    lines.push_back(LeftRight("CFC", Digits(c.cfc, 4)));
    lines.push_back(LeftRight("CRZ", Digits(c.crz, 4)));
    lines.push_back(LeftRight("CRO", Digits(c.cro, 4)));
    lines.push_back(Rule());
    lines.push_back(Centered("TOTALIZADORES"));
    lines.push_back(LeftRight("GRANDE TOTAL", Money(grandTotal)));
    lines.push_back(LeftRight("VENDA BRUTA DIÁRIA", Money(bruta)));
    lines.push_back(LeftRight("CANCELAMENTOS", Money(cancel)));
    lines.push_back(LeftRight("DESCONTOS", Money(discount)));
    lines.push_back(LeftRight("ACRÉSCIMOS", Money(t.acrescimosIcms + t.acrescimosIss)));
    // Surcharges are already part of the gross figure, so they are not added again here.
    lines.push_back(LeftRight("VENDA LÍQUIDA", Money(bruta - cancel - discount)));
    // A reduction keeps its own copy of the aliquots, so its totals print under the rates it was
    // made with.
    const auto& aliquots = z ? z->aliquots : state_.aliquots;
    for (size_t k = 0; k < aliquots.size(); ++k)
        lines.push_back(LeftRight(AliquotLabel(aliquots[k], k), Money(t.aliquot[k])));
    lines.push_back(LeftRight("ISENTO ICMS", Money(t.isencaoIcms)));
    lines.push_back(LeftRight("NÃO TRIBUTADO ICMS", Money(t.naoTributadoIcms)));
    lines.push_back(LeftRight("SUBSTITUIÇÃO ICMS", Money(t.substituicaoIcms)));
    lines.push_back(LeftRight("ISENTO ISSQN", Money(t.isencaoIss)));
    lines.push_back(LeftRight("NÃO TRIBUTADO ISSQN", Money(t.naoTributadoIss)));
    lines.push_back(LeftRight("SUBSTITUIÇÃO ISSQN", Money(t.substituicaoIss)));
    lines.push_back(Rule());
    lines.push_back(Centered("MEIOS DE PAGAMENTO"));
    for (size_t k = 0; k < state_.paymentForms.size(); ++k) {
        // A reduction may hold fewer entries than there are payment forms now; a form it has no
        // entry for prints as 0. The descriptions come from the current list.
        int64_t total = z ? (k < z->paymentTotals.size() ? z->paymentTotals[k] : 0)
                          : state_.paymentForms[k].total;
        lines.push_back(LeftRight(state_.paymentForms[k].description, Money(total)));
    }
    lines.push_back(LeftRight("TROCO", Money(t.troco)));
    lines.push_back(Rule());
    lines.push_back(Centered("NÃO FISCAIS"));
    for (size_t k = 0; k < state_.vouchers.size(); ++k) {
        // An empty slot is passed over, but k still counts it, so the totals stay matched to their
        // vouchers.
        if (state_.vouchers[k].description.empty()) continue;
        int64_t total =
            z ? (k < z->voucherTotals.size() ? z->voucherTotals[k] : 0) : state_.vouchers[k].total;
        lines.push_back(LeftRight(state_.vouchers[k].description, Money(total)));
    }
    lines.push_back(LeftRight("SANGRIA", Money(t.sangria)));
    lines.push_back(LeftRight("SUPRIMENTO", Money(t.suprimento)));
    return lines;
}

// 6: prints the Leitura X.
std::string FiscalPrinter::LeituraX(Params& p) {
    p.End();
    CheckNoOpenDocument();
    Document& doc = StartDocument(DocKind::LeituraX, false);
    // Counted before ReportLines runs, so the GNF it prints includes this reading.
    ++state_.counters.gnf;
    std::vector<std::string> lines = HeaderLines(doc, "");
    std::vector<std::string> body = ReportLines(false, nullptr);
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(Rule('='));
    lines.push_back("");
    Print(doc, lines);
    return {};
}

// 69: the Leitura X sent as text instead of printed.
std::string FiscalPrinter::LeituraXSerial(Params& p) {
    p.End();
    // No document is started and no counter moves, so there is no check for an open coupon.
    return SerialText(ReportLines(false, nullptr));
}

// 5: optionally the date and time "ddmmyyhhnnss". Closes the fiscal day.
std::string FiscalPrinter::ReducaoZ(Params& p) {
    if (!p.empty()) {
        std::string_view when = p.Take(12);
        p.End();
        TDateTime day;
        // The text is only checked; the time kept in the reduction is that of the document. Hours
        // go up to 23, minutes and seconds up to 59.
        if (!ParseDdmmyy(when.substr(0, 6), day) || !AllDigits(when.substr(6)) ||
            ParseDigits(when.substr(6, 2)) > 23 || ParseDigits(when.substr(8, 2)) > 59 ||
            ParseDigits(when.substr(10, 2)) > 59)
            throw PrinterError::NotExecuted(kSt3BadDateTime);
    }
    CheckNoOpenDocument();
    // Stands before StartDocument and the crz increment, so a refused second reduction uses up no
    // number.
    if (BlockedByZ()) throw PrinterError::NotExecuted(kSt3BlockedByZ);

    Document& doc = StartDocument(DocKind::ReducaoZ, false);
    // Raised before the counters are copied, so the reduction holds its own number both in crz and
    // in counters.
    ++state_.counters.crz;
    Reduction z;
    z.crz = state_.counters.crz;
    z.cro = state_.counters.cro;
    z.coo = doc.coo;
    z.when = doc.when;
    // A day without movement has no date of its own and takes that of the reduction document.
    z.movementDate = state_.movementDate.value != 0 ? state_.movementDate : DateOf(doc.when);
    z.grandTotal = state_.grandTotal;
    z.totals = state_.day;
    z.counters = state_.counters;
    z.aliquots = state_.aliquots;
    // These lists run parallel to the state's vouchers, payment forms and reports, matched by
    // index alone. Reordering those would put old totals under the wrong names.
    for (const auto& v : state_.vouchers) {
        z.voucherTotals.push_back(v.total);
        z.voucherCounts.push_back(v.count);
    }
    for (const auto& f : state_.paymentForms) z.paymentTotals.push_back(f.total);
    for (const auto& r : state_.reports) z.reportCounts.push_back(r.count);
    // Must come before ReportLines, which expects this reduction at the end of the list. It must
    // also come before the reset below, as it keeps the only copy of the day's totals.
    state_.reductions.push_back(z);

    std::vector<std::string> lines = HeaderLines(doc, "");
    std::vector<std::string> body = ReportLines(true, &state_.reductions.back());
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(Rule('='));
    lines.push_back("");

    // A new fiscal day starts empty; the printer stays closed until midnight.
    state_.day = DayTotals{};
    // The counts and totals go back to 0 but the entries stay. The grand total is left alone,
    // since the next day's gross sales are measured from it.
    for (auto& v : state_.vouchers) v.count = 0, v.total = 0;
    for (auto& f : state_.paymentForms) f.total = 0;
    for (auto& r : state_.reports) r.count = 0;
    // A zero date means no movement yet, which is what MudaHorarioVerao and MudaArredondamento
    // wait for.
    state_.movementDate = TDateTime();
    state_.lastZ = doc.when;
    Print(state_.documents.back(), lines);
    return {};
}

// The list points into state_.reductions, so it must be used before anything is added there. An
// empty list still gives the heading and a total of 0.
std::vector<std::string> FiscalPrinter::MemoryReadingLines(
    const std::vector<const Reduction*>& list, bool complete) const {
    std::vector<std::string> lines;
    lines.push_back(Centered(complete ? "LEITURA DA MEMÓRIA FISCAL COMPLETA"
                                      : "LEITURA DA MEMÓRIA FISCAL SIMPLIFICADA"));
    lines.push_back("CNPJ: " + state_.cnpj + "  FAB: " + state_.serial);
    lines.push_back(Rule());
    int64_t total = 0;
    for (const Reduction* z : list) {
        const DayTotals& t = z->totals;
        int64_t liquid = 0;
        // The net value is the sum of the totalisers, which already have discounts and
        // cancellations taken out. ReportLines reaches its net figure the other way, from the
        // grand total.
        for (auto v : t.aliquot) liquid += v;
        liquid += t.isencaoIcms + t.naoTributadoIcms + t.substituicaoIcms + t.isencaoIss +
                  t.naoTributadoIss + t.substituicaoIss;
        total += liquid;
        lines.push_back(LeftRight("CRZ:" + Digits(z->crz, 4) + " COO:" + Digits(z->coo, 6) + " " +
                                      DateToStr(z->movementDate),
                                  Money(liquid)));
        if (complete) {
            lines.push_back(LeftRight("  GT", Money(z->grandTotal)));
            for (size_t k = 0; k < z->aliquots.size(); ++k)
                lines.push_back(
                    LeftRight("  " + AliquotLabel(z->aliquots[k], k), Money(t.aliquot[k])));
            lines.push_back(
                LeftRight("  CANCELAMENTOS", Money(t.cancelamentosIcms + t.cancelamentosIss)));
            lines.push_back(LeftRight("  DESCONTOS", Money(t.descontosIcms + t.descontosIss)));
        }
    }
    lines.push_back(Rule());
    lines.push_back(LeftRight("REDUÇÕES: " + std::to_string(list.size()), Money(total)));
    return lines;
}

// 8: first and last date (ddmmyy) or first and last reduction (6 digits), then "I" complete /
// "i" simplified printed, "R" / "r" sent as text. Reduction numbers start with "00", which no
// date does.
std::string FiscalPrinter::LeituraMemoriaFiscal(Params& p) {
    std::string_view first = p.Take(6);
    std::string_view last = p.Take(6);
    char mode = p.Take(1)[0];
    p.End();
    if (mode != 'I' && mode != 'i' && mode != 'R' && mode != 'r') throw PrinterError::ParamType();
    if (!AllDigits(first) || !AllDigits(last)) throw PrinterError::ParamType();
    std::vector<const Reduction*> list;
    // "000012" is reduction 12, since no month has a day 00. Only the first field decides how both
    // are read.
    if (first.substr(0, 2) == "00") {
        int64_t from = ParseDigits(first), to = ParseDigits(last);
        if (from < 1) throw PrinterError::NotExecuted(kSt3BadFirstZ);
        if (to < from) throw PrinterError::NotExecuted(kSt3BadLastZ);
        // Both ends are included. A last number beyond the newest reduction is no error; the list
        // just ends sooner.
        for (const auto& z : state_.reductions)
            if (z.crz >= from && z.crz <= to) list.push_back(&z);
    } else {
        TDateTime from, to;
        if (!ParseDdmmyy(first, from)) throw PrinterError::NotExecuted(kSt3BadFirstDate);
        // ParseDdmmyy runs first, so the dates are compared only once both are valid. A range of a
        // single day is allowed.
        if (!ParseDdmmyy(last, to) || to < from) throw PrinterError::NotExecuted(kSt3BadLastDate);
        for (const auto& z : state_.reductions)
            if (DateOf(z.movementDate) >= from && DateOf(z.movementDate) <= to) list.push_back(&z);
    }
    bool complete = mode == 'I' || mode == 'R';
    std::vector<std::string> body = MemoryReadingLines(list, complete);
    // The text reply leaves before the check for an open document, so it starts no document and
    // doesn't raise gnf.
    if (mode == 'R' || mode == 'r') return SerialText(body);
    CheckNoOpenDocument();
    Document& doc = StartDocument(DocKind::MemoryReading, false);
    ++state_.counters.gnf;
    std::vector<std::string> lines = HeaderLines(doc, "");
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(Rule('='));
    lines.push_back("");
    Print(doc, lines);
    return {};
}

// 62 "ED" + two dates or 62 "EC" + two COOs (6 digits) + the user number: the documents kept
// in the detail-tape memory, as text.
std::string FiscalPrinter::LeituraMfdSerial(Params& p, char by) {
    if (!model_.mfd) throw PrinterError::NoSuchCommand();
    std::string_view first = p.Take(6);
    std::string_view last = p.Take(6);
    std::vector<std::string> lines;
    // Comando62 has already let through only 'D' and 'C', so the other branch is the range by COO.
    if (by == 'D') {
        p.End();
        TDateTime from, to;
        if (!ParseDdmmyy(first, from)) throw PrinterError::NotExecuted(kSt3BadFirstDate);
        if (!ParseDdmmyy(last, to) || to < from) throw PrinterError::NotExecuted(kSt3BadLastDate);
        // Gives back the stored lines of each document in the range, in the order in which the
        // documents were made. Both end dates count, and the time of day is dropped by DateOf.
        for (const auto& doc : state_.documents)
            if (DateOf(doc.when) >= from && DateOf(doc.when) <= to)
                lines.insert(lines.end(), doc.lines.begin(), doc.lines.end());
    } else {
        // The rest is the user number. It has to be digits but doesn't narrow the choice of
        // documents.
        if (!AllDigits(first) || !AllDigits(last) || !AllDigits(p.TakeRest()))
            throw PrinterError::ParamType();
        int64_t from = ParseDigits(first), to = ParseDigits(last);
        if (to < from) throw PrinterError::NotExecuted(kSt3NotDone);
        for (const auto& doc : state_.documents)
            if (doc.coo >= from && doc.coo <= to)
                lines.insert(lines.end(), doc.lines.begin(), doc.lines.end());
    }
    return SerialText(lines);
}

// 18: toggles daylight saving; only on a fiscal day without movement.
std::string FiscalPrinter::MudaHorarioVerao(Params& p) {
    p.End();
    CheckNoOpenDocument();
    if (state_.movementDate.value != 0) throw PrinterError::NotExecuted(kSt3DstOnlyAfterZ);
    state_.daylightSaving = !state_.daylightSaving;
    return {};
}

// 39: byte 1 rounds item totals, byte 0 truncates them; only without movement in the day.
std::string FiscalPrinter::MudaArredondamento(Params& p) {
    uint8_t mode = static_cast<uint8_t>(p.Take(1)[0]);
    p.End();
    // The mode is the byte's value and not a digit: the character '1' is 0x31 and is refused.
    if (mode > 1) throw PrinterError::ParamType();
    // ItemTotal reads the flag at each sale, so a change in mid-day would mix both ways of
    // counting in the same totals.
    if (state_.movementDate.value != 0) throw PrinterError::NotExecuted(kSt3MovementToday);
    state_.rounds = mode == 1;
    return {};
}

// 22: one byte (the pulse length); the drawer opens and closes again after a while.
std::string FiscalPrinter::AbreGaveta(Params& p) {
    // The byte has to be there, but its value doesn't change how long the drawer stays open.
    p.Take(1);
    p.End();
    // The steady clock only runs forward, so setting the computer's time neither shortens nor
    // stretches the wait. A new pulse starts the time again.
    drawerClosesAt_ = std::chrono::steady_clock::now() + kDrawerOpenFor;
    return {};
}

// 23: one byte, not 0 while the drawer is open.
std::string FiscalPrinter::EstadoGaveta(Params& p) {
    p.End();
    return std::string(1, DrawerOpen() ? '\1' : '\0');
}

std::string FiscalPrinter::CorrigeEstado(Params& p) {
    p.End();
    return {};
}

// 19: the status bytes only (the server adds the coupon-open bit and the paper bits).
std::string FiscalPrinter::Status(Params& p) {
    p.End();
    return {};
}

std::string FiscalPrinter::LerDadosReducaoMfd(Params& p) {
    p.End();
    return LastReductionBlockMfd();
}

// 62 "@": the PAF identification, 84 characters, kept.
std::string FiscalPrinter::IdentificaPaf(Params& p) {
    state_.pafText = Cp850ToUtf8(p.Take(84));
    p.End();
    return {};
}

// The first byte picks the sub-command, and the handler reads what is left of the same parameters.
std::string FiscalPrinter::Comando62(Params& p) {
    // The sub-commands that came with the detail-tape firmware: an item with rounding, the
    // detail-tape reading and the PAF identification. The older firmware refuses them.
    constexpr std::string_view kSubcomandosEstendidos = "IE@";
    char sub = p.Take(1)[0];
    // Tested before the switch, so an older model answers that its firmware lacks these three and
    // not that the command is unknown.
    if (!model_.extended && kSubcomandosEstendidos.find(sub) != std::string_view::npos)
        throw PrinterError::NotInThisFirmware();
    switch (sub) {
        case '7':
            p.End();
            return LastReductionBlock();
        case 'I':
            return VendeItemMfd(p);
        case '3':  // unit of the next item
            // Kept until SellItem accepts an item, over any number of commands in between. A blank
            // text trims to nothing, which SellItem treats as not set.
            nextUnit_ = Trim(Cp850ToUtf8(p.Take(2)));
            p.End();
            return {};
        case '4':  // long description of the next item
            // Counts the bytes received, before the conversion to UTF-8 can lengthen them.
            if (p.size() > 200) throw PrinterError::ParamCount();
            nextDescription_ = Trim(Cp850ToUtf8(p.TakeRest()));
            return {};
        case 'E': {
            char by = p.Take(1)[0];
            // The letter after "E" chooses between dates and COOs, and is checked before any of
            // the range is read.
            if (by != 'D' && by != 'C') throw PrinterError::ParamType();
            return LeituraMfdSerial(p, by);
        }
        case '@':
            return IdentificaPaf(p);
        case '0':
        case '1':  // cheque status and cheque cancel: no cheque reader here
            throw PrinterError::NotExecuted(kSt3NoChequeReader);
        default:
            throw PrinterError::NoSuchCommand();
    }
}

}  // namespace zorv::emulator
