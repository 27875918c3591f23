// Whole time steps of a sheet hanging from two corners (the demo's cloth) with 10k, 40k and 160k vertices,
// at 1, 2, 4 and 8 threads. Every iteration repeats the same step from the same state, so the figures of
// different thread counts compare like with like. Counters split a step into assembly, matrix build and
// the solve with integration.
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "app/SampleCloth.h"
#include "app/SheetMesh.h"
#include "solver/ClothSolver.h"

namespace {

struct SwingingSheet {
    ClothSolver solver;
    std::vector<double> state;
    std::vector<double> warmStart;
};

// Set up once per size and swung for a few steps, so that the measured step has a moving cloth.
SwingingSheet& swingingSheet(int side) {
    static std::map<int, std::unique_ptr<SwingingSheet>> sheets;
    std::unique_ptr<SwingingSheet>& sheet = sheets[side];
    if (sheet) {
        return *sheet;
    }
    sheet = std::make_unique<SwingingSheet>();
    SheetSpec spec;
    spec.columns = spec.rows = side;
    spec.height = 1.0;
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    ClothSolver& solver = sheet->solver;
    solver.setupMesh(merged);
    SolverParameters settings;
    settings.selfCollision = settings.solidCollision = false;
    settings.cgTolerance = 1e-6;
    solver.setParameters(settings);
    solver.setMaterials({sampleCotton()});
    solver.setConstraints({pinFirstRowCorners(merged, side)});
    solver.setTimeStep(1.0 / 48.0);
    StepStats stats;
    for (int step = 0; step < 6; ++step) {
        solver.Advance(stats);
    }
    solver.saveState(sheet->state);
    sheet->warmStart.assign(solver.fullSolution.data(), solver.fullSolution.data() + solver.dofCount);
    return *sheet;
}

void restore(SwingingSheet& sheet) {
    sheet.solver.restoreState(sheet.state);
    std::copy(sheet.warmStart.begin(), sheet.warmStart.end(), sheet.solver.fullSolution.data());
}

double secondsOf(const std::function<void()>& stage) {
    const auto start = std::chrono::steady_clock::now();
    stage();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Step(benchmark::State& state) {
    SwingingSheet& sheet = swingingSheet(static_cast<int>(state.range(0)));
    ClothSolver& solver = sheet.solver;
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    StepStats stats;
    double assemblySeconds = 0.0, buildSeconds = 0.0, stepSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        restore(sheet);
        state.ResumeTiming();
        solver.Advance(stats);
        state.PauseTiming();
        stepSeconds += stats.totalSeconds;
        // The step's stages once more on the state the step started from.
        restore(sheet);
        std::fill_n(solver.fullRhs.data(), solver.fullRhs.size(), 0.0);
        assemblySeconds += secondsOf([&] {
            solver.EvalA();
            solver.Evalb();
        });
        buildSeconds += secondsOf([&] { solver.BuildSystemMatrix(); });
        state.ResumeTiming();
    }
    omp_set_num_threads(previousThreads);
    const double steps = static_cast<double>(state.iterations());
    state.counters["vertices"] = solver.vertexCount;
    state.counters["cgIterations"] = stats.cgIterations;
    state.counters["assembly_ms"] = 1e3 * assemblySeconds / steps;
    state.counters["build_ms"] = 1e3 * buildSeconds / steps;
    state.counters["solve_ms"] = 1e3 * (stepSeconds - assemblySeconds - buildSeconds) / steps;
    state.counters["ns/vertex"] = 1e9 * stepSeconds / steps / solver.vertexCount;
}

} // namespace

BENCHMARK(BM_Step)
    ->ArgsProduct({{100, 200, 400}, {1, 2, 4, 8}})
    ->ArgNames({"side", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
