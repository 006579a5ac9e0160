// A pseudo-terminal pair for the tests that play the printer: the code under test opens the
// slave by its /dev/pts path while the test reads and writes the master side. The slave is
// also kept open here (and raw), so the master never sees a hang-up between the device's
// open and close.
#pragma once

#include <string>

namespace zorv::test {

class PtyPair {
  public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int SlaveFd() const { return slaveFd_; }

    // Writes every byte as the printer; false when the pseudo-terminal refuses them.
    bool Write(const std::string& bytes);
    // What the device sent: waits up to `timeoutMs` of real time for `count` bytes (0 =
    // whatever comes first), returns what arrived.
    std::string Read(size_t count, int timeoutMs);

  private:
    int masterFd_ = -1;
    int slaveFd_ = -1;
    std::string slavePath_;
};

}  // namespace zorv::test
