// The two element terms of the assembly on flat sheets of 10k, 40k and 160k vertices, at 1, 2, 4 and 8
// threads: time per call and per vertex.
#include <benchmark/benchmark.h>
#include <omp.h>

#include "bench/CrumpledSheet.h"
#include "solver/ClothSolver.h"

namespace {

// The term is a template argument, so one timing loop serves both member functions and the choice
// is made at compile time.
template <void (ClothSolver::*Term)()> void elementTerm(benchmark::State& state) {
    ClothSolver& solver = crumpledSheet(static_cast<int>(state.range(0)));
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        (solver.*Term)();
        benchmark::DoNotOptimize(solver.force.data());
    }
    // The OpenMP thread count outlives this function; without this line later benchmarks would
    // start from the last count set here.
    omp_set_num_threads(previousThreads);
    state.counters["vertices"] = solver.vertexCount;
    state.counters["time/vertex"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * solver.vertexCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void sizesAndThreads(benchmark::internal::Benchmark* benchmark) {
    for (const int side : {100, 200, 400}) {
        for (const int threads : {1, 2, 4, 8}) {
            benchmark->Args({side, threads});
        }
    }
    // Wall time is needed here: the default is the CPU time of the calling thread, which would
    // leave out the work of the other OpenMP threads.
    benchmark->ArgNames({"side", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(elementTerm<&ClothSolver::CalcStretch>)->Name("CalcStretch")->Apply(sizesAndThreads);
BENCHMARK(elementTerm<&ClothSolver::CalcBend>)->Name("CalcBend")->Apply(sizesAndThreads);
