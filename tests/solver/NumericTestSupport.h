#pragma once

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include <omp.h>

// Support of the numeric kernel tests: reproducible random vectors, and runs at several thread counts
// whose results must agree bit for bit.

// n values drawn evenly from [-1, 1), the same for the same seed.
inline std::vector<double> randomVector(std::size_t n, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v) {
        x = value(generator);
    }
    return v;
}

// The thread counts at which results must agree bit for bit: one thread, a small CI machine, this machine.
inline constexpr std::array<int, 3> kThreadCounts = {1, 2, 8};

// Runs compute() once at each of kThreadCounts and returns the results in that order.
template <typename Compute> auto atEachThreadCount(Compute compute) {
    using Result = decltype(compute());
    std::array<Result, kThreadCounts.size()> results;
    const int previous = omp_get_max_threads();
    for (std::size_t k = 0; k < kThreadCounts.size(); ++k) {
        omp_set_num_threads(kThreadCounts[k]);
        results[k] = compute();
    }
    omp_set_num_threads(previous);
    return results;
}

// Equal bit for bit, so that -0.0 differs from 0.0 and a NaN equals the same NaN.
inline bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}
inline bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}
