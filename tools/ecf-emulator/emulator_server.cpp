/*
 * Plays the printer's side of the line in rounds: Step reads bytes, feeds the parser, handles each
 * complete frame and then sends the replies that have fallen due. Handle picks the fault, then
 * acknowledges and executes the command at once but queues its reply in pending_ with a due time,
 * so a long print does not stop the reading. busyUntil_ carries the print time over to the frames
 * that follow.
 */
#include "ecf-emulator/emulator_server.h"

#include <algorithm>
#include <cstdio>

#include "ecf-emulator/command_table.h"
#include "ecf-emulator/printer_error.h"

namespace zorv::emulator {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStopCheckMs = 50;
// A frame left unfinished this long is dropped, like the printer's own inter-byte time-out.
constexpr auto kPartialFrameTimeout = std::chrono::milliseconds(500);

std::string Hex(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace

EmulatorServer::EmulatorServer(FiscalPrinter& printer, Transport& transport, Faults& faults,
                               int printMs, std::string controlPath, Log errors, Log trace)
    : printer_(printer),
      transport_(transport),
      faults_(faults),
      printTime_(printMs),
      control_(std::move(controlPath)),
      errors_(std::move(errors)),
      trace_(std::move(trace)) {}

void EmulatorServer::Run(const std::atomic<bool>& stop) {
    while (!stop.load()) Step(kStopCheckMs);
}

void EmulatorServer::PollControl() {
    std::string errors = control_.Poll(faults_);
    if (!errors.empty() && errors_) errors_(errors);
}

void EmulatorServer::Step(int timeoutMs) {
    if (!pending_.empty()) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(pending_.front().due -
                                                                          Clock::now());
        // Waits no longer than the first queued reply allows: with 30 ms left and a limit of 50
        // the read gets 30, and an overdue reply makes it 0. timeoutMs must not be negative, or
        // the clamp's bounds would cross.
        timeoutMs = std::clamp(static_cast<int>(wait.count()), 0, timeoutMs);
    }
    std::string bytes = transport_.Read(timeoutMs);
    auto now = Clock::now();
    if (!bytes.empty()) {
        // Checked only when new bytes come: if half a frame is followed 600 ms later by the rest,
        // the first half is dropped and the rest is parsed as a fresh start.
        if (parser_.Partial() && now - lastByte_ > kPartialFrameTimeout) parser_.Reset();
        lastByte_ = now;
        parser_.Feed(bytes);
        while (auto frame = parser_.Next()) {
            PollControl();
            Handle(*frame);
        }
    } else {
        PollControl();
    }
    SendDue();
}

void EmulatorServer::Handle(const ReceivedFrame& frame) {
    if (trace_) trace_("RX " + Hex(frame.cmd));
    // Taken before the checksum test, so a damaged frame counts and uses up a fault too.
    const FrameAction action = faults_.TakeFrameFault();
    const FrameFault fault = action.fault;
    switch (fault) {
        case FrameFault::Ignore:
        case FrameFault::DieBefore:
            if (trace_) trace_("   (ignorado)");
            return;
        case FrameFault::Nak:
            transport_.Write(std::string(1, kNak));
            return;
        case FrameFault::Garbage:
            transport_.Write(std::string(1, kGarbageByte));
            return;
        case FrameFault::Cut:
        case FrameFault::Late:
        case FrameFault::PaperOut:
        case FrameFault::DieAfter:
        case FrameFault::None:
            break;
    }
    bool extended = frame.lead == kLeadExtended && printer_.model().extended;
    if (!frame.checksumOk || frame.cmd.empty() || (frame.lead != kLeadPlain && !extended)) {
        transport_.Write(std::string(1, kNak));
        return;
    }
    transport_.Write(std::string(1, kAck));
    bool printing = false;
    std::string reply = Reply(frame, printing);
    // The command has been acknowledged and carried out, but its reply is not queued. Replies
    // queued earlier still go out.
    if (fault == FrameFault::DieAfter) {
        if (trace_) trace_("   (executado; a impressora parou de responder)");
        return;
    }
    if (fault == FrameFault::Cut) reply.resize(reply.size() / 2);
    // Replies leave in order; a printing command keeps the printer busy, so whatever comes
    // after it (the host's status polls included) is answered once the print is done.
    auto due = std::max(Clock::now(), busyUntil_) + std::chrono::milliseconds(faults_.slowMs()) +
               std::chrono::milliseconds(fault == FrameFault::Late ? action.lateMs : 0);
    // With no added delay and 200 ms of printing, a print command at 0 is due at 200; a status
    // request at 50 is also due at 200, and a second print at 50 would be due at 400.
    if (printing) {
        due += printTime_;
        busyUntil_ = due;
    }
    pending_.push_back({due, std::move(reply)});
}

// Needs a non-empty command, which Handle has checked. `printing` comes back false when the
// command fails, so a refused one costs no print time.
std::string EmulatorServer::Reply(const ReceivedFrame& frame, bool& printing) {
    bool extended = frame.lead == kLeadExtended && printer_.model().extended;
    ReplyShape shape = ShapeOf(frame.cmd, printer_.model());
    printing = shape.printing;
    Status status;
    std::string payload;
    bool statusOnly = false;
    // Without paper the printer refuses whatever would print or enter a document, items
    // included, not only the commands whose reply waits for the print.
    const CommandInfo* info = FindCommand(static_cast<uint8_t>(frame.cmd[0]));
    bool needsPaper = shape.printing || (info && info->changes);
    if (faults_.paperOut() && needsPaper) {
        status = {kSt1PaperOut, 0, kSt3PaperOut};
        printing = false;
    } else {
        try {
            payload = printer_.Execute(frame.cmd);
        } catch (const PrinterError& e) {
            status = e.status();
            statusOnly = e.statusOnly();
            payload.clear();
            printing = false;
        } catch (const std::exception& e) {
            if (errors_) errors_(std::string("Erro: ") + e.what());
            status = {kSt1PrinterError, kSt2NotExecuted, 2};
            payload.clear();
            printing = false;
        }
    }
    if (static_cast<uint8_t>(frame.cmd[0]) == 19) status.st1 |= printer_.StatusSt1();
    // The paper bits are added even when the command succeeded, and are OR-ed in so that an
    // error's own bits survive.
    if (faults_.paperLow()) status.st1 |= kSt1PaperLow;
    if (faults_.paperOut()) status.st1 |= kSt1PaperOut;
    if (shape.bytes == kReplyVariable) return BuildVariableReply(payload, status, extended);
    // A failed command still answers at full length, filled with zero bytes, unless the error
    // asked for the status alone.
    if (!statusOnly) payload.resize(static_cast<size_t>(shape.bytes), '\0');
    return BuildFixedReply(payload, status, extended);
}

void EmulatorServer::SendDue() {
    auto now = Clock::now();
    // Only the head is tested, so a late reply holds back those behind it even when they are
    // already due.
    while (!pending_.empty() && pending_.front().due <= now) {
        if (trace_) trace_("TX " + Hex(pending_.front().bytes));
        transport_.Write(pending_.front().bytes);
        pending_.pop_front();
    }
}

}  // namespace zorv::emulator
