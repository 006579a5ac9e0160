// Money summed in units of 1/10000, as a 64-bit integer: totals that never drift.
#pragma once

#include <cstdint>
#include <string>

namespace zorv {

class Money {
  public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money FromUnits(int64_t units) { return Money(units); }
    static Money FromDouble(double value);  // rounded half away from zero to 1/10000

    constexpr int64_t Units() const { return units_; }
    double ToDouble() const { return static_cast<double>(units_) / kScale; }

    constexpr Money operator+(Money o) const { return Money(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return Money(units_ - o.units_); }
    Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

  private:
    constexpr explicit Money(int64_t units) : units_(units) {}
    int64_t units_ = 0;
};

}  // namespace zorv
