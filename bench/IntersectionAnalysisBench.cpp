// The intersection analysis of one step (piercing search, path tracing and region labels) on a 40k-vertex
// sheet folded onto itself, with 0 to about 10,000 intersections made by pushing small dimples of the upper
// layer through the lower one, at 1 and 8 threads; also as a share of the whole step, in wall time and in
// the process's CPU time (steadier than wall time on a shared machine).
#include <chrono>
#include <cmath>
#include <ctime>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "bench/FoldedSheet.h"
#include "solver/ClothSolver.h"

namespace {

constexpr int kSide = 200;
// Dimples lie this many cells apart, so that each makes its own small closed path.
constexpr int kDimpleSpacing = 4;

// The upper layer lies 0.8 thickness units above the lower one, shifted by a third of a cell; each dimple
// pushes one of its vertices 1.2 units below the lower layer, so that its edges pierce the lower layer.
MeshGeometry dimpledSheetMesh(int dimples) {
    std::vector<int> candidates;
    for (int row = kDimpleSpacing; row < kSide - kDimpleSpacing; row += kDimpleSpacing) {
        for (int column = kSide / 2 + kDimpleSpacing; column < kSide - kDimpleSpacing;
             column += kDimpleSpacing) {
            candidates.push_back(row * kSide + column);
        }
    }
    std::vector<char> dimpled(static_cast<std::size_t>(kSide) * kSide, 0);
    for (int k = 0; k < dimples && k < static_cast<int>(candidates.size()); ++k) {
        // Spread over the whole layer, whatever the count.
        dimpled[candidates[k * candidates.size() / dimples]] = 1;
    }
    return foldedSheetMesh(kSide, [&](int v) { return dimpled[v] ? -1.2 : 0.8; });
}

FoldedSheetScene& dimpledSheet(int dimples) {
    static FoldedSheetScenes scenes(dimpledSheetMesh, true);
    return scenes[dimples];
}

void BM_IntersectionAnalysis(benchmark::State& state) {
    FoldedSheetScene& sheet = dimpledSheet(static_cast<int>(state.range(0)));
    ClothSolver& solver = sheet.solver;
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    StepStats stats;
    double analysis = 0.0;
    double step = 0.0;
    std::clock_t analysisCpu = 0;
    std::clock_t stepCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        solver.restoreState(sheet.state);
        solver.detector.selfRecovery = true;
        solver.detector.updateBoxes(solver.positionBuffers[solver.currentBuffer].data());
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        solver.detector.analyzeIntersections();
        analysisCpu += std::clock() - cpuStart;
        analysis += secondsSince(start);

        state.PauseTiming();
        solver.restoreState(sheet.state);
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        cpuStart = std::clock();
        solver.Advance(stats);
        stepCpu += std::clock() - cpuStart;
        step += secondsSince(start);
    }
    omp_set_num_threads(previousThreads);
    const double iterations = static_cast<double>(state.iterations());
    solver.restoreState(sheet.state);
    solver.detector.updateBoxes(solver.positionBuffers[solver.currentBuffer].data());
    solver.detector.analyzeIntersections();
    state.counters["intersections"] = solver.detector.intersections.count();
    state.counters["paths"] = solver.detector.pathCount;
    state.counters["analysis_ms"] = 1e3 * analysis / iterations;
    state.counters["step_ms"] = 1e3 * step / iterations;
    state.counters["share_of_step"] = analysis / step;
    state.counters["cpu_share_of_step"] = static_cast<double>(analysisCpu) / static_cast<double>(stepCpu);
}

} // namespace

// 0, 10, 100 and 1000 dimples: about 0, 100, 1,000 and 10,000 intersections.
BENCHMARK(BM_IntersectionAnalysis)
    ->ArgsProduct({{0, 10, 100, 1000}, {1, 8}})
    ->ArgNames({"dimples", "threads"})
    ->UseRealTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
