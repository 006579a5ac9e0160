/*
 * Turns the emulator's fiscal state into the fixed-size payloads of the information registers.
 * ReadRegister refuses numbers the model lacks, takes the row from FindRegister, calls its getter
 * and fits the result to the row's length. Getters of BCD rows return plain decimal digits, which
 * ReadRegister pads and packs; getters of raw rows return bytes that are already encoded. The
 * getters only read the printer, so a new register needs just a row in kRegisters and, for a
 * longer layout, a helper above it.
 */
#include "ecf-emulator/register_table.h"
#include "core/text_codec.h"

#include "ecf-emulator/bcd.h"
#include "ecf-emulator/fiscal_printer.h"
#include "ecf-emulator/printer_error.h"

namespace zorv::emulator {
namespace {

using FP = FiscalPrinter;

// Registers from this number on exist only on printers of the extended protocol.
constexpr int kFirstExtendedRegister = 40;

// The conversion comes before the resize because width counts code page bytes: an accented letter
// takes two bytes in UTF-8 but one here. Longer text is cut, shorter text gets spaces.
std::string Text(const std::string& utf8, size_t width) {
    std::string bytes = Utf8ToCp850(utf8);
    bytes.resize(width, ' ');
    return bytes;
}

// BCD digits have no place for a sign, so a negative value reads as zero. Leading zeros are left
// to ReadRegister.
std::string N(int64_t value) {
    return std::to_string(value < 0 ? 0 : value);
}

// Six digits for a 3-byte BCD register; an unset date gives zeros.
std::string Ddmmyy(TDateTime dt) {
    return dt.value == 0 ? "000000" : FormatDateTime("ddmmyy", dt);
}

std::string DdmmyyHhnnss(TDateTime dt) {
    return dt.value == 0 ? "000000000000" : FormatDateTime("ddmmyyhhnnss", dt);
}

const DayTotals& Day(const FP& p) {
    return p.state().day;
}

// One raw byte with a bit for each condition. A coupon in its payment phase that may still be
// cancelled gives 0x01 + 0x02 + 0x20 = 0x23, if the other conditions are false.
std::string StatusFlags(const FP& p) {
    const Document* open = p.OpenDocument();
    uint8_t flags = 0;
    if (open && open->kind == DocKind::Coupon) {
        flags |= 0x01;                                   // coupon open
        if (open->phase != Phase::Items) flags |= 0x02;  // payments begun
    }
    if (p.state().daylightSaving) flags |= 0x04;
    if (p.BlockedByZ()) flags |= 0x08;
    if (p.CancelAllowed()) flags |= 0x20;
    return std::string(1, static_cast<char>(flags));
}

// The kinds exclude each other, so at most one bit is set; an open coupon gives zero here and
// shows in StatusFlags instead.
std::string ExtendedFlags(const FP& p) {
    const Document* open = p.OpenDocument();
    uint8_t flags = 0;
    if (open && open->kind == DocKind::NonFiscal) flags |= 0x01;
    if (open && open->kind == DocKind::Report) flags |= 0x02;
    if (open && open->kind == DocKind::Linked) flags |= 0x04;
    return std::string(1, static_cast<char>(flags));
}

std::string IssBindings(const FP& p) {
    uint8_t b[2] = {0, 0};
    const auto& list = p.state().aliquots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].iss) continue;
        int j = static_cast<int>(i) + 1;
        // Aliquot 1 is the highest bit of the first byte and aliquot 9 that of the second. With
        // service tax on aliquots 1 and 10 the bytes are 0x80 and 0x40. The shifts hold only for
        // positions up to 16.
        if (j <= 8)
            b[0] |= static_cast<uint8_t>(1 << (8 - j));
        else
            b[1] |= static_cast<uint8_t>(1 << (16 - j));
    }
    // The braces build a string of these two characters; parentheses would choose the constructor
    // that takes a count and a character.
    return std::string{static_cast<char>(b[0]), static_cast<char>(b[1])};
}

