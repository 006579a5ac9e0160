// Frames as the printer sees them: an incremental parser of what the host sends
// (STX, NB, ESC or FS, command, checksum) and the builders of the acknowledge and the replies.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::emulator {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr uint8_t kLeadPlain = 0x1B;     // ESC: plain protocol, replies with ST1 ST2
constexpr uint8_t kLeadExtended = 0x1C;  // FS: extended protocol, replies add ST3

struct ReceivedFrame {
    bool checksumOk = false;
    uint8_t lead = 0;  // the first body byte (0x1B, 0x1C or anything the host sent)
    std::string cmd;   // the command byte and its parameters
};

// Cuts frames out of the byte stream. Bytes outside a frame are skipped; a frame whose
// length cannot be right, or whose checksum differs, comes out with checksumOk false.
class FrameParser {
  public:
    void Feed(std::string_view bytes);
    std::optional<ReceivedFrame> Next();
    // Drops a frame left half-received (the host went quiet in the middle of it).
    void Reset() { buffer_.clear(); }
    bool Partial() const { return !buffer_.empty(); }

  private:
    std::string buffer_;
    std::deque<ReceivedFrame> ready_;
    void Scan();
};

// Checksum of a body: the arithmetic sum, low byte first, then the sum / 256.
std::string Checksum(std::string_view body);
// The whole frame the host would send for `cmd` (used by tests and tools).
std::string BuildFrame(std::string_view cmd, bool extended);

struct Status {
    uint8_t st1 = 0;
    uint8_t st2 = 0;
    uint16_t st3 = 0;
};

// A reply of fixed length: payload, ST1, ST2 and, in the extended protocol, ST3 low byte first.
std::string BuildFixedReply(std::string_view payload, Status status, bool extended);
// A reply of variable length: the status bytes first, then the payload, then ETX.
std::string BuildVariableReply(std::string_view payload, Status status, bool extended);

}  // namespace zorv::emulator
