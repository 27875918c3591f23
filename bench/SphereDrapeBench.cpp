// The sphere drape measured side by side with Blender's cloth (bench/sphere_drape runs both): a 2 m sheet of
// N x N vertices falls from 1.5 m above the centre of a sphere of radius 0.6 (32 segments, 16 rings) and
// drapes over it, 24 frames per second in 5 sub-steps, with the peer's material (PeerMaterial.h), collider
// collision on and self-collision off or on (with the repulsion a solver node gives by default), driven
// through the facade. Frame 1 is stepped untimed, frames 2 to 50 are timed, as the peer's script times them.
// Counters: the correction passes per step, the share of the frame spent in the collision stages, and the
// lowest height of the cloth above the sphere's centre at frames 10, 20, 30, 40 and 50. The program links no
// CGAL, so callgrind can count one configuration's instructions (--benchmark_filter); bench/sphere_drape asks
// for three repetitions of each.
#include <algorithm>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "app/SampleColliders.h"
#include "app/SheetMesh.h"
#include "bench/PeerMaterial.h"
#include "solver/wfSolverAPI.h"

namespace {

// The solver node's default proximity force (10) as the node hands it to the solver (times 100). The
// facade's own default is no repulsion at all, which would leave every self contact to the correction
// passes, as no scene built in the host does.
constexpr double kNodeDefaultProximityForce = 1000.0;
constexpr int kFramesPerSecond = 24;
constexpr int kSubSteps = 5;
constexpr int kFrames = 50;

std::unique_ptr<wfSolverAPI> drapedSheet(int side, bool selfCollision) {
    SheetSpec spec;
    spec.columns = spec.rows = side;
    spec.width = spec.depth = kDrapeSheetSize;
    spec.height = kDrapeHeight;
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    auto sheet = std::make_unique<wfSolverAPI>();
    sheet->setupMesh(merged);
    SolverParameters settings;
    settings.selfCollision = selfCollision;
    settings.solidCollision = true;
    settings.proximityForce = kNodeDefaultProximityForce;
    sheet->setParameters(settings);
    sheet->setMaterials({peerMaterial(kDrapeSheetSize / (side - 1))});
    sheet->setColliders({drapeSphere()});
    sheet->setTimeStep(1.0 / (kFramesPerSecond * kSubSteps));
    return sheet;
}

double lowestHeight(const wfSolverAPI& sheet, int vertexCount) {
    const double* x = sheet.getPositions();
    double lowest = x[1];
    for (int v = 0; v < vertexCount; ++v) {
        lowest = std::min(lowest, x[3 * v + 1]);
    }
    return lowest;
}

void BM_SphereDrape(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(2)));
    const std::unique_ptr<wfSolverAPI> sheet = drapedSheet(side, state.range(1) != 0);
    StepStats frame;
    StateSequence states;
    sheet->advanceFrame(frame, kSubSteps, states);
    StepStats total;
    int frameNumber = 1;
    for (auto _ : state) {
        states.clear();
        sheet->advanceFrame(frame, kSubSteps, states);
        total.add(frame);
        if (++frameNumber % 10 == 0) {
            state.counters["low@" + std::to_string(frameNumber)] = lowestHeight(*sheet, side * side);
        }
    }
    omp_set_num_threads(previousThreads);
    const int steps = (kFrames - 1) * kSubSteps;
    state.counters["passes/step"] = static_cast<double>(total.correctionPasses) / steps;
    state.counters["failSafe/step"] = static_cast<double>(total.failSafeIterations) / steps;
    state.counters["collisionShare"] = total.collisionSeconds / total.totalSeconds;
}

} // namespace

BENCHMARK(BM_SphereDrape)
    ->ArgsProduct({{50, 100}, {0, 1}, {1, 2, 4, 8}})
    ->ArgNames({"side", "self", "threads"})
    ->Iterations(kFrames - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
