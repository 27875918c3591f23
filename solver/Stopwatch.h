#pragma once

#include <chrono>

// Seconds on the monotonic clock since the stopwatch was made: a time never goes negative, also across
// midnight or a change of the system clock.
class Stopwatch {
public:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
