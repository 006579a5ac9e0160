// Keeps the bytes moved through a channel under a number of bytes per second by pausing
// before a transfer until the previous ones have had their time. 0 = unlimited.
#pragma once

#include <chrono>
#include <cstddef>

namespace zorv {

class BandwidthLimiter {
  public:
    void SetMax(int bytesPerSecond) { max_ = bytesPerSecond; }
    int Max() const { return max_; }
    // Waits as needed, then books `bytes` bytes.
    void Limit(size_t bytes);

  private:
    int max_ = 0;
    std::chrono::steady_clock::time_point next_{};
};

}  // namespace zorv
