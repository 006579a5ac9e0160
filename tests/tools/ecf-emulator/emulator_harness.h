// Runs an emulated printer on a thread of the test and talks to it through its
// pseudo-terminal (or TCP port) the way a host does: raw frames out, acknowledge and reply in.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "ecf-emulator/emulator_thread.h"
#include "support/scratch_dir.h"

namespace zorv::emulator::test {

struct HostReply {
    int ack = -1;  // -1: nothing came
    std::string payload;
    uint8_t st1 = 0, st2 = 0;
    uint16_t st3 = 0;
    std::string raw;  // everything after the acknowledge
};

// One end of the line: the pseudo-terminal's slave device or a TCP connection.
class HostLink {
  public:
    explicit HostLink(const std::string& devicePath);  // a pseudo-terminal slave
    HostLink(const std::string& host, int port);       // a TCP connection
    ~HostLink();

    void Write(const std::string& bytes);
    // Up to `count` bytes, waiting at most `timeoutMs` in all.
    std::string Read(size_t count, int timeoutMs);
    // Everything that arrives until the line has been quiet for `quietMs`.
    std::string Drain(int quietMs);

    // Sends `cmd` framed and reads the acknowledge and a reply of `replyBytes` payload bytes
    // (-1: variable length, ended by ETX).
    HostReply Command(const std::string& cmd, bool extended, int replyBytes = 0,
                      int timeoutMs = 3000);

  private:
    int fd_ = -1;
};

// A day and time for the printer's clock.
TDateTime At(int year, int month, int day, int hour = 10, int minute = 0);

class EmulatorHarness {
  public:
    // Options default to: model mp4000, state/paper/control files in a scratch folder,
    // print time 20 ms.
    explicit EmulatorHarness(const std::string& model = "mp4000", TDateTime now = At(2024, 3, 11));
    EmulatorHarness(EmulatorOptions options, TDateTime now);
    ~EmulatorHarness();

    void Start();  // builds the emulator and starts serving (the constructors call it)
    void Stop();   // stops and joins; the state file stays
    void Restart() { Stop(), Start(); }

    HostLink& host() { return *host_; }
    HostReply Command(const std::string& cmd, int replyBytes = 0) {
        return host_->Command(cmd, extended_, replyBytes);
    }
    std::string Register(int number, int bytes) {
        return Command(std::string("\x23") + static_cast<char>(number), bytes).payload;
    }
    // Writes the control file the way a user should: elsewhere, then renamed into place.
    void Control(const std::string& text);
    std::string Paper() const { return dir_.Read("paper.txt"); }

    FixedClock clock;
    zorv::test::ScratchDir dir_;
    EmulatorOptions options;
    std::unique_ptr<EmulatorThread> running;
    Emulator& emulator() { return running->emulator(); }
    std::vector<std::string> Errors() {
        std::lock_guard lock(errorsMutex_);
        return errors_;
    }

  private:
    bool extended_;
    std::mutex errorsMutex_;
    std::vector<std::string> errors_;
    std::unique_ptr<HostLink> host_;
};

// Frequently sent commands, built by hand as the host builds them.
std::string SaleC(const std::string& code, const std::string& description,
                  const std::string& aliquot, const std::string& qty4, const std::string& price8,
                  const std::string& discount4 = "0000");
std::string Pad(const std::string& text, size_t width);

// BCD bytes as their digits ("\x12\x34" → "1234").
std::string BcdDigits(const std::string& bytes);

}  // namespace zorv::emulator::test
