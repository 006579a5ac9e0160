/*
 * Plays the host by hand: a command goes out as a built frame, then the acknowledge and the reply
 * are read against deadlines, so a silent printer ends in a short or empty result and not in a
 * hang. The harness owns both the emulator thread and the link to its device. Start() makes the
 * thread first because the link needs its path, and Stop() drops them in the reverse order. Clock
 * and options belong to the harness itself, so Restart() serves again with the same files and the
 * time last set.
 */
#include "emulator_harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "ecf-emulator/frame.h"

namespace zorv::emulator::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Clamped at 0 because poll() takes a negative timeout as no limit and would wait forever.
int Remaining(SteadyClock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

// O_NOCTTY keeps the device from becoming the controlling terminal of the test process.
HostLink::HostLink(const std::string& devicePath) {
    fd_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open " + devicePath);
    // Raw mode is needed because commands and replies are binary: a terminal in its usual mode
    // echoes input, translates line ends and acts on control bytes such as 0x13 (XOFF) and 0x03
    // (interrupt).
    termios tio{};
    ::tcgetattr(fd_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd_, TCSANOW, &tio);
}

// `host` must be a numeric IPv4 address, since inet_pton() resolves no names.
HostLink::HostLink(const std::string& host, int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("cannot connect");
}

HostLink::~HostLink() {
    ::close(fd_);
}

// write() may take just a part of the bytes, so the loop goes on from `done` until the rest is
// out.
void HostLink::Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) throw std::runtime_error("write failed");
        done += static_cast<size_t>(n);
    }
}

// One deadline covers all the polls, so bytes that trickle in do not extend the wait. On a
// timeout, an error or a closed line the caller gets what came so far.
std::string HostLink::Read(size_t count, int timeoutMs) {
    std::string out;
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count) {
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, Remaining(deadline)) <= 0) break;
        char buffer[4096];
        // Never reads beyond `count`: Command() takes the acknowledge alone first and needs the
        // rest still waiting in the line.
        ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - out.size()));
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// Each Read() waits its whole window unless 4096 bytes come, so a short reply with `quietMs` 200
// costs about 400 ms: one window that gets it and one that stays empty.
std::string HostLink::Drain(int quietMs) {
    std::string out;
    for (;;) {
        std::string more = Read(4096, quietMs);
        if (more.empty()) return out;
        out += more;
    }
}

// Silence leaves `ack` at -1, and a byte other than ACK returns at once with nothing more read. A
// fixed reply is payload then status; a variable one is status, text and ETX. The status takes 2
// bytes, or 4 in the extended protocol.
HostReply HostLink::Command(const std::string& cmd, bool extended, int replyBytes, int timeoutMs) {
    HostReply reply;
    Write(BuildFrame(cmd, extended));
    std::string ack = Read(1, timeoutMs);
    if (ack.empty()) return reply;
    reply.ack = static_cast<uint8_t>(ack[0]);
    if (reply.ack != 6) return reply;
    size_t statusBytes = extended ? 4 : 2;
    if (replyBytes >= 0) {
        reply.raw = Read(static_cast<size_t>(replyBytes) + statusBytes, timeoutMs);
        reply.payload = reply.raw.substr(0, std::min(reply.raw.size(), size_t(replyBytes)));
        // Status bytes that did not arrive are filled with zeros, so a zero status alone does not
        // prove a whole reply; `raw` shows what came.
        std::string status =
            reply.raw.size() > size_t(replyBytes) ? reply.raw.substr(replyBytes) : "";
        status.resize(statusBytes, '\0');
        reply.st1 = static_cast<uint8_t>(status[0]);
        reply.st2 = static_cast<uint8_t>(status[1]);
        // ST3 comes low byte first: 02 01 is 0x0102.
        if (extended)
            reply.st3 = static_cast<uint8_t>(status[2]) | (static_cast<uint8_t>(status[3]) << 8);
        return reply;
    }
    reply.raw = Read(statusBytes, timeoutMs);
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    // Read byte by byte to stop right at ETX; without one, the loop ends at the deadline.
    while (reply.raw.size() >= statusBytes && reply.raw.back() != kEtx && Remaining(deadline) > 0)
        reply.raw += Read(1, Remaining(deadline));
    std::string status = reply.raw.substr(0, std::min(reply.raw.size(), statusBytes));
    status.resize(statusBytes, '\0');
    reply.st1 = static_cast<uint8_t>(status[0]);
    reply.st2 = static_cast<uint8_t>(status[1]);
    if (extended)
        reply.st3 = static_cast<uint8_t>(status[2]) | (static_cast<uint8_t>(status[3]) << 8);
    // Leaves out the status and the closing ETX: 4 status bytes, "text" and ETX are 9 bytes, and 9
    // - 4 - 1 = 4 are kept.
    if (reply.raw.size() > statusBytes)
        reply.payload = reply.raw.substr(statusBytes, reply.raw.size() - statusBytes - 1);
    return reply;
}

