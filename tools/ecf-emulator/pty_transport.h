// The printer on a pseudo-terminal: the host opens the slave device like a serial port,
// optionally through a symlink (--link) that is removed again when the emulator ends.
#pragma once

#include <string>

#include "ecf-emulator/transport.h"

namespace zorv::emulator {

class PtyTransport final : public Transport {
  public:
    // Throws std::runtime_error (Portuguese message) when the terminal or the link cannot be
    // made; an existing file that is not a symlink is never replaced.
    explicit PtyTransport(std::string linkPath = {});
    ~PtyTransport() override;
    PtyTransport(const PtyTransport&) = delete;
    PtyTransport& operator=(const PtyTransport&) = delete;

    std::string Describe() const override;
    std::string Read(int timeoutMs) override;
    void Write(std::string_view bytes) override;

    const std::string& slavePath() const { return slavePath_; }
    const std::string& linkPath() const { return linkPath_; }

  private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the master never sees a hang-up between hosts
    std::string slavePath_, linkPath_;
};

}  // namespace zorv::emulator
