/*
 * Turns the host's byte stream into frames and builds the bytes of frames and replies. Feed
 * appends to buffer_ and Scan moves what is complete into ready_, from which Next hands frames out
 * in arrival order. A frame cut short at the end of the input waits in buffer_ for more bytes. The
 * parser and BuildFrame share Checksum, so both sum the same thing: the body, without STX, length
 * or checksum.
 */
#include "ecf-emulator/frame.h"

namespace zorv::emulator {
namespace {

// Longest body the printer takes: the longest command (a closing text of 492 characters plus
// its command byte) with room to spare; anything longer is a corrupted length.
constexpr size_t kMaxFrameLength = 2048;

std::string StatusBytes(Status status, bool extended) {
    std::string out;
    out.push_back(static_cast<char>(status.st1));
    out.push_back(static_cast<char>(status.st2));
    if (extended) {
        // ST3 has 16 bits and goes out low byte first: 169 becomes A9 00.
        out.push_back(static_cast<char>(status.st3 & 0xFF));
        out.push_back(static_cast<char>(status.st3 >> 8));
    }
    return out;
}

}  // namespace

void FrameParser::Feed(std::string_view bytes) {
    buffer_.append(bytes);
    Scan();
}

std::optional<ReceivedFrame> FrameParser::Next() {
    if (ready_.empty()) return std::nullopt;
    ReceivedFrame frame = std::move(ready_.front());
    ready_.pop_front();
    return frame;
}

void FrameParser::Scan() {
    for (;;) {
        size_t stx = buffer_.find(kStx);
        if (stx == std::string::npos) {
            buffer_.clear();
            return;
        }
        buffer_.erase(0, stx);
        if (buffer_.size() < 3) return;
        size_t nb = static_cast<uint8_t>(buffer_[1]) | (static_cast<uint8_t>(buffer_[2]) << 8);
        // NB counts the body and the checksum, so 3 is the least: one lead byte and two checksum
        // bytes. The lower bound also keeps body[0] below valid.
        if (nb < 3 || nb > kMaxFrameLength) {
            // No frame can have this length: refuse it and look for the next STX.
            ready_.push_back(ReceivedFrame{});
            // Only the STX goes, because a real frame may start inside the bytes that followed it.
            buffer_.erase(0, 1);
            continue;
        }
        if (buffer_.size() < 3 + nb) return;
        std::string body = buffer_.substr(3, nb - 2);
        std::string cs = buffer_.substr(3 + nb - 2, 2);
        buffer_.erase(0, 3 + nb);
        ReceivedFrame frame;
        frame.checksumOk = cs == Checksum(body);
        frame.lead = static_cast<uint8_t>(body[0]);
        frame.cmd = body.substr(1);
        ready_.push_back(std::move(frame));
    }
}

std::string Checksum(std::string_view body) {
    unsigned sum = 0;
    for (char c : body) sum += static_cast<uint8_t>(c);
    std::string out;
    out.push_back(static_cast<char>(sum & 0xFF));
    out.push_back(static_cast<char>((sum >> 8) & 0xFF));
    return out;
}

std::string BuildFrame(std::string_view cmd, bool extended) {
    std::string body(1, static_cast<char>(extended ? kLeadExtended : kLeadPlain));
    body.append(cmd);
    // A one-byte command gives a body of 2 and NB 4, so the frame takes 7 bytes.
    size_t nb = body.size() + 2;
    std::string frame(1, kStx);
    frame.push_back(static_cast<char>(nb & 0xFF));
    frame.push_back(static_cast<char>((nb >> 8) & 0xFF));
    frame += body;
    frame += Checksum(body);
    return frame;
}

std::string BuildFixedReply(std::string_view payload, Status status, bool extended) {
    return std::string(payload) + StatusBytes(status, extended);
}

std::string BuildVariableReply(std::string_view payload, Status status, bool extended) {
    return StatusBytes(status, extended) + std::string(payload) + std::string(1, kEtx);
}

}  // namespace zorv::emulator
