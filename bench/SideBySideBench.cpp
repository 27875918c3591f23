// The scene measured side by side with Blender's cloth (bench/side_by_side runs both): a 2 m sheet of
// N x N vertices pinned at two adjacent corners, 24 frames per second in 5 sub-steps, no collision, driven
// through the facade, with the peer's material (PeerMaterial.h). One repetition is 24 frames of the swing
// from rest; the figure is the wall time per frame.
#include <memory>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "app/SampleCloth.h"
#include "app/SheetMesh.h"
#include "bench/PeerMaterial.h"
#include "solver/wfSolverAPI.h"

namespace {

constexpr int kFramesPerSecond = 24;
constexpr int kSubSteps = 5;
constexpr int kFrames = 24;
constexpr double kSheetSize = 2.0;

std::unique_ptr<wfSolverAPI> hangingSheet(int side) {
    SheetSpec spec;
    spec.columns = spec.rows = side;
    spec.width = spec.depth = kSheetSize;
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    auto sheet = std::make_unique<wfSolverAPI>();
    sheet->setupMesh(merged);
    SolverParameters settings;
    settings.selfCollision = settings.solidCollision = false;
    sheet->setParameters(settings);
    sheet->setMaterials({peerMaterial(kSheetSize / (side - 1))});
    sheet->setConstraints({pinFirstRowCorners(merged, side)});
    sheet->setTimeStep(1.0 / (kFramesPerSecond * kSubSteps));
    return sheet;
}

void BM_SideBySideSheet(benchmark::State& state) {
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    const std::unique_ptr<wfSolverAPI> sheet = hangingSheet(static_cast<int>(state.range(0)));
    StepStats frame;
    StateSequence states;
    long iterations = 0;
    for (auto _ : state) {
        states.clear();
        sheet->advanceFrame(frame, kSubSteps, states);
        iterations += frame.cgIterations;
    }
    omp_set_num_threads(previousThreads);
    state.counters["cgIterations/frame"] = static_cast<double>(iterations) / kFrames;
}

} // namespace

BENCHMARK(BM_SideBySideSheet)
    ->ArgsProduct({{50, 100, 200}, {1, 8}})
    ->ArgNames({"side", "threads"})
    ->Iterations(kFrames)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
