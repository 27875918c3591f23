#pragma once

#include <algorithm>

#include <omp.h>

// Loops over fewer items than this run on the calling thread: starting a team of threads costs more than
// such a loop does.
constexpr int kMinParallelCount = 1024;

// The team for a region over `itemCount` items cut into `shareCount` shares: the calling thread alone for
// a small region, else one thread per share up to the runtime's thread count.
inline int teamSizeFor(int itemCount, int shareCount) {
    if (itemCount < kMinParallelCount) {
        return 1;
    }
    return std::clamp(shareCount, 1, omp_get_max_threads());
}
