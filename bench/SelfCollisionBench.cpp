// The self-collision stages of one step (element boxes and grid, proximity pairs, repulsion springs) on
// a sheet folded onto itself with 10k, 40k and 160k vertices, at 1, 2, 4 and 8 threads, each stage also as
// a share of the whole step and as time per vertex.
#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "bench/FoldedSheet.h"
#include "solver/ClothSolver.h"

namespace {

// A unit sheet of side x side vertices whose half beyond x = 0.5 lies folded over the other half, 0.8
// thickness units above it and shifted by a third of a cell, so that every vertex of each layer has
// partners in the other.
FoldedSheetScene& foldedSheet(int side) {
    static FoldedSheetScenes scenes(
        [](int sheetSide) { return foldedSheetMesh(sheetSide, [](int) { return 0.8; }); }, false);
    return scenes[side];
}

void BM_SelfCollisionStages(benchmark::State& state) {
    FoldedSheetScene& sheet = foldedSheet(static_cast<int>(state.range(0)));
    ClothSolver& solver = sheet.solver;
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    StepStats stats;
    double boxes = 0.0, pairs = 0.0, contact = 0.0, step = 0.0;
    for (auto _ : state) {
        solver.restoreState(sheet.state);
        auto start = std::chrono::steady_clock::now();
        solver.detector.updateBoxes(solver.positionBuffers[solver.currentBuffer].data());
        boxes += secondsSince(start);
        start = std::chrono::steady_clock::now();
        solver.detector.findProximityPairs();
        pairs += secondsSince(start);
        solver.resetDynamicBlockEntries();
        start = std::chrono::steady_clock::now();
        solver.CalcSelfContact();
        contact += secondsSince(start);

        state.PauseTiming();
        solver.restoreState(sheet.state);
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        solver.Advance(stats);
        step += secondsSince(start);
    }
    omp_set_num_threads(previousThreads);
    const double iterations = static_cast<double>(state.iterations());
    const double vertices = solver.vertexCount;
    state.counters["boxes_ms"] = 1e3 * boxes / iterations;
    state.counters["pairs_ms"] = 1e3 * pairs / iterations;
    state.counters["contact_ms"] = 1e3 * contact / iterations;
    state.counters["step_ms"] = 1e3 * step / iterations;
    state.counters["share_of_step"] = (boxes + pairs + contact) / step;
    state.counters["ns_per_vertex"] = 1e9 * (boxes + pairs + contact) / iterations / vertices;
}

} // namespace

BENCHMARK(BM_SelfCollisionStages)
    ->ArgsProduct({{100, 200, 400}, {1, 2, 4, 8}})
    ->ArgNames({"side", "threads"})
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
