/*
 * Splits the system clock's reading into local calendar fields and hands them to EncodeDateTime.
 */
#include "core/clock.h"

#include <chrono>
#include <ctime>

namespace zorv {
TDateTime SystemClock::Now() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    // One reading gives both the seconds and the milliseconds, so they belong to the same instant:
    // 1500 ms is second 1 and 500 ms.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm counts years from 1900 and months from 0, hence the two additions.
    DateParts p{local.tm_year + 1900,
                local.tm_mon + 1,
                local.tm_mday,
                local.tm_hour,
                local.tm_min,
                local.tm_sec,
                static_cast<int>(ms % 1000)};
    return EncodeDateTime(p);
}

}  // namespace zorv
