// The clocks tests hand to the objects they build when the time is not fixed at that point:
// a fixture builds its objects before a test says which clock it needs. Each reading asks
// for the clock the test installed then (SetClock, ManualClockScope), the machine's clocks
// when none.
#pragma once

#include "core/clock.h"
#include "core/monotonic_clock.h"

namespace zorv::test {

class InstalledClock final : public Clock {
  public:
    TDateTime Now() const override { return CurrentClock().Now(); }
};

class InstalledMonotonicClock final : public MonotonicClock {
  public:
    MonoTime Now() const override { return CurrentMonotonicClock().Now(); }
};

inline const Clock& TestClock() {
    static const InstalledClock clock;
    return clock;
}

inline const MonotonicClock& TestMonotonicClock() {
    static const InstalledMonotonicClock clock;
    return clock;
}

}  // namespace zorv::test
