// The serving loop: reads frames from the transport, acknowledges them, has the fiscal printer
// carry them out and sends the replies — after the print time for printing commands — with
// the faults it was told to show. Runs on whatever thread calls Run.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include "ecf-emulator/faults.h"
#include "ecf-emulator/fiscal_printer.h"
#include "ecf-emulator/frame.h"
#include "ecf-emulator/transport.h"

namespace zorv::emulator {

// The byte sent instead of the acknowledge by the "garbage" fault.
constexpr char kGarbageByte = static_cast<char>(0xA5);

class EmulatorServer {
  public:
    using Log = std::function<void(const std::string&)>;

    // `errors` gets refused control lines and internal failures; `trace` (may be empty) every
    // frame received and reply sent.
    EmulatorServer(FiscalPrinter& printer, Transport& transport, Faults& faults, int printMs,
                   std::string controlPath, Log errors, Log trace = {});

    // Serves until `stop` becomes true, looking at it at least every 50 ms.
    void Run(const std::atomic<bool>& stop);
    // One round: waits up to `timeoutMs` for bytes, handles the frames, sends due replies.
    void Step(int timeoutMs);

  private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::string bytes;
    };

    FiscalPrinter& printer_;
    Transport& transport_;
    Faults& faults_;
    std::chrono::milliseconds printTime_;
    ControlFile control_;
    Log errors_, trace_;
    FrameParser parser_;
    std::deque<Pending> pending_;
    std::chrono::steady_clock::time_point busyUntil_{};
    std::chrono::steady_clock::time_point lastByte_{};

    void PollControl();
    void Handle(const ReceivedFrame& frame);
    std::string Reply(const ReceivedFrame& frame, bool& printing);
    void SendDue();
};

}  // namespace zorv::emulator
