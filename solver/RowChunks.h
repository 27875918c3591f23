#pragma once

#include <algorithm>

// The reduced rows of a solve cut into chunks whose size depends on the row count alone, never on the
// number of threads. A fused loop hands whole chunks to threads, and a dot product sums each chunk in row
// order and adds the chunk sums in chunk order, so every sum is the same, bit for bit, on any number of
// threads.
struct RowChunks {
    // At most this many chunks, so that the partial sums fit on the stack: the solve allocates nothing.
    static constexpr int kMaxChunks = 256;
    // Chunks are at least this long, so that a thread's share of a loop outweighs a barrier.
    static constexpr int kMinRows = 64;

    int rowCount = 0;
    int size = 1;
    int count = 0;

    explicit RowChunks(int rows)
        : rowCount(rows), size(std::max(kMinRows, (rows + kMaxChunks - 1) / kMaxChunks)),
          count((rows + size - 1) / size) {}

    int begin(int chunk) const { return chunk * size; }
    int end(int chunk) const { return std::min(rowCount, (chunk + 1) * size); }
};
