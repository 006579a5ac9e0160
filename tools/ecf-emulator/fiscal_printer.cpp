/*
 * Runs fiscal commands against a memory held in state_ and writes that memory back to its file.
 * Execute is the way in: it looks the command up, hands the parameters to the handler, and for a
 * command marked as changing either saves the result or puts the old memory back. The other
 * methods are checks and building blocks on the same state: document numbering, the open document,
 * and whether the fiscal day allows work. A document is appended to state_.documents and referred
 * to by index.
 */
#include "ecf-emulator/fiscal_printer.h"

#include "ecf-emulator/command_table.h"
#include "ecf-emulator/fiscal_state_json.h"

namespace zorv::emulator {

// The model, clock and paper are kept as references, so they must outlive the printer; the state
// and path become its own.
FiscalPrinter::FiscalPrinter(const PrinterModel& model, FiscalState state, const Clock& clock,
                             PaperPrinter& paper, std::string statePath)
    : model_(model),
      state_(std::move(state)),
      clock_(clock),
      paper_(paper),
      statePath_(std::move(statePath)) {}

std::string FiscalPrinter::Execute(std::string_view cmd) {
    if (cmd.empty()) throw PrinterError::ParamCount();
    const CommandInfo* info = FindCommand(static_cast<uint8_t>(cmd[0]));
    if (!info || (info->extendedOnly && !model_.extended)) throw PrinterError::NoSuchCommand();
    Params params(cmd.substr(1));
    // Nothing is copied or saved on this path, so a handler whose entry lacks the changes flag
    // must leave state_ alone.
    if (!info->changes) return (this->*info->handler)(params);
    // A refused command leaves the memory as it was: keep a copy until the command succeeded.
    FiscalState before = state_;
    try {
        std::string payload = (this->*info->handler)(params);
        // Saving inside the try means an exception from the write also undoes the command, and no
        // payload is returned.
        Save();
        return payload;
    } catch (...) {
        // Only state_ is restored; lines already sent to paper_ stay printed.
        state_ = std::move(before);
        throw;
    }
}

uint8_t FiscalPrinter::StatusSt1() const {
    const Document* open = OpenDocument();
    return open && open->kind == DocKind::Coupon ? kSt1CouponOpen : 0;
}

void FiscalPrinter::Save() const {
    if (!statePath_.empty()) SaveStateAtomically(statePath_, state_);
}

// A reduction that closed today's movement (or a day without movement) closes the printer
// until midnight; a late reduction of an earlier day's movement does not.
bool FiscalPrinter::BlockedByZ() const {
    // back() needs at least one reduction, so the empty list is ruled out first.
    if (state_.lastZ.value == 0 || state_.reductions.empty()) return false;
    TDateTime today = DateOf(clock_.Now());
    // With today the 10th, a reduction made today for movement of the 10th blocks; one made today
    // for movement of the 9th does not.
    return DateOf(state_.lastZ) == today && DateOf(state_.reductions.back().movementDate) == today;
}

bool FiscalPrinter::AwaitingZ() const {
    // Movement of the 9th is pending as soon as the clock reads the 10th; a zero date means there
    // is nothing to reduce.
    return state_.movementDate.value != 0 && DateOf(state_.movementDate) < DateOf(clock_.Now());
}

bool FiscalPrinter::CancelAllowed() const {
    if (const Document* open = OpenDocument()) {
        if (open->kind != DocKind::Coupon) return false;
        // The plain-protocol printer cannot cancel a coupon that has no item yet.
        return model_.extended || !open->items.empty();
    }
    if (state_.documents.empty()) return false;
    // Only the newest document counts, so a report stored after a coupon ends the coupon's chance
    // of being cancelled.
    const Document& last = state_.documents.back();
    return last.kind == DocKind::Coupon && !last.cancelled;
}

bool FiscalPrinter::DrawerOpen() const {
    // Uses the steady clock, not clock_, so shifting the fiscal time does not move the drawer.
    return std::chrono::steady_clock::now() < drawerClosesAt_;
}

const Document* FiscalPrinter::OpenDocument() const {
    // The pointer goes stale when documents grows; the stored index does not.
    return state_.openDocument < 0 ? nullptr : &state_.documents[state_.openDocument];
}

Document& FiscalPrinter::Open() {
    if (state_.openDocument < 0) throw PrinterError::NotExecuted(kSt3CouponClosed);
    return state_.documents[state_.openDocument];
}

Document* FiscalPrinter::OpenOf(DocKind kind) {
    if (state_.openDocument < 0) return nullptr;
    Document& doc = state_.documents[state_.openDocument];
    return doc.kind == kind ? &doc : nullptr;
}

void FiscalPrinter::CheckNoOpenDocument() const {
    const Document* open = OpenDocument();
    if (!open) return;
    if (open->kind == DocKind::Coupon) throw PrinterError::CouponOpen();
    if (open->kind == DocKind::NonFiscal) throw PrinterError::NotExecuted(kSt3NonFiscalOpen);
    throw PrinterError::NotExecuted(kSt3NotDone);
}

void FiscalPrinter::CheckDayOpen() const {
    if (BlockedByZ()) throw PrinterError::NotExecuted(kSt3BlockedByZ);
    if (AwaitingZ()) throw PrinterError::NotExecuted(kSt3AwaitingZ);
}

Document& FiscalPrinter::StartDocument(DocKind kind, bool movement) {
    Document doc;
    doc.kind = kind;
    doc.coo = ++state_.counters.coo;
    doc.when = clock_.Now();
    // The first movement fixes the day's date and later ones keep it, even past midnight;
    // AwaitingZ depends on that.
    if (movement && state_.movementDate.value == 0) state_.movementDate = DateOf(doc.when);
    state_.documents.push_back(std::move(doc));
    return state_.documents.back();
}

void FiscalPrinter::Print(Document& doc, const std::vector<std::string>& lines) {
    doc.lines.insert(doc.lines.end(), lines.begin(), lines.end());
    paper_.Print(lines);
}

int FiscalPrinter::FindPaymentForm(const std::string& description) const {
    std::string wanted = Trim(description);
    // The first exact match wins, and index 0 is returned as form 1, leaving 0 for "not found".
    for (size_t i = 0; i < state_.paymentForms.size(); ++i)
        if (state_.paymentForms[i].description == wanted) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<std::string> FiscalPrinter::HeaderLines(const Document& doc,
                                                    const std::string& title) const {
    std::vector<std::string> lines;
    for (const auto& line : state_.cliche) lines.push_back(Centered(line));
    lines.push_back("CNPJ: " + state_.cnpj);
    lines.push_back("IE: " + state_.ie + "  IM: " + state_.im);
    lines.push_back(Rule());
    std::string counters = doc.kind == DocKind::Coupon
                               ? "CCF:" + Digits(doc.ccf, 6) + " COO:" + Digits(doc.coo, 6)
                               : "COO:" + Digits(doc.coo, 6);
    lines.push_back(LeftRight(FormatDateTime("dd/mm/yyyy hh:nn:ss", doc.when), counters));
    lines.push_back(Centered(title));
    return lines;
}

}  // namespace zorv::emulator
