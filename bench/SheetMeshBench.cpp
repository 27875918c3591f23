#include <benchmark/benchmark.h>

#include "app/SheetMesh.h"

// Building and merging the sample sheets that the solver benchmarks run on.
static void BM_MakeAndMergeSheet(benchmark::State& state) {
    SheetSpec spec;
    spec.columns = spec.rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        MeshGeometry merged;
        merged.append(makeSheetMesh(spec), 0);
        benchmark::DoNotOptimize(merged.positions.data());
    }
    state.counters["vertices"] = static_cast<double>(spec.columns * spec.rows);
}
BENCHMARK(BM_MakeAndMergeSheet)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