// Payment forms in the plain layout: descriptions from byte 2, 16 each; day totals in
// ten-thousandths from byte 834, 10 BCD bytes each; the change given at byte 1344.
std::string PaymentFormsPlain(const FP& p) {
    std::string out(1925, '\0');
    const auto& forms = p.state().paymentForms;
    out[0] = Bcd(static_cast<int64_t>(forms.size()), 1)[0];
    for (size_t i = 1; i <= 50; ++i) {
        std::string description = i <= forms.size() ? forms[i - 1].description : "";
        // The offset is zero-based: form 1 starts at 1, right after the count byte, and form 50
        // ends at 800. Unused forms get spaces, not NUL.
        out.replace(i * 16 - 15, 16, Text(description, 16));
        // Totals are kept in cents, so the factor 100 gives ten-thousandths: 12.34 is kept as 1234
        // and sent as 123400.
        int64_t total = i <= forms.size() ? forms[i - 1].total * 100 : 0;
        out.replace(823 + 10 * i, 10, Bcd(total, 10));
    }
    out.replace(1343, 10, Bcd(Day(p).troco * 100, 10));
    return out;
}

// Payment forms in the extended layout: 20 descriptions of 16, day totals in cents from byte
// 321 (7 BCD bytes each), and "U" at byte 600 + i when form i takes a linked coupon.
std::string PaymentFormsExtended(const FP& p) {
    std::string out(620, ' ');
    const auto& forms = p.state().paymentForms;
    for (size_t i = 1; i <= 20; ++i) {
        bool used = i <= forms.size();
        out.replace(i * 16 - 16, 16, Text(used ? forms[i - 1].description : "", 16));
        // Form 1 goes to offset 320, right after the 20 descriptions (20 × 16), and form 20 ends
        // at 459. The bytes from there to the flags stay spaces.
        out.replace(313 + 7 * i, 7, Bcd(used ? forms[i - 1].total : 0, 7));
        // Form 1 never gets the "U", whatever its linkedAllowed says. Form 20 uses offset 619, the
        // last byte of the block.
        out[599 + i] = used && i >= 2 && forms[i - 1].linkedAllowed ? 'U' : ' ';
    }
    return out;
}

// Non-fiscal vouchers: 50 entries of counter (2 BCD), total in ten-thousandths (10 BCD) and
// description (19).
std::string Vouchers(const FP& p) {
    // Unused entries are written too, so each one keeps its place: 50 × (2 + 10 + 19) = 1550
    // bytes, the length in the row of register 33.
    std::string out;
    const auto& list = p.state().vouchers;
    for (size_t i = 0; i < 50; ++i) {
        bool used = i < list.size();
        out += Bcd(used ? list[i].count : 0, 2);
        out += Bcd(used ? list[i].total * 100 : 0, 10);
        out += Text(used ? list[i].description : "", 19);
    }
    return out;
}

// Managerial reports: 30 entries of counter (2 BCD) and description (17).
std::string Reports(const FP& p) {
    // As in Vouchers, empty entries hold their place: 30 × (2 + 17) = 570 bytes, the length of
    // register 51.
    std::string out;
    const auto& list = p.state().reports;
    for (size_t i = 0; i < 30; ++i) {
        bool used = i < list.size();
        out += Bcd(used ? list[i].count : 0, 2);
        out += Text(used ? list[i].description : "", 17);
    }
    return out;
}

// Counters of the non-fiscal vouchers 01..28, then withdrawals and supplies, 4 digits each.
std::string VoucherCounters(const FP& p) {
    // 28 vouchers and two more counters at 4 digits make 120 digits, which pack into the 60 bytes
    // of register 47.
    std::string digits;
    const auto& list = p.state().vouchers;
    for (size_t i = 0; i < kMfdVouchers; ++i)
        digits += Digits(i < list.size() ? list[i].count : 0, 4);
    digits += Digits(Day(p).sangriaCount, 4) + Digits(Day(p).suprimentoCount, 4);
    return digits;
}

// Register 13 has room for three lines of 62 bytes (186); ReadRegister cuts further lines and
// fills missing ones with NUL.
std::string Cliche(const FP& p) {
    std::string out;
    for (const auto& line : p.state().cliche) out += Text(line, 62);
    return out;
}

