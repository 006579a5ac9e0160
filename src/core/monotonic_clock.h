// The clock every deadline reads: elapsed time that never jumps with the wall clock. Each
// user is handed one; tests hand in a clock of their own to move time instead of sleeping.
#pragma once

#include <atomic>
#include <chrono>

namespace zorv {

using MonoClock = std::chrono::steady_clock;
using MonoTime = MonoClock::time_point;

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    virtual MonoTime Now() const = 0;
};

// The machine's steady clock.
class SteadyMonotonicClock final : public MonotonicClock {
  public:
    MonoTime Now() const override { return MonoClock::now(); }
};

// A clock that moves only when told to, or by a fixed step at every reading, so a wait
// polling it reaches its deadline after a known number of polls; for tests. Safe to read
// from several threads.
class ManualMonotonicClock final : public MonotonicClock {
  public:
    explicit ManualMonotonicClock(MonoClock::duration stepPerReading = {})
        : step_(stepPerReading.count()) {}
    MonoTime Now() const override {
        return MonoTime(MonoClock::duration(now_.fetch_add(step_) + step_));
    }
    void Advance(MonoClock::duration by) { now_ += by.count(); }
    void SetStep(MonoClock::duration stepPerReading) { step_ = stepPerReading.count(); }

  private:
    mutable std::atomic<MonoClock::rep> now_{0};
    std::atomic<MonoClock::rep> step_;
};

}  // namespace zorv
