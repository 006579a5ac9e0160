// The clock every part of the program reads "now" from, so tests can set the time.
#pragma once

#include "core/date_time.h"

namespace zorv {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual TDateTime Now() const = 0;  // local wall-clock time
};

// The machine's local time.
class SystemClock final : public Clock {
  public:
    TDateTime Now() const override;
};

// A clock that stays where it is set; for tests.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(TDateTime now) : now_(now) {}
    TDateTime Now() const override { return now_; }
    void Set(TDateTime now) { now_ = now; }
    void Advance(double days) { now_.value += days; }

  private:
    TDateTime now_;
};

}  // namespace zorv
