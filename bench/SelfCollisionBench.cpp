// The self-collision stages of one step (element boxes and grid, proximity pairs, repulsion springs) on
// a sheet folded onto itself with 10k, 40k and 160k vertices, at 1, 2, 4 and 8 threads, each stage also as
// a share of the whole step (in wall time and in the process's CPU time, steadier than wall time on a shared
// machine) and as time per vertex.
#include <chrono>
#include <cmath>
#include <ctime>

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

// The wall time and the process's CPU time spent in one kind of call.
struct StageClock {
    double wall = 0.0;
    std::clock_t cpu = 0;

    template <typename Run> void time(Run run) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        run();
        cpu += std::clock() - cpuStart;
        wall += secondsSince(start);
    }
};

void BM_SelfCollisionStages(benchmark::State& state) {
    FoldedSheetScene& sheet = foldedSheet(static_cast<int>(state.range(0)));
    ClothSolver& solver = sheet.solver;
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    StepStats stats;
    StageClock boxes, pairs, contact, step;
    // One untimed step first: a scene's first step sizes the lists and entry arrays that later steps keep.
    solver.restoreState(sheet.state);
    solver.Advance(stats);
    for (auto _ : state) {
        solver.restoreState(sheet.state);
        boxes.time([&] { solver.detector.updateBoxes(solver.positionBuffers[solver.currentBuffer].data()); });
        pairs.time([&] { solver.detector.findProximityPairs(); });
        solver.resetDynamicBlockEntries();
        contact.time([&] { solver.CalcSelfContact(); });

        state.PauseTiming();
        solver.restoreState(sheet.state);
        state.ResumeTiming();
        step.time([&] { solver.Advance(stats); });
    }
    omp_set_num_threads(previousThreads);
    const double iterations = static_cast<double>(state.iterations());
    const double vertices = solver.vertexCount;
    const double stages = boxes.wall + pairs.wall + contact.wall;
    state.counters["boxes_ms"] = 1e3 * boxes.wall / iterations;
    state.counters["pairs_ms"] = 1e3 * pairs.wall / iterations;
    state.counters["contact_ms"] = 1e3 * contact.wall / iterations;
    // The work of every thread in the spring stage: with waiting threads asleep, it stays near the one
    // thread's time as long as the threads share the work without repeating it.
    state.counters["contact_cpu_ms"] = 1e3 * static_cast<double>(contact.cpu) / CLOCKS_PER_SEC / iterations;
    state.counters["step_ms"] = 1e3 * step.wall / iterations;
    state.counters["share_of_step"] = stages / step.wall;
    state.counters["cpu_share_of_step"] =
        static_cast<double>(boxes.cpu + pairs.cpu + contact.cpu) / static_cast<double>(step.cpu);
    state.counters["ns_per_vertex"] = 1e9 * stages / iterations / vertices;
}

} // namespace

BENCHMARK(BM_SelfCollisionStages)
    ->ArgsProduct({{100, 200, 400}, {1, 2, 4, 8}})
    ->ArgNames({"side", "threads"})
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
