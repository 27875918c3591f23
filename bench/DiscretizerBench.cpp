// The garment discretization of a tube of two 50 x 100 panels sewn along both long sides, at 20, 60 and 200
// boundary points per metre: the whole of it and its three stages, with the time per triangle.
#include "../tests/geometry/TubeGarment.h"

#include <benchmark/benchmark.h>

namespace {

// The inverted rate divides the time by iterations times triangles: 100 passes over 1,000
// triangles in 2 s give 20 microseconds per triangle.
void reportPerTriangle(benchmark::State& state, const wfStitcher& garment) {
    state.counters["triangles"] = garment.triangleCount;
    state.counters["per_triangle"] =
        benchmark::Counter(static_cast<double>(garment.triangleCount),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TubeTotal(benchmark::State& state) {
    // Declared outside the loop so that the last garment built is still there for the triangle
    // count.
    wfStitcher garment;
    for (auto _ : state) {
        garment = tubePanels(static_cast<int>(state.range(0)));
        sewTube(garment, 0.1);
        MeshGeometry record;
        wfDiscretizer::stitchedMeshToMeshGeometry(garment, record);
        benchmark::DoNotOptimize(record.facePairs.data());
    }
    reportPerTriangle(state, garment);
}

void BM_TubeTessellation(benchmark::State& state) {
    wfStitcher garment;
    for (auto _ : state) {
        garment = tubePanels(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(garment.points.data());
    }
    reportPerTriangle(state, garment);
}

void BM_TubeSewing(benchmark::State& state) {
    // Sewing changes the garment in place, so the panels are made once and each pass sews its own
    // copy. Making that copy is kept out of the time, but freeing it at the end of the pass is
    // not.
    const wfStitcher panels = tubePanels(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        wfStitcher garment = panels;
        state.ResumeTiming();
        sewTube(garment, 0.1);
        benchmark::DoNotOptimize(garment.weldPairs.data());
    }
    reportPerTriangle(state, panels);
}

void BM_TubeRecord(benchmark::State& state) {
    wfStitcher garment = tubePanels(static_cast<int>(state.range(0)));
    sewTube(garment, 0.1);
    for (auto _ : state) {
        // A fresh record in each pass puts the allocation of its arrays into the time; the sewn
        // garment is reused from pass to pass.
        MeshGeometry record;
        wfDiscretizer::stitchedMeshToMeshGeometry(garment, record);
        benchmark::DoNotOptimize(record.facePairs.data());
    }
    reportPerTriangle(state, garment);
}

} // namespace

BENCHMARK(BM_TubeTotal)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TubeTessellation)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TubeSewing)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TubeRecord)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