// COO of the last reduction minus one: the host adds two to get the first COO of the day.
std::string FirstCooBase(const FP& p) {
    // With a last reduction at COO 120 this sends 119, and the host arrives at 121. Before the
    // first reduction the base is zero. The reduction counter goes first, giving 12 digits for the
    // 6 bytes of register 72.
    const auto& z = p.state().reductions;
    int coo = z.empty() ? 0 : z.back().coo - 1;
    return Digits(p.state().counters.crz, 6) + Digits(coo, 6);
}

// A document of another kind counts as no subtotal, so the caller's kind decides which one the
// register shows.
std::string CurrentSubtotal(const FP& p, DocKind kind) {
    const Document* open = p.OpenDocument();
    return N(open && open->kind == kind ? open->Total() : 0);
}

// Uses the number of items as the number of the last one. An open document of whatever kind is
// taken first; with none open, the search runs backwards to the newest coupon and skips other
// documents.
std::string LastItem(const FP& p) {
    const Document* open = p.OpenDocument();
    if (!open) {
        const auto& docs = p.state().documents;
        for (auto it = docs.rbegin(); it != docs.rend(); ++it)
            if (it->kind == DocKind::Coupon) return N(static_cast<int64_t>(it->items.size()));
        return "0";
    }
    return N(static_cast<int64_t>(open->items.size()));
}

// clang-format off
const RegisterInfo kRegisters[] = {
    {0,   15,   false, [](const FP& p) { return Text(p.state().serial, 15); }},
    {1,   2,    true,  [](const FP& p) { return std::string(p.model().plainVersion); }},
    {2,   33,   false, [](const FP& p) { return Text(p.state().cnpj, 18) + Text(p.state().ie, 15); }},
    {3,   9,    true,  [](const FP& p) { return N(p.state().grandTotal); }},
    {4,   7,    true,  [](const FP& p) { return N(Day(p).cancelamentosIcms + Day(p).cancelamentosIss); }},
    {5,   7,    true,  [](const FP& p) { return N(Day(p).descontosIcms + Day(p).descontosIss); }},
    {6,   3,    true,  nullptr},
    {7,   3,    true,  [](const FP& p) { return N(p.state().counters.gnf); }},
    {8,   2,    true,  [](const FP& p) { return N(p.state().counters.cfc); }},
    {9,   2,    true,  [](const FP& p) { return N(p.state().counters.crz); }},
    {10,  2,    true,  [](const FP& p) { return N(p.state().counters.cro); }},
    {11,  2,    true,  [](const FP& p) { return N(p.state().user); }},
    {12,  2,    true,  [](const FP& p) { return LastItem(p); }},
    {13,  186,  false, [](const FP& p) { return Cliche(p); }},
    {14,  2,    true,  [](const FP& p) { return N(p.state().ecf); }},
    {15,  2,    true,  [](const FP& p) { return N(p.state().shop); }},
    {16,  2,    false, nullptr},
    {17,  1,    false, [](const FP& p) { return StatusFlags(p); }},
    {20,  1,    false, nullptr},
    {21,  1,    false, nullptr},
    {22,  7,    true,  [](const FP& p) { const Document* d = p.OpenDocument(); return N(d ? d->Paid() : 0); }},
    {23,  6,    true,  [](const FP& p) { return DdmmyyHhnnss(p.Now()); }},
    {24,  18,   true,  nullptr},
    {25,  171,  true,  nullptr},
    {26,  6,    true,  [](const FP& p) { return DdmmyyHhnnss(p.state().lastZ); }},
    {27,  3,    true,  [](const FP& p) { return Ddmmyy(p.state().movementDate); }},
    {28,  1,    false, [](const FP& p) { return std::string(1, p.state().rounds ? '\1' : '\0'); }},
    {29,  2,    false, [](const FP& p) { return IssBindings(p); }},
    {30,  7,    true,  [](const FP& p) { return N(Day(p).acrescimosIcms + Day(p).acrescimosIss); }},
    {31,  3,    true,  nullptr},
    {32,  1925, false, [](const FP& p) { return PaymentFormsPlain(p); }},
    {33,  1550, false, [](const FP& p) { return Vouchers(p); }},
    {34,  600,  false, nullptr},
    {40,  20,   false, [](const FP& p) { return Text(p.state().serial, 20); }},
    {41,  3,    true,  [](const FP& p) { return std::string(p.model().version); }},
    {42,  20,   false, [](const FP& p) { return Text(p.state().cnpj, 20); }},
    {43,  20,   false, [](const FP& p) { return Text(p.state().ie, 20); }},
    {44,  20,   false, [](const FP& p) { return Text(p.state().im, 20); }},
    {47,  60,   true,  [](const FP& p) { return VoucherCounters(p); }},
    {48,  570,  false, nullptr},
    {49,  620,  false, [](const FP& p) { return PaymentFormsExtended(p); }},
    {50,  780,  false, nullptr},
    {51,  570,  false, [](const FP& p) { return Reports(p); }},
    {52,  2,    true,  [](const FP& p) { return N(p.state().counters.cdc); }},
    {53,  2,    true,  [](const FP& p) { return N(p.state().counters.gnfc); }},
    {54,  3,    true,  [](const FP& p) { return N(p.state().counters.grg); }},
    {55,  3,    true,  [](const FP& p) { return N(p.state().counters.ccf); }},
    {56,  3,    true,  [](const FP& p) { return N(p.state().counters.cfd); }},
    {57,  2,    true,  [](const FP& p) { return N(p.state().counters.ncn); }},
    {58,  20,   false, [](const FP& p) { return Text(p.state().serialMfd, 20); }},
    {59,  2,    true,  [](const FP& p) { return N(3000 - p.state().counters.crz); }},
    {60,  42,   false, [](const FP& p) { return Text(p.model().subModel, 42); }},
    {61,  6,    false, nullptr},
    {62,  10,   false, nullptr},
    {63,  10,   false, nullptr},
    {64,  6,    true,  nullptr},
    {65,  1,    false, [](const FP& p) { return ExtendedFlags(p); }},
    {66,  7,    true,  [](const FP& p) { return CurrentSubtotal(p, DocKind::NonFiscal); }},
    {67,  3,    true,  nullptr},
    {68,  9,    true,  nullptr},
    {70,  2,    false, nullptr},
    {72,  6,    true,  [](const FP& p) { return FirstCooBase(p); }},
    {73,  18,   true,  nullptr},
    {74,  1,    false, nullptr},
    {75,  1,    false, nullptr},
    {76,  1,    false, [](const FP& p) { return std::string(1, p.state().im.empty() ? '\0' : '\x10'); }},
    {77,  7,    true,  nullptr},
    {78,  7,    true,  nullptr},
    {79,  7,    true,  nullptr},
    {80,  7,    true,  nullptr},
    {81,  7,    true,  nullptr},
    {82,  7,    true,  nullptr},
    {253, 3,    true,  nullptr},
    {254, 1,    false, nullptr},
};
// clang-format on

}  // namespace

