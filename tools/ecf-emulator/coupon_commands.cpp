// The fiscal coupon: open, sell, discount or cancel items, subtotal, pay, close and cancel.
#include <algorithm>

#include "core/text_codec.h"
#include "ecf-emulator/fiscal_printer.h"

namespace zorv::emulator {
namespace {

// Only the form is tested: "07" passes, and so does "00". Whether the slot exists is checked in
// SellItem, before the key is used as an index.
bool IsTaxedKey(const std::string& key) {
    return AllDigits(key) && key.size() == 2;
}

// The third decimal is shown only when there is one: 12340 prints as Money(1234), while 12345
// prints as Money(1234) followed by a 5.
std::string PriceText(int64_t thousandths) {
    if (thousandths % 10 == 0) return Money(thousandths / 10);
    std::string cents = Money(thousandths / 10);
    return cents + std::to_string(thousandths % 10);
}

}  // namespace

// Rounds or truncates quantity × unit price (both in thousandths) to cents, by the printer's
// rounding flag. Rounding sends an exact half to the even neighbour.
int64_t FiscalPrinter::ItemTotal(int64_t quantity, int64_t priceThousandths) const {
    // A quantity of 1000 (one unit) at 12345 gives 12345000, so 1234 cents and a rest of 5000.
    // That is an exact half on an even cent, which stays 1234; a price of 12355 gives 1235 and the
    // same rest, and goes up to 1236. The item commands also use this method for percentages with
    // two decimals, since those too are divided by 10000: 2000 cents at 1000 (10.00%) is 200
    // cents.
    int64_t micro = quantity * priceThousandths;  // millionths of a real
    int64_t cents = micro / 10000;
    int64_t rest = micro % 10000;
    if (state_.rounds && (rest > 5000 || (rest == 5000 && cents % 2 == 1))) ++cents;
    return cents;
}

namespace {

// Where an item's value is summed in the day's totals, and whether it is service tax.
struct Bucket {
    int64_t* total;
    bool iss;
};

// The key must have passed SellItem's checks. A two-digit key is turned into an index without a
// range test, and any other unknown key would fall through to the last return.
Bucket BucketOf(FiscalState& state, const std::string& key) {
    DayTotals& day = state.day;
    if (IsTaxedKey(key)) {
        // Keys count from 1 and the arrays from 0, so "01" is slot 0. Whether the slot is service
        // tax comes from the aliquot table, not from the key.
        int index = std::stoi(key) - 1;
        return {&day.aliquot[static_cast<size_t>(index)],
                state.aliquots[static_cast<size_t>(index)].iss};
    }
    if (key == "II") return {&day.isencaoIcms, false};
    if (key == "NN") return {&day.naoTributadoIcms, false};
    if (key == "FF") return {&day.substituicaoIcms, false};
    if (key == "SI") return {&day.isencaoIss, true};
    if (key == "SN") return {&day.naoTributadoIss, true};
    return {&day.substituicaoIss, true};  // "SF"
}

void AddDiscount(DayTotals& day, bool iss, int64_t value) {
    (iss ? day.descontosIss : day.descontosIcms) += value;
}
void AddSurcharge(DayTotals& day, bool iss, int64_t value) {
    (iss ? day.acrescimosIss : day.acrescimosIcms) += value;
}
void AddCancellation(DayTotals& day, bool iss, int64_t value) {
    (iss ? day.cancelamentosIss : day.cancelamentosIcms) += value;
}

}  // namespace

// A sign above 0 books a sale, anything else a cancellation. Discounts and surcharges are booked
// only on the sale; the cancellation leaves them in their own sums and moves just the net value.
void FiscalPrinter::AccountItem(const Item& item, int sign) {
    Bucket bucket = BucketOf(state_, item.aliquot);
    if (sign > 0) {
        *bucket.total += item.Net();
        AddDiscount(state_.day, bucket.iss, item.discount);
        AddSurcharge(state_.day, bucket.iss, item.surcharge);
        // The grand total never goes down: it takes the value before the discount, and the
        // cancelling branch leaves it alone. An item of 1000 with a discount of 100 and a
        // surcharge of 50 adds 1050 here and 100 to the discounts.
        state_.grandTotal += item.gross + item.surcharge;
    } else {
        // A cancelled value leaves its totaliser and is summed as a cancellation.
        *bucket.total -= item.Net();
        AddCancellation(state_.day, bucket.iss, item.Net());
    }
}

// The subtotal discount or surcharge spread over the coupon's totalisers in proportion to
// their values; the last one takes the remainder so the shares add up exactly.
std::vector<std::pair<std::string, int64_t>> FiscalPrinter::AdjustmentShares(
    const Document& doc) const {
    std::vector<std::pair<std::string, int64_t>> bases;
    int64_t total = 0;
    // Groups the live items by aliquot key, in the order in which each key first appears. That
    // order decides which totaliser is last and takes the remainder.
    for (const auto& item : doc.items) {
        if (item.cancelled) continue;
        auto it = std::find_if(bases.begin(), bases.end(),
                               [&](const auto& b) { return b.first == item.aliquot; });
        if (it == bases.end())
            bases.push_back({item.aliquot, item.Net()});
        else
            it->second += item.Net();
        total += item.Net();
    }
    std::vector<std::pair<std::string, int64_t>> shares;
    int64_t given = 0;
    for (size_t i = 0; i < bases.size(); ++i) {
        // With an adjustment of -100 over bases of 1000 and 2000, the first share is -100 * 1000 /
        // 3000 = -33 and the last is -100 + 33 = -67. Testing total for 0 first avoids a division
        // by zero: the first key then takes the whole adjustment and the others get 0.
        int64_t share = i + 1 == bases.size() || total == 0
                            ? doc.adjustment - given
                            : doc.adjustment * bases[i].second / total;
        given += share;
        shares.push_back({bases[i].first, share});
    }
    return shares;
}

// Undoes what the coupon added to the day's totalisers, payment forms and change. It must run once
// per coupon, as a second run would subtract everything again.
void FiscalPrinter::ReverseCoupon(Document& doc) {
    for (auto& item : doc.items)
        if (!item.cancelled) AccountItem(item, -1);
    // The shares can be worked out again rather than stored, because no item can be sold, changed
    // or cancelled after the subtotal, so the bases are the same. A discount share is negative:
    // taking it away raises the totaliser and lowers the cancelled sum. Items of 3000 net with a
    // subtotal discount of 100 are thus cancelled as 2900.
    for (const auto& [key, share] : AdjustmentShares(doc)) {
        Bucket bucket = BucketOf(state_, key);
        *bucket.total -= share;
        AddCancellation(state_.day, bucket.iss, share);
    }
    // Payments are taken back in full even when they don't yet cover the total, since
    // EfetuaPagamento books each one as it arrives.
    for (const auto& payment : doc.payments)
        state_.paymentForms[static_cast<size_t>(payment.form - 1)].total -= payment.value;
    // Change is booked only when a document reaches Paid, so in an earlier phase there is none to
    // take back.
    if (doc.phase == Phase::Closed || doc.phase == Phase::Paid)
        state_.day.troco -= std::max<int64_t>(0, doc.Paid() - doc.Total());
    doc.cancelled = true;
}

// 0: nothing, or the consumer's document (29); the extended printer also takes the name (30)
// and the address (80), each only when given, so a document with an address alone is 109.
std::string FiscalPrinter::AbreCupom(Params& p) {
    size_t n = p.size();
    // The lengths are sums of the fields: 29 + 30 = 59, 29 + 80 = 109 and 29 + 30 + 80 = 139.
    bool valid = n == 0 || n == 29 || (model_.extended && (n == 59 || n == 109 || n == 139));
    if (!valid) throw PrinterError::ParamCount();
    // These checks stand before StartDocument and the ccf increment, so a refused opening uses up
    // no coupon number.
    CheckNoOpenDocument();
    CheckDayOpen();
    if (state_.cnpj.empty()) throw PrinterError(0, kSt2OwnerMissing, kSt3NotDone);
    // The three fields must be taken in this order, because each Take moves on through the same
    // parameters.
    std::string consumer = n >= 29 ? Trim(Cp850ToUtf8(p.Take(29))) : "";
    std::string name = n == 59 || n == 139 ? Trim(Cp850ToUtf8(p.Take(30))) : "";
    std::string address = n >= 109 ? Trim(Cp850ToUtf8(p.Take(80))) : "";
    Document& doc = StartDocument(DocKind::Coupon, true);
    doc.ccf = ++state_.counters.ccf;
    // A coupon goes from Items to Totalized in SubtotalizaCupom, to Paid in EfetuaPagamento and to
    // Closed in ClosePayments or CancelaCupom. The commands test this phase to refuse a step out
    // of order.
    doc.phase = Phase::Items;
    doc.consumerDoc = consumer;
    doc.consumerName = name;
    doc.consumerAddress = address;
    // Holds the index of the document just started, the last in the list; -1 stands for no open
    // document.
    state_.openDocument = static_cast<int>(state_.documents.size()) - 1;
    std::vector<std::string> lines = HeaderLines(doc, "CUPOM FISCAL");
    if (!consumer.empty()) lines.push_back("CNPJ/CPF consumidor: " + consumer);
    if (!name.empty()) lines.push_back("Nome: " + name);
    if (!address.empty()) lines.push_back("Endereço: " + address);
    lines.push_back("ITEM CÓDIGO DESCRIÇÃO");
    lines.push_back(LeftRight("QTD. UN. VL UNIT(R$)", "ST VL ITEM(R$)"));
    lines.push_back(Rule());
    Print(doc, lines);
    return {};
}

// The common end of the sell commands. The caller has filled in the fields and worked out gross;
// this method checks the item, books it, prints it and adds it to the coupon. The checks come
// before the first change, so a refused sale leaves the totals and the coupon as they were.
void FiscalPrinter::SellItem(Item item) {
    Document* doc = OpenOf(DocKind::Coupon);
    if (!doc) throw PrinterError::NotExecuted(kSt3CouponClosed);
    if (doc->phase != Phase::Items) throw PrinterError::NotExecuted(kSt3AlreadySubtotalled);
    if (IsTaxedKey(item.aliquot)) {
        size_t index = static_cast<size_t>(std::stoi(item.aliquot));
        // A slot with rate 0 counts as not programmed. With two slots, "03" is refused by the size
        // test before the table is read.
        if (index < 1 || index > state_.aliquots.size() || state_.aliquots[index - 1].rate == 0)
            throw PrinterError::AliquotMissing();
    } else {
        static constexpr const char* kUntaxed[] = {"II", "NN", "FF", "SI", "SN", "SF"};
        if (std::find(std::begin(kUntaxed), std::end(kUntaxed), item.aliquot) == std::end(kUntaxed))
            throw PrinterError::AliquotMissing();
    }
    // A small sale can come to nothing: 1 thousandth of a unit at 4000 gives 4000 millionths,
    // which is 0 cents with or without rounding.
    if (item.gross <= 0) throw PrinterError::NotExecuted(kSt3NullSale);
    // A discount equal to the gross value is allowed here.
    if (item.discount > item.gross) throw PrinterError::NotExecuted(kSt3DiscountAboveItem);
    // The unit and description set beforehand through command 62 win over those in the sell
    // command. They serve one item and are cleared only here, so after a sale refused above they
    // still wait for the next try.
    if (!nextUnit_.empty()) item.unit = nextUnit_;
    if (!nextDescription_.empty()) item.description = nextDescription_;
    nextUnit_.clear();
    nextDescription_.clear();
    // Numbers follow the list, and cancelled items stay in it, so an item's number minus 1 is its
    // index. The discount and cancel commands depend on that.
    item.number = static_cast<int>(doc->items.size()) + 1;
    AccountItem(item, +1);

    std::string label = item.aliquot;
    if (IsTaxedKey(item.aliquot)) {
        const Aliquot& a = state_.aliquots[static_cast<size_t>(std::stoi(item.aliquot) - 1)];
        label = (a.iss ? "S" : "T") + Percent(a.rate);
    }
    std::vector<std::string> lines;
    lines.push_back(Digits(item.number, 3) + " " + item.code + " " + item.description);
    lines.push_back(LeftRight(
        "    " + Quantity(item.quantity) + " " + item.unit + " x " + PriceText(item.unitPrice),
        label + "  " + Money(item.gross)));
    if (item.discount > 0)
        lines.push_back(LeftRight("    desconto item", "-" + Money(item.discount)));
    if (item.surcharge > 0)
        lines.push_back(LeftRight("    acréscimo item", "+" + Money(item.surcharge)));
    // Moving the item empties its strings, so the printed lines have to be built before this.
    doc->items.push_back(std::move(item));
    Print(*doc, lines);
}

// 9 and 56: code (13), description (29), aliquot (2), quantity (4 whole or 7 in thousandths),
// price (8, hundredths for 9, thousandths for 56), discount (4 as a percentage, 8 as money).
// The two optional widths give four lengths, all different.
std::string FiscalPrinter::SellPlainItem(Params& p, int64_t priceToThousandths) {
    size_t n = p.size();
    // The fixed fields take 13 + 29 + 2 + 8 = 52 bytes. Adding quantity and discount gives 4 + 4
    // for 60, 7 + 4 for 63, 4 + 8 for 64 and 7 + 8 for 67.
    if (n != 60 && n != 63 && n != 64 && n != 67) throw PrinterError::ParamCount();
    size_t qtyWidth = (n == 63 || n == 67) ? 7 : 4;
    size_t discWidth = n >= 64 ? 8 : 4;
    Item item;
    item.code = Trim(Cp850ToUtf8(p.Take(13)));
    item.description = Trim(Cp850ToUtf8(p.Take(29)));
    item.aliquot = std::string(p.Take(2));
    // A four-digit quantity counts whole units, so "0003" becomes 3000 thousandths; seven digits
    // are thousandths already.
    item.quantity = p.TakeNumber(qtyWidth) * (qtyWidth == 4 ? 1000 : 1);
    item.unitPrice = p.TakeNumber(8) * priceToThousandths;
    int64_t discount = p.TakeNumber(discWidth);
    item.gross = ItemTotal(item.quantity, item.unitPrice);
    // The percentage has two decimals, so "1000" on a gross value of 2000 cents gives 200. It
    // follows the same rounding flag as the item itself.
    item.discount = discWidth == 4 ? ItemTotal(item.gross, discount) : discount;
    SellItem(std::move(item));
    return {};
}

std::string FiscalPrinter::VendeItemPlain(Params& p) {
    // Hundredths become thousandths by the factor 10: "00001250" is 12500.
    return SellPlainItem(p, 10);
}

std::string FiscalPrinter::VendeItemThreeDec(Params& p) {
    return SellPlainItem(p, 1);
}

// 63: aliquot (2), price (9, thousandths), quantity (7, thousandths), discount (10, cents),
// surcharge (10, cents), two digits and twenty reserved, unit (2), code NUL description NUL.
std::string FiscalPrinter::VendeItemExtended(Params& p) {
    Item item;
    item.aliquot = std::string(p.Take(2));
    item.unitPrice = p.TakeNumber(9);
    item.quantity = p.TakeNumber(7);
    item.discount = p.TakeNumber(10);
    item.surcharge = p.TakeNumber(10);
    // These digits and the twenty bytes after them are read only to move on to the unit; their
    // values are not used.
    p.TakeNumber(2);
    p.Take(20);
    item.unit = Trim(Cp850ToUtf8(p.Take(2)));
    item.code = Trim(Cp850ToUtf8(p.TakeUntilNul()));
    item.description = Trim(Cp850ToUtf8(p.TakeUntilNul()));
    p.End();
    item.gross = ItemTotal(item.quantity, item.unitPrice);
    SellItem(std::move(item));
    return {};
}

// 62 "I": code (14), aliquot (2), unit (2), quantity (7), price (8, both thousandths), then the
// discount and the surcharge, each digits ended by NUL (4 digits a percentage, 8 money), and
// the description ended by NUL.
std::string FiscalPrinter::VendeItemMfd(Params& p) {
    if (!model_.mfd) throw PrinterError::NoSuchCommand();
    Item item;
    item.code = Trim(Cp850ToUtf8(p.Take(14)));
    item.aliquot = std::string(p.Take(2));
    item.unit = Trim(Cp850ToUtf8(p.Take(2)));
    item.quantity = p.TakeNumber(7);
    item.unitPrice = p.TakeNumber(8);
    // Must come before the loop, which takes percentages from the gross value.
    item.gross = ItemTotal(item.quantity, item.unitPrice);
    int64_t* targets[] = {&item.discount, &item.surcharge};
    // The discount comes first and the surcharge second. An empty field is refused, as its size is
    // neither 4 nor 8. On a gross value of 10000 cents, "0500" is 5.00% and gives 500, and
    // "00000500" is 500 cents as it stands.
    for (int64_t* target : targets) {
        std::string_view field = p.TakeUntilNul();
        if (!AllDigits(field) || (field.size() != 4 && field.size() != 8))
            throw PrinterError::ParamType();
        int64_t value = ParseDigits(field);
        *target = field.size() == 4 ? ItemTotal(item.gross, value) : value;
    }
    item.description = Trim(Cp850ToUtf8(p.TakeUntilNul()));
    p.End();
    SellItem(std::move(item));
    return {};
}

// 93: "A" or "D", item (3 digits, 0 for the last), value (4 digits a percentage, 8 money).
std::string FiscalPrinter::DescontoAcrescimoItem(Params& p) {
    char kind = p.Take(1)[0];
    if (kind != 'A' && kind != 'D') throw PrinterError::ParamType();
    int number = static_cast<int>(p.TakeNumber(3));
    // The kind and the item number are already taken, so the size is now that of the value alone.
    if (p.size() != 4 && p.size() != 8) throw PrinterError::ParamCount();
    // Must be noted before the value is taken, which changes p.size().
    bool percent = p.size() == 4;
    int64_t value = p.TakeNumber(p.size());
    Document* doc = OpenOf(DocKind::Coupon);
    if (!doc) throw PrinterError::NotExecuted(kSt3CouponClosed);
    if (doc->phase != Phase::Items) throw PrinterError::NotExecuted(kSt3AlreadySubtotalled);
    // On a coupon without items this stays 0 and is refused just below. If the last item is
    // cancelled, the command is refused too; it doesn't step back to an earlier one.
    if (number == 0) number = static_cast<int>(doc->items.size());
    if (number < 1 || number > static_cast<int>(doc->items.size()) ||
        doc->items[static_cast<size_t>(number - 1)].cancelled)
        throw PrinterError::NotExecuted(kSt3ItemMissing);
    Item& item = doc->items[static_cast<size_t>(number - 1)];
    // The percentage is taken from the gross value, whatever discount or surcharge the item
    // already has. It can round down to nothing: 1.00% of 40 cents is 0 and is refused.
    int64_t amount = percent ? ItemTotal(item.gross, value) : value;
    if (amount <= 0)
        throw PrinterError::NotExecuted(kind == 'A' ? kSt3NullSurcharge : kSt3NullDiscount);
    Bucket bucket = BucketOf(state_, item.aliquot);
    std::string line;
    if (kind == 'D') {
        // An item takes one discount and one surcharge at most, and one given with the sale
        // counts.
        if (item.discount > 0) throw PrinterError::NotExecuted(kSt3ItemDiscountDone);
        if (amount > item.Net()) throw PrinterError::NotExecuted(kSt3DiscountAboveItem);
        // The item and the day's totals must change together, because a later cancellation takes
        // back item.Net().
        item.discount = amount;
        *bucket.total -= amount;
        AddDiscount(state_.day, bucket.iss, amount);
        line = LeftRight("desconto item " + Digits(number, 3), "-" + Money(amount));
    } else {
        if (item.surcharge > 0) throw PrinterError::NotExecuted(kSt3ItemSurchargeDone);
        item.surcharge = amount;
        *bucket.total += amount;
        AddSurcharge(state_.day, bucket.iss, amount);
        // As in AccountItem, a surcharge raises the grand total and a discount leaves it alone.
        state_.grandTotal += amount;
        line = LeftRight("acréscimo item " + Digits(number, 3), "+" + Money(amount));
    }
    Print(*doc, {line});
    return {};
}

// 31: item number (4 digits).
std::string FiscalPrinter::CancelaItemVendido(Params& p) {
    // Here 0 is no shorthand for the last item; it is refused like any number out of range.
    int number = static_cast<int>(p.TakeNumber(4));
    p.End();
    Document* doc = OpenOf(DocKind::Coupon);
    if (!doc) throw PrinterError::NotExecuted(kSt3CouponClosed);
    if (doc->phase != Phase::Items) throw PrinterError::NotExecuted(kSt3AlreadySubtotalled);
    if (number < 1 || number > static_cast<int>(doc->items.size()) ||
        doc->items[static_cast<size_t>(number - 1)].cancelled)
        throw PrinterError::NotExecuted(kSt3ItemMissing);
    Item& item = doc->items[static_cast<size_t>(number - 1)];
    // The item is only marked and stays in the list, so the numbers of the others don't shift. The
    // mark keeps AdjustmentShares and ReverseCoupon from counting it again.
    AccountItem(item, -1);
    item.cancelled = true;
    Print(*doc, {LeftRight("cancelamento item " + Digits(number, 3), "-" + Money(item.Net()))});
    return {};
}

// 32: "a" (surcharge) or "d" (discount), value in cents (14 digits).
std::string FiscalPrinter::SubtotalizaCupom(Params& p) {
    char kind = p.Take(1)[0];
    if (kind != 'a' && kind != 'd' && kind != 'A' && kind != 'D') throw PrinterError::ParamType();
    int64_t value = p.TakeNumber(14);
    p.End();
    Document* doc = OpenOf(DocKind::Coupon);
    if (!doc) throw PrinterError::NotExecuted(kSt3CouponClosed);
    if (doc->phase != Phase::Items) throw PrinterError::NotExecuted(kSt3AlreadySubtotalled);
    // Read before the adjustment is set, so it is the value that the discount is measured against
    // and that prints as SUBTOTAL.
    int64_t subtotal = doc->Total();
    if (subtotal <= 0) throw PrinterError::NotExecuted(kSt3CouponWithoutItem);
    bool discount = kind == 'd' || kind == 'D';
    // Unlike an item discount, this one may not equal the whole value, so something is left to
    // pay. A surcharge has no upper limit here.
    if (discount && value >= subtotal) throw PrinterError::NotExecuted(kSt3AdjustmentAboveTotal);
    // The sign carries the kind from here on: a discount of 100 is kept as -100. It must be set
    // before AdjustmentShares, which reads it from the document. A value of 0 adds nothing and
    // just moves the coupon to the payment phase.
    doc->adjustment = discount ? -value : value;
    doc->adjusted = true;
    doc->phase = Phase::Totalized;
    for (const auto& [key, share] : AdjustmentShares(*doc)) {
        Bucket bucket = BucketOf(state_, key);
        *bucket.total += share;
        // The discount sum is kept positive, so the negative share is turned round.
        if (share < 0)
            AddDiscount(state_.day, bucket.iss, -share);
        else
            AddSurcharge(state_.day, bucket.iss, share);
        if (share > 0) state_.grandTotal += share;
    }
    std::vector<std::string> lines{Rule(), LeftRight("SUBTOTAL R$", Money(subtotal))};
    if (value > 0)
        lines.push_back(LeftRight(discount ? "DESCONTO R$" : "ACRÉSCIMO R$",
                                  (discount ? "-" : "+") + Money(value)));
    lines.push_back(LeftRight("TOTAL R$", Money(doc->Total())));
    Print(*doc, lines);
    return {};
}

// 72: payment form (2 digits), value in cents (14), observation (up to 80).
std::string FiscalPrinter::EfetuaPagamento(Params& p) {
    int form = static_cast<int>(p.TakeNumber(2));
    int64_t value = p.TakeNumber(14);
    if (p.size() > 80) throw PrinterError::ParamCount();
    std::string note = Trim(Cp850ToUtf8(p.TakeRest()));
    Document* doc = OpenOf(DocKind::Coupon);
    // A non-fiscal document takes payments and is closed by the same commands, so it is tried when
    // no coupon is open.
    if (!doc) doc = OpenOf(DocKind::NonFiscal);
    if (!doc) throw PrinterError::NotExecuted(kSt3CouponClosed);
    if (doc->phase == Phase::Items) throw PrinterError::NotExecuted(kSt3NotTotalized);
    if (doc->phase == Phase::Paid) throw PrinterError::NotExecuted(kSt3PaymentsClosed);
    if (form < 1 || form > static_cast<int>(state_.paymentForms.size()))
        throw PrinterError::NotExecuted(kSt3PaymentMissing);
    if (value <= 0) throw PrinterError::NotExecuted(kSt3NullPayment);
    doc->payments.push_back({form, value, note});
    // The form is credited with the full amount handed over; the change is summed apart in troco.
    state_.paymentForms[static_cast<size_t>(form - 1)].total += value;
    std::vector<std::string> lines{
        LeftRight(state_.paymentForms[static_cast<size_t>(form - 1)].description, Money(value))};
    if (!note.empty()) lines.push_back("  " + note);
    // With 1730 to pay, a first payment of 1000 leaves the phase at Totalized. A second one of
    // 1000 makes 2000, moves it to Paid and books 270 as change. Paid refuses further payments, so
    // the change is booked only once.
    if (doc->Paid() >= doc->Total()) {
        doc->phase = Phase::Paid;
        state_.day.troco += doc->Paid() - doc->Total();
    }
    Print(*doc, lines);
    return {};
}

void FiscalPrinter::ClosePayments(Document& doc, const std::string& closingText) {
    if (doc.phase == Phase::Items) throw PrinterError::NotExecuted(kSt3NotTotalized);
    // Still Totalized means that the payments don't cover the total: either none was made or they
    // fall short.
    if (doc.phase == Phase::Totalized)
        throw PrinterError::NotExecuted(doc.payments.empty() ? kSt3PaymentNotGiven
                                                             : kSt3PaymentDiffers);
    std::vector<std::string> lines;
    int64_t change = doc.Paid() - doc.Total();
    if (change > 0) lines.push_back(LeftRight("TROCO R$", Money(change)));
    if (!closingText.empty()) {
        lines.push_back(Rule());
        for (const auto& line : WrapText(closingText)) lines.push_back(line);
    }
    lines.push_back(Rule());
    lines.push_back(LeftRight(std::string("BEMATECH ") + model_.name, "ECF-IF"));
    lines.push_back(LeftRight("ECF:" + Digits(state_.ecf, 3) + " LJ:" + Digits(state_.shop, 4),
                              "FAB:" + state_.serial));
    lines.push_back(Rule('='));
    lines.push_back("");
    doc.phase = Phase::Closed;
    // The document stays in the list; only the mark that it is open goes away.
    state_.openDocument = -1;
    Print(doc, lines);
}

// 34: the closing text (lines ended by LF, up to 492 characters).
std::string FiscalPrinter::FechaCupom(Params& p) {
    // The limit counts the bytes received. It is tested before the conversion, which turns an
    // accented letter into two bytes or more.
    if (p.size() > 492) throw PrinterError::ParamCount();
    std::string text = Cp850ToUtf8(p.TakeRest());
    Document* doc = OpenOf(DocKind::Coupon);
    if (!doc) doc = OpenOf(DocKind::NonFiscal);
    if (!doc) throw PrinterError::NotExecuted(kSt3CouponClosed);
    ClosePayments(*doc, text);
    return {};
}

// 14: cancels the open coupon, or the last document when it is a coupon.
std::string FiscalPrinter::CancelaCupom(Params& p) {
    p.End();
    if (Document* doc = OpenOf(DocKind::NonFiscal)) {
        CancelNonFiscal(*doc);
        return {};
    }
    if (Document* doc = OpenOf(DocKind::Coupon)) {
        if (!CancelAllowed()) throw PrinterError::NotExecuted(kSt3OpenWithoutItem);
        // Must run before the phase becomes Closed: it reads the phase to tell whether change was
        // booked, and a coupon still taking items or payments has none.
        ReverseCoupon(*doc);
        doc->phase = Phase::Closed;
        state_.openDocument = -1;
        ++state_.counters.cfc;
        Print(*doc, {Rule(), Centered("*** CUPOM FISCAL CANCELADO ***"),
                     LeftRight("COO:" + Digits(doc->coo, 6), "R$ " + Money(doc->Total())),
                     Rule('='), ""});
        return {};
    }
    // Neither a coupon nor a non-fiscal document is open here, so this refuses while a document of
    // another kind is.
    CheckNoOpenDocument();
    if (state_.documents.empty()) throw PrinterError::CancelRefused(kSt3CancelNotRightAfter);
    Document& last = state_.documents.back();
    // Any document after the coupon, a Z reduction included, rules out the cancellation. The
    // totals reversed below are therefore still those of the coupon's own day.
    if (last.kind != DocKind::Coupon) throw PrinterError::CancelRefused(kSt3CancelNotRightAfter);
    // Catches a coupon cancelled while it was open, as it stays last in the list. After a closed
    // coupon is cancelled the last document is the cancellation itself, and the kind test refuses.
    if (last.cancelled) throw PrinterError::CancelRefused(kSt3AlreadyCancelled);
    CheckDayOpen();
    size_t cancelledIndex = state_.documents.size() - 1;
    ReverseCoupon(state_.documents[cancelledIndex]);
    ++state_.counters.cfc;
    // A copy, because StartDocument adds to the document list and may move its elements, which
    // would leave a reference to the coupon dangling.
    const Document cancelled = state_.documents[cancelledIndex];
    Document& doc = StartDocument(DocKind::Cancel, true);
    std::vector<std::string> lines = HeaderLines(doc, "CANCELAMENTO");
    lines.push_back(LeftRight("COO do cupom cancelado:", Digits(cancelled.coo, 6)));
    lines.push_back(LeftRight("CCF do cupom cancelado:", Digits(cancelled.ccf, 6)));
    lines.push_back(LeftRight("Valor da operação cancelada R$", Money(cancelled.Total())));
    lines.push_back(Rule('='));
    lines.push_back("");
    Print(doc, lines);
    return {};
}

}  // namespace zorv::emulator
