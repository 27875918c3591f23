#pragma once

#include <chrono>

// Seconds of the given instant's UTC day, with millisecond resolution: in [0, 86400).
double secondsOfUtcDay(std::chrono::system_clock::time_point instant);

// Seconds of the current UTC day. Differences of two readings serve as durations; one that spans
// midnight is not corrected.
double wallClockSeconds();
