/*
 * Reduces an instant to whole milliseconds, takes off the whole days since the epoch and adds up
 * the clock fields of the rest as seconds; the current time goes through the same path.
 */
#include "geometry/WallClock.h"

double secondsOfUtcDay(std::chrono::system_clock::time_point instant) {
    using namespace std::chrono;
    // `floor` rounds down even before the epoch, so 1 ms before it yields 86399.999 rather than a
    // negative value.
    const auto sinceEpoch = floor<milliseconds>(instant.time_since_epoch());
    const auto ofDay = sinceEpoch - floor<days>(sinceEpoch);
    const hh_mm_ss<milliseconds> clock(ofDay);
    return (static_cast<double>(clock.hours().count()) * 3600.0 +
            static_cast<double>(clock.minutes().count()) * 60.0) +
           static_cast<double>(clock.seconds().count()) +
           static_cast<double>(clock.subseconds().count()) * 0.001;
}

double wallClockSeconds() {
    return secondsOfUtcDay(std::chrono::system_clock::now());
}