TDateTime At(int year, int month, int day, int hour, int minute) {
    return EncodeDateTime({year, month, day, hour, minute, 0, 0});
}

// The options have to be filled before Start(), which hands them to the emulator.
EmulatorHarness::EmulatorHarness(const std::string& model, TDateTime now) : clock(now) {
    options.model = model;
    options.state = dir_.File("state.json");
    options.paper = dir_.File("paper.txt");
    options.control = dir_.File("control");
    options.printMs = 20;
    Start();
}

EmulatorHarness::EmulatorHarness(EmulatorOptions opts, TDateTime now)
    : clock(now), options(std::move(opts)) {
    Start();
}

// Stop() has to run before the members are destroyed: `errors_` and its mutex are declared after
// `running`, so they would go first, while the emulator could still report an error.
EmulatorHarness::~EmulatorHarness() {
    Stop();
}

void EmulatorHarness::Start() {
    running = std::make_unique<EmulatorThread>(options, clock, [this](const std::string& e) {
        std::lock_guard lock(errorsMutex_);
        errors_.push_back(e);
    });
    // Taken from the model, so that Command() frames and reads in the protocol this printer
    // speaks.
    extended_ = emulator().printer().model().extended;
    // Without a device path `host_` stays null, and Command() and host() must not be used.
    if (!running->DevicePath().empty()) host_ = std::make_unique<HostLink>(running->DevicePath());
}

// Resetting an empty pointer does nothing, so the destructor may follow an earlier Stop(). Until
// the next Start() there is no link and no emulator to call.
void EmulatorHarness::Stop() {
    host_.reset();
    running.reset();
}

void EmulatorHarness::Control(const std::string& text) {
    std::string temp = options.control + ".new";
    // The temporary stream is closed at the end of this statement, so the whole text is written
    // before the rename puts it in place in one step.
    std::ofstream(temp) << text;
    std::rename(temp.c_str(), options.control.c_str());
}

// Widths count bytes, so an accented letter in UTF-8 takes two places; longer text is cut.
std::string Pad(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// Just the code and the description are padded. The other fields must come at their full width, or
// those after them would shift.
std::string SaleC(const std::string& code, const std::string& description,
                  const std::string& aliquot, const std::string& qty4, const std::string& price8,
                  const std::string& discount4) {
    return "\x09" + Pad(code, 13) + Pad(description, 29) + aliquot + qty4 + price8 + discount4;
}

// The unsigned cast keeps bytes from 0x80 up from shifting as negative numbers. A half byte above
// 9 gives a character past '9', such as ':' for 10, so it cannot pass for a digit.
std::string BcdDigits(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        out.push_back(static_cast<char>('0' + (b >> 4)));
        out.push_back(static_cast<char>('0' + (b & 0x0F)));
    }
    return out;
}

}  // namespace zorv::emulator::test
