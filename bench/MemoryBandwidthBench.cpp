#include <benchmark/benchmark.h>

#include <omp.h>

#include "solver/AlignedArray.h"

// The machine's memory bandwidth, the limit of the sparse product and the vector kernels: a triad
// a = b + s c over three arrays of 128 MiB each, four times the last-level cache of this machine, counted
// as 24 bytes an element (two reads and a write).
static void BM_MemoryTriad(benchmark::State& state) {
    constexpr long kLength = 16L * 1024 * 1024;
    omp_set_num_threads(static_cast<int>(state.range(0)));
    AlignedArray<double> a(kLength), b(kLength), c(kLength);
#pragma omp parallel for schedule(static)
    for (long i = 0; i < kLength; ++i) {
        b[static_cast<std::size_t>(i)] = 1.0;
        c[static_cast<std::size_t>(i)] = 2.0;
    }
    const double scale = 0.5;
    for (auto _ : state) {
        double* const out = a.data();
        const double* const first = b.data();
        const double* const second = c.data();
#pragma omp parallel for schedule(static)
        for (long i = 0; i < kLength; ++i) {
            out[i] = first[i] + scale * second[i];
        }
        benchmark::DoNotOptimize(a.data());
    }
    state.SetBytesProcessed(24 * kLength * state.iterations());
}
BENCHMARK(BM_MemoryTriad)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
