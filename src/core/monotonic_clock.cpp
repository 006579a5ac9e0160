/*
 * Keeps the current clock in an atomic pointer; a clock set here is not copied and must outlive
 * its use.
 */
#include "core/monotonic_clock.h"

namespace zorv {
namespace {
SteadyMonotonicClock gSteady;
std::atomic<const MonotonicClock*> gMonotonic{&gSteady};
}  // namespace

const MonotonicClock& CurrentMonotonicClock() {
    return *gMonotonic.load();
}

void SetMonotonicClock(const MonotonicClock* clock) {
    gMonotonic = clock ? clock : &gSteady;
}

}  // namespace zorv
