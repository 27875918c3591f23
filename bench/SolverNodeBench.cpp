// The solver node's per-evaluation hand-over (settings, maps, materials and every gatherer) against one
// time step of the same cloth, and a build against the solver's set-up alone, on sheets of 10k and 160k
// vertices.
#include "BenchSystems.h"
#include "WaveGrid.h"

#include "geometry/wfMeshData.h"
#include "nodes/solver/wfSolver.h"
#include "solver/MeshGeometry.h"

#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>
#include <maya/MTypes.h>

#include <wfhost/HostControl.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

PLUGIN_EXPORT MStatus initializePlugin(MObject object);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject object);

namespace {

// The solver node with its combined mesh running whatever stage the benchmark hands it.
class StagedSolver : public wfSolver {
public:
    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != outputMesh) {
            return MS::kUnknownParameter;
        }
        stage(*this, block);
        block.setClean(plug);
        return MS::kSuccess;
    }
    std::function<void(StagedSolver&, MDataBlock&)> stage = [](StagedSolver&, MDataBlock&) {};
};

void* makeStagedSolver() {
    return new StagedSolver;
}

MStatus registerStagedSolver(MObject plugin) {
    return MFnPlugin(plugin, "Bench", "1.0", "Any")
        .registerNode("stagedSolver", 0x7F4A6, makeStagedSolver, wfSolver::initialize, MPxNode::kLocatorNode);
}

MStatus deregisterStagedSolver(MObject plugin) {
    return MFnPlugin(plugin).deregisterNode(0x7F4A6);
}

MPlug plugOf(const MObject& node, const char* attribute) {
    return MFnDependencyNode(node).findPlug(attribute);
}

// One sheet cloth of (n + 1)^2 vertices wired to a staged solver, built once.
struct SheetScene {
    MObject solverNode;
    MObject converter;

    StagedSolver& solver() const {
        return *static_cast<StagedSolver*>(MFnDependencyNode(solverNode).userNode());
    }
    // Runs the stage in one evaluation of the solver.
    void evaluate(const std::function<void(StagedSolver&, MDataBlock&)>& stage) const {
        solver().stage = stage;
        MPlug mode = plugOf(solverNode, "panelMeshOutputMode");
        mode.setValue(mode.asInt() + 1);
        plugOf(solverNode, "outputMesh").asMObject();
    }
};

SheetScene sheetScene(int n) {
    std::string error;
    if (!wfhost::isPluginLoaded("weftrix")) {
        wfhost::loadLinkedPlugin("weftrix", initializePlugin, uninitializePlugin, error);
        wfhost::loadLinkedPlugin("stagedSolver", registerStagedSolver, deregisterStagedSolver, error);
    }
    wfhost::resetScene();
    MFnDependencyNode fn;
    const MObject shape = fn.create("mesh");
    plugOf(shape, "inMesh").setValue(waveGrid(n));
    const MObject converter = fn.create("wfConverter");
    wfhost::connectPlugs(plugOf(shape, "worldMesh").elementByLogicalIndex(0), plugOf(converter, "input"));
    const MObject cloth = fn.create("wfClothShape");
    wfhost::connectPlugs(plugOf(converter, "output"), plugOf(cloth, "inputGeometry"));
    SheetScene scene{fn.create("stagedSolver"), converter};
    wfhost::connectPlugs(plugOf(cloth, "inputGeomChangeNotify"),
                         plugOf(scene.solverNode, "inputCloth").elementByLogicalIndex(0));
    // The first build and the one that follows it.
    for (int build = 0; build < 2; ++build) {
        scene.evaluate([](StagedSolver& solver, MDataBlock& block) { solver.createSolver(block); });
    }
    return scene;
}

void handOver(StagedSolver& solver, MDataBlock& block) {
    const MDGContext context = block.context();
    solver.readSolverSettings(block);
    solver.readClothMaterials(block);
    solver.gatherConstraints(context);
    solver.gatherSprings(context);
    solver.gatherFieldForces(context);
    solver.gatherGoals(context);
    solver.gatherRestShapes(context);
}

void solverNodeArgs(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({{99, 399}, {1, 8}})
        ->ArgNames({"n", "threads"})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

void evaluationHandOver(benchmark::State& state) {
    useThreads(static_cast<int>(state.range(1)));
    const SheetScene scene = sheetScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.evaluate(handOver);
    }
}
BENCHMARK(evaluationHandOver)->Apply(solverNodeArgs);

void stepOfTheSameSheet(benchmark::State& state) {
    useThreads(static_cast<int>(state.range(1)));
    const SheetScene scene = sheetScene(static_cast<int>(state.range(0)));
    scene.evaluate(handOver);
    StepStats stats;
    for (auto _ : state) {
        scene.solver().solverApi->advance(stats);
    }
    state.counters["cg iterations"] = stats.cgIterations;
}
BENCHMARK(stepOfTheSameSheet)->Apply(solverNodeArgs);

// Process CPU time (every thread's) and wall time spent in timed stretches.
struct TimeSpent {
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
};

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

template <class Work> void timeInto(TimeSpent& spent, Work&& work) {
    const double cpuStart = processCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    work();
    spent.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    spent.cpuSeconds += processCpuSeconds() - cpuStart;
}

// A node build and the solver's set-up alone of the same merged mesh take turns in every round, so that
// the ratio compares two measures taken under the same load. Each starts with no solver alive, so that
// neither pays for freeing another and at most one solver's memory is held at a time. CPU time counts
// every thread, including those that wait for work, so at 8 threads the wall ratio is the one to read.
void buildAgainstSetupMesh(benchmark::State& state) {
    useThreads(static_cast<int>(state.range(1)));
    const SheetScene scene = sheetScene(static_cast<int>(state.range(0)));
    // The merged record a build of one cloth hands to set-up.
    MFnPluginData data(plugOf(scene.converter, "output").asMObject());
    MeshGeometry merged;
    merged.append(*static_cast<const wfMeshData*>(data.data())->geometry, 0);
    TimeSpent build;
    TimeSpent setup;
    for (auto _ : state) {
        scene.solver().solverApi.reset();
        timeInto(build, [&] {
            scene.evaluate([](StagedSolver& solver, MDataBlock& block) { solver.createSolver(block); });
        });
        scene.solver().solverApi.reset();
        wfSolverAPI api;
        timeInto(setup, [&] { benchmark::DoNotOptimize(api.setupMesh(merged)); });
    }
    const auto perRound = [&](double seconds) {
        return 1e3 * seconds / static_cast<double>(state.iterations());
    };
    state.counters["build cpu ms"] = perRound(build.cpuSeconds);
    state.counters["setupMesh cpu ms"] = perRound(setup.cpuSeconds);
    state.counters["build/setupMesh cpu"] = build.cpuSeconds / setup.cpuSeconds;
    state.counters["build/setupMesh wall"] = build.wallSeconds / setup.wallSeconds;
    state.counters["vertices"] = merged.vertexCount();
}
BENCHMARK(buildAgainstSetupMesh)->Apply(solverNodeArgs);

} // namespace
