/*
 * Spaces transfers out in time by remembering when the channel becomes free again: each call
 * sleeps until that moment, then moves it forward by the time its own bytes take.
 */
#include "fiscal/device/bandwidth_limiter.h"

#include <algorithm>
#include <thread>

namespace zorv {

void BandwidthLimiter::Limit(size_t bytes) {
    if (max_ <= 0 || bytes == 0) return;
    auto now = std::chrono::steady_clock::now();
    if (next_ > now) {
        std::this_thread::sleep_for(next_ - now);
        now = next_;
    }
    // 500 bytes at 1000 per second cost 500000 microseconds. Multiplying before dividing keeps the
    // fraction of a second.
    const auto cost = std::chrono::microseconds(static_cast<long long>(bytes) * 1000000 / max_);
    // After an idle time the count starts from now, so unused time is not saved up for a later
    // burst.
    next_ = std::max(now, next_) + cost;
}

}  // namespace zorv
