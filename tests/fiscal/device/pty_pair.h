// A pseudo-terminal pair for the device tests: the test plays the printer on the master side
// while the device opens the slave by its /dev/pts path. The test also keeps the slave open
// so the master never sees a hang-up between the device's open and close.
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

    void Write(const std::string& bytes);  // as the printer
    // What the device sent: waits up to `timeoutMs` for `count` bytes (0 = whatever comes
    // first), returns what arrived.
    std::string Read(size_t count, int timeoutMs);

  private:
    int masterFd_ = -1;
    int slaveFd_ = -1;
    std::string slavePath_;
};

}  // namespace zorv::test
