// The clocks tests hand to the objects they build when the time is not fixed at that point:
// a fixture builds its objects before a test says which clock it needs. Each reading asks
// for the clock the test set then (SetClock, SetMonotonicClock, ManualClockScope), the
// machine's clocks when none.
#pragma once

#include <atomic>

#include "core/clock.h"
#include "core/monotonic_clock.h"

namespace zorv::test {

namespace detalhe {
inline std::atomic<const Clock*> relogio{nullptr};
inline std::atomic<const MonotonicClock*> relogioMonotonico{nullptr};
}  // namespace detalhe

// The clocks TestClock() and TestMonotonicClock() read from now on; nullptr: the machine's.
inline void SetClock(const Clock* clock) {
    detalhe::relogio = clock;
}
inline void SetMonotonicClock(const MonotonicClock* clock) {
    detalhe::relogioMonotonico = clock;
}

class InstalledClock final : public Clock {
  public:
    TDateTime Now() const override {
        static const SystemClock sistema;
        const Clock* definido = detalhe::relogio.load();
        return (definido ? *definido : static_cast<const Clock&>(sistema)).Now();
    }
};

class InstalledMonotonicClock final : public MonotonicClock {
  public:
    MonoTime Now() const override {
        const MonotonicClock* definido = detalhe::relogioMonotonico.load();
        return definido ? definido->Now() : MonoClock::now();
    }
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
