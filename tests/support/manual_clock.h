// Sets a manual monotonic clock as the tests' own (TestMonotonicClock) for the life of the
// object, so that a test moves the printer's deadlines instead of waiting them out. With a
// step, every reading moves the clock a little and a wait polling it ends after a known number
// of polls.
#pragma once

#include "core/monotonic_clock.h"
#include "support/test_clocks.h"

namespace zorv::test {

class ManualClockScope {
  public:
    explicit ManualClockScope(MonoClock::duration stepPerReading = {}) : clock(stepPerReading) {
        SetMonotonicClock(&clock);
    }
    ~ManualClockScope() { SetMonotonicClock(nullptr); }
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    ManualMonotonicClock clock;
};

}  // namespace zorv::test
