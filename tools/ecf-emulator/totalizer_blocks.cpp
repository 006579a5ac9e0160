// The byte and digit layouts of the totaliser blocks (commands 27 and 87) and of the data of
// the last Z reduction (62 "7" and 88), filled from the fiscal memory.
#include "ecf-emulator/fiscal_printer.h"

namespace zorv::emulator {
namespace {

// Writes a 7-byte BCD value at a 1-based byte position.
void PutBytes(std::string& block, size_t position, int64_t value) {
    // Replaces seven bytes with seven, so the block keeps its length and later positions do not
    // shift.
    block.replace(position - 1, 7, Bcd(value, 7));
}

// Writes `width` digits at a 1-based digit position.
void PutDigits(std::string& digits, size_t position, int64_t value, int width) {
    digits.replace(position - 1, static_cast<size_t>(width), Digits(value, width));
}

std::string Ddmmyy(TDateTime dt) {
    return dt.value == 0 ? "000000" : FormatDateTime("ddmmyy", dt);
}

}  // namespace

// Reads the running totals of the day, unlike the two reduction blocks below, which use the
// figures saved with the last reduction. Both layouts share bytes 1 to 196 and differ after that.
// Positions no field writes stay zero.
std::string FiscalPrinter::TotalizerBlock(bool extendedLayout) const {
    const DayTotals& t = state_.day;
    std::string block(extendedLayout ? 436 : 219, '\0');
    // The 16 aliquots take 7 bytes each, 112 in all, so the next field starts at 113.
    for (size_t k = 0; k < kMaxAliquots; ++k) PutBytes(block, k * 7 + 1, t.aliquot[k]);
    PutBytes(block, 113, t.isencaoIcms);
    PutBytes(block, 120, t.naoTributadoIcms);
    PutBytes(block, 127, t.substituicaoIcms);
    PutBytes(block, 134, t.isencaoIss);
    PutBytes(block, 141, t.naoTributadoIss);
    PutBytes(block, 148, t.substituicaoIss);
    PutBytes(block, 155, t.descontosIcms);
    PutBytes(block, 162, t.acrescimosIcms);
    PutBytes(block, 169, t.cancelamentosIcms);
    PutBytes(block, 176, t.descontosIss);
    PutBytes(block, 183, t.acrescimosIss);
    PutBytes(block, 190, t.cancelamentosIss);
    if (extendedLayout) {
        // 28 vouchers fill bytes 197 to 392. Positions not yet programmed send zero, so the fields
        // after them stay in place.
        for (size_t k = 0; k < kMfdVouchers; ++k)
            PutBytes(block, 197 + k * 7, k < state_.vouchers.size() ? state_.vouchers[k].total : 0);
        PutBytes(block, 393, t.sangria);
        PutBytes(block, 400, t.suprimento);
        PutBytes(block, 407, t.descontosOpnf);
        PutBytes(block, 414, t.acrescimosOpnf);
        PutBytes(block, 421, t.cancelamentosOpnf);
        PutBytes(block, 428, t.troco);
    } else {
        // The short layout has no vouchers, so withdrawals and supplies follow the shared part
        // directly.
        PutBytes(block, 197, t.sangria);
        PutBytes(block, 204, t.suprimento);
    }
    return block;
}

// 308 bytes, 616 digits; all zero before the first reduction.
std::string FiscalPrinter::LastReductionBlock() const {
    // The block is built as decimal digits, two for each byte, and packed at the end. Starting
    // from '0' means that gaps and missing entries need no code.
    std::string d(616, '0');
    if (!state_.reductions.empty()) {
        const Reduction& z = state_.reductions.back();
        const DayTotals& t = z.totals;
        PutDigits(d, 1, z.crz, 2);
        PutDigits(d, 3, z.grandTotal, 18);
        // This layout has one field for each pair, so the ICMS and ISS amounts are added;
        // LastReductionBlockMfd sends them apart.
        PutDigits(d, 21, t.cancelamentosIcms + t.cancelamentosIss, 14);
        PutDigits(d, 35, t.descontosIcms + t.descontosIss, 14);
        // Aliquot 1 starts at digit 113 and aliquot 16 ends at 336, just before the exemptions.
        for (size_t k = 0; k < kMaxAliquots; ++k) PutDigits(d, 113 + k * 14, t.aliquot[k], 14);
        PutDigits(d, 337, t.isencaoIcms + t.isencaoIss, 14);
        PutDigits(d, 351, t.naoTributadoIcms + t.naoTributadoIss, 14);
        PutDigits(d, 365, t.substituicaoIcms + t.substituicaoIss, 14);
        // Only the first 11 vouchers fit here, up to digit 532; totals of later ones are left out.
        for (size_t k = 0; k < 11 && k < z.voucherTotals.size(); ++k)
            PutDigits(d, 379 + k * 14, z.voucherTotals[k], 14);
        PutDigits(d, 569, z.coo, 6);
        // This offset is zero-based, unlike the positions given to PutDigits: the date takes
        // digits 583 to 588, just before the surcharges at 589.
        d.replace(582, 6, Ddmmyy(z.movementDate));
        PutDigits(d, 589, t.acrescimosIcms + t.acrescimosIss, 14);
    }
    return PackBcd(d);
}

// 621 bytes, 1242 digits; all zero before the first reduction.
std::string FiscalPrinter::LastReductionBlockMfd() const {
    std::string d(1242, '0');
    if (!state_.reductions.empty()) {
        const Reduction& z = state_.reductions.back();
        const DayTotals& t = z.totals;
        // The counters are those saved with the reduction, not the current ones, so documents
        // issued since then do not change the block.
        const Counters& c = z.counters;
        PutDigits(d, 3, c.cro, 4);
        PutDigits(d, 7, c.crz, 4);
        PutDigits(d, 11, c.coo, 6);
        PutDigits(d, 17, c.gnf, 6);
        PutDigits(d, 23, c.ccf, 6);
        PutDigits(d, 29, c.grg, 6);
        PutDigits(d, 35, c.cfd, 6);
        PutDigits(d, 41, c.gnfc, 4);
        PutDigits(d, 45, c.cfc, 4);
        // The 28 counters of 4 digits end at 160. The size check covers a reduction saved with
        // fewer vouchers, whose remaining counters stay zero.
        for (size_t k = 0; k < kMfdVouchers && k < z.voucherCounts.size(); ++k)
            PutDigits(d, 49 + k * 4, z.voucherCounts[k], 4);
        PutDigits(d, 161, t.sangriaCount, 4);
        PutDigits(d, 165, t.suprimentoCount, 4);
        // Reports fill digits 169 to 288, 30 × 4, up to the next counter at 289.
        for (size_t k = 0; k < kMaxReports && k < z.reportCounts.size(); ++k)
            PutDigits(d, 169 + k * 4, z.reportCounts[k], 4);
        PutDigits(d, 289, c.cdc, 4);
        PutDigits(d, 293, c.ncn, 4);
        PutDigits(d, 301, z.grandTotal, 18);
        for (size_t k = 0; k < kMaxAliquots; ++k) PutDigits(d, 319 + k * 14, t.aliquot[k], 14);
        // The order of this array is the layout, since the index gives the position: descontosIss,
        // index 7, goes to 543 + 7 × 14 = 641. It differs from TotalizerBlock, which sends all
        // three ICMS adjustments before the ISS ones.
        const int64_t totals[] = {t.isencaoIcms,   t.naoTributadoIcms,  t.substituicaoIcms,
                                  t.isencaoIss,    t.naoTributadoIss,   t.substituicaoIss,
                                  t.descontosIcms, t.descontosIss,      t.acrescimosIcms,
                                  t.acrescimosIss, t.cancelamentosIcms, t.cancelamentosIss};
        for (size_t k = 0; k < std::size(totals); ++k) PutDigits(d, 543 + k * 14, totals[k], 14);
        // 28 totals of 14 digits run from 711 to 1102, right up to the withdrawals.
        for (size_t k = 0; k < kMfdVouchers && k < z.voucherTotals.size(); ++k)
            PutDigits(d, 711 + k * 14, z.voucherTotals[k], 14);
        PutDigits(d, 1103, t.sangria, 14);
        PutDigits(d, 1117, t.suprimento, 14);
        PutDigits(d, 1131, t.descontosOpnf, 14);
        PutDigits(d, 1145, t.acrescimosOpnf, 14);
        PutDigits(d, 1159, t.cancelamentosOpnf, 14);
        // Zero-based again: the date takes the last six digits, 1237 to 1242, which become the
        // last three bytes.
        d.replace(1236, 6, Ddmmyy(z.movementDate));
    }
    return PackBcd(d);
}

}  // namespace zorv::emulator
