#include "solver/VectorKernels.h"

#include <algorithm>
#include <cstring>

namespace vectorKernels {

namespace {

// Chunks are at least this long, so that a thread's share outweighs the cost of the fork, and at most
// kMaxChunks many, so that the dot product's partial sums fit on the stack: the solve allocates nothing.
constexpr std::size_t kMinChunkSize = 4096;
constexpr std::size_t kMaxChunks = 256;

struct Chunking {
    std::size_t size;
    std::size_t count;

    explicit Chunking(std::size_t n)
        : size(std::max(kMinChunkSize, (n + kMaxChunks - 1) / kMaxChunks)), count((n + size - 1) / size) {}

    std::size_t begin(std::size_t chunk) const { return chunk * size; }
    std::size_t end(std::size_t chunk, std::size_t n) const { return std::min(n, (chunk + 1) * size); }
};

// Four interleaved sums break the dependency chain of one running sum; their order is fixed.
double chunkDot(std::size_t begin, std::size_t end, const double* x, const double* y) {
    double sum0 = 0.0, sum1 = 0.0, sum2 = 0.0, sum3 = 0.0;
    std::size_t i = begin;
    for (; i + 4 <= end; i += 4) {
        sum0 += x[i] * y[i];
        sum1 += x[i + 1] * y[i + 1];
        sum2 += x[i + 2] * y[i + 2];
        sum3 += x[i + 3] * y[i + 3];
    }
    for (; i < end; ++i) {
        sum0 += x[i] * y[i];
    }
    return (sum0 + sum1) + (sum2 + sum3);
}

} // namespace

double dot(std::size_t n, const double* x, const double* y) {
    const Chunking chunks(n);
    double partial[kMaxChunks];
    const auto count = static_cast<long>(chunks.count);
#pragma omp parallel for schedule(static) if (count > 1)
    for (long chunk = 0; chunk < count; ++chunk) {
        const auto c = static_cast<std::size_t>(chunk);
        partial[c] = chunkDot(chunks.begin(c), chunks.end(c, n), x, y);
    }
    double sum = 0.0;
    for (std::size_t c = 0; c < chunks.count; ++c) {
        sum += partial[c];
    }
    return sum;
}

void copy(std::size_t n, const double* x, double* y) {
    const Chunking chunks(n);
    const auto count = static_cast<long>(chunks.count);
#pragma omp parallel for schedule(static) if (count > 1)
    for (long chunk = 0; chunk < count; ++chunk) {
        const auto c = static_cast<std::size_t>(chunk);
        const std::size_t begin = chunks.begin(c);
        std::memcpy(y + begin, x + begin, (chunks.end(c, n) - begin) * sizeof(double));
    }
}

void axpy(std::size_t n, double alpha, const double* x, double* y) {
    const Chunking chunks(n);
    const auto count = static_cast<long>(chunks.count);
#pragma omp parallel for schedule(static) if (count > 1)
    for (long chunk = 0; chunk < count; ++chunk) {
        const auto c = static_cast<std::size_t>(chunk);
        const std::size_t end = chunks.end(c, n);
        for (std::size_t i = chunks.begin(c); i < end; ++i) {
            y[i] += alpha * x[i];
        }
    }
}

} // namespace vectorKernels