// Returns a copy, because the fallback row is a temporary. Its null getter makes ReadRegister
// answer two zero bytes, as for register 18, which has no row.
RegisterInfo FindRegister(int number) {
    for (const auto& info : kRegisters)
        if (info.number == number) return info;
    return {number, 2, true, nullptr};
}

// The model check comes before the lookup; otherwise a plain printer would answer the fallback
// zeros for a number from 40 on instead of refusing it.
std::string ReadRegister(const FiscalPrinter& printer, int number) {
    if (!printer.model().extended && number >= kFirstExtendedRegister)
        throw PrinterError::NotInThisFirmware();
    RegisterInfo info = FindRegister(number);
    std::string value = info.value ? info.value(printer) : std::string();
    size_t length = static_cast<size_t>(info.bytes);
    if (info.bcd) {
        size_t digits = length * 2;
        // Too many digits lose the leading ones, like a counter that wraps: 12345 in a 2-byte
        // register becomes 2345.
        if (value.size() > digits) value = value.substr(value.size() - digits);
        // Pads to two digits a byte before packing: "57" becomes "0057", sent as 0x00 0x57. A row
        // without a getter starts empty and so becomes all zeros.
        value.insert(0, digits - value.size(), '0');
        return PackBcd(value);
    }
    // Raw values are fitted from the left: the tail is cut or filled with NUL, which keeps the
    // reply at the length in the table.
    value.resize(length, '\0');
    return value;
}

}  // namespace zorv::emulator
