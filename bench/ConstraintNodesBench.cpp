// The constraint nodes' per-evaluation work on garment-sized meshes: a collider's offset output, with its
// points and normals, an attach spring's binding of source vertices to a target surface, and an attach
// constraint's targets from its stored binding and its binding of held points.
#include "WaveGrid.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MTypes.h>
#include <maya/MVectorArray.h>

#include <wfhost/HostControl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

PLUGIN_EXPORT MStatus initializePlugin(MObject object);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject object);

namespace {

// A new scene with the plug-in's node types, which this program links in.
void freshScene() {
    if (!wfhost::isPluginLoaded("weftrix")) {
        std::string error;
        wfhost::loadLinkedPlugin("weftrix", initializePlugin, uninitializePlugin, error);
    }
    wfhost::resetScene();
}

MPlug plugOf(const MObject& node, const char* attribute) {
    return MFnDependencyNode(node).findPlug(attribute);
}

// Each round changes the offset and pulls the output: the maps are in place after the first round.
void colliderOutput(benchmark::State& state) {
    freshScene();
    const int n = static_cast<int>(state.range(0));
    MFnDependencyNode fn;
    const MObject collider = fn.create("wfColliderShape");
    plugOf(collider, "input").setValue(waveGrid(n));
    MPlug offset = plugOf(collider, "offset");
    const MPlug output = plugOf(collider, "output");
    double value = 0.1;
    for (auto _ : state) {
        value = 0.4 - value;
        offset.setValue(value);
        benchmark::DoNotOptimize(output.asMObject());
    }
    const double vertices = (n + 1.0) * (n + 1.0);
    state.counters["vertices"] = vertices;
    state.counters["per vertex"] = benchmark::Counter(
        vertices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(colliderOutput)->Arg(99)->Arg(315)->Unit(benchmark::kMillisecond);

// 1,000 source vertices of a 32 x 30 grid lifted above the target, bound anew each round.
void attachSpringBinding(benchmark::State& state) {
    freshScene();
    const int n = static_cast<int>(state.range(0));
    MFnDependencyNode fn;
    const MObject attach = fn.create("wfAttachSpringShape");
    plugOf(attach, "targetMesh").setValue(waveGrid(n));
    plugOf(attach, "sourceMesh").setValue(waveGrid(31));
    MIntArray ids;
    for (int i = 0; i < 1000; ++i) {
        ids.append(i);
    }
    MPlug sourceIds = plugOf(attach, "sourceVertexIds");
    const MPlug bound = plugOf(attach, "outputVertexIds");
    for (auto _ : state) {
        sourceIds.setValue(MFnIntArrayData().create(ids));
        benchmark::DoNotOptimize(bound.asMObject());
    }
    state.counters["triangles"] = 2.0 * n * n;
    state.counters["per bound vertex"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(attachSpringBinding)->Arg(71)->Arg(224)->Unit(benchmark::kMillisecond);

// `count` positions spread over a wave grid of side n, a little off its surface.
MVectorArray heldAbove(int n, int count) {
    MVectorArray held;
    for (int k = 0; k < count; ++k) {
        const double x = std::fmod(0.618034 * k, 1.0) * n;
        const double y = (k + 0.5) / count * n;
        held.append(MVector(x, y, 0.3 * std::sin(0.7 * x) * std::cos(0.5 * y) + 0.05 * std::sin(k)));
    }
    return held;
}

// An attach constraint over a wave grid of side n, holding `count` points.
MObject attachConstraint(int n, int count) {
    MFnDependencyNode fn;
    const MObject attach = fn.create("wfAttachConstraintShape");
    plugOf(attach, "inputMesh").setValue(waveGrid(n));
    MIntArray ids;
    for (int k = 0; k < count; ++k) {
        ids.append(k);
    }
    plugOf(attach, "vertexIndices").setValue(MFnIntArrayData().create(ids));
    plugOf(attach, "initPositions").setValue(MFnVectorArrayData().create(heldAbove(n, count)));
    return attach;
}

// Each round hands the node a target of the same counts and pulls the targets from the stored binding.
void attachConstraintEvaluation(benchmark::State& state) {
    freshScene();
    const int held = static_cast<int>(state.range(0));
    const MObject attach = attachConstraint(71, held);
    plugOf(attach, "update").setValue(true);
    const MPlug targets = plugOf(attach, "outputPositions");
    benchmark::DoNotOptimize(targets.asMObject());
    const MObject shapes[2] = {waveGrid(71), waveGrid(71)};
    MPlug target = plugOf(attach, "inputMesh");
    int round = 0;
    for (auto _ : state) {
        target.setValue(shapes[++round % 2]);
        benchmark::DoNotOptimize(targets.asMObject());
    }
    state.counters["held points"] = held;
    state.counters["per held point"] =
        benchmark::Counter(held, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(attachConstraintEvaluation)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void countBoundPoints(benchmark::State& state, int n) {
    state.counters["triangles"] = 2.0 * n * n;
    state.counters["per bound point"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 1,000 held points bound anew each round to the same target of 2 n^2 triangles, as when the user asks for
// a binding again.
void attachConstraintBinding(benchmark::State& state) {
    freshScene();
    const int n = static_cast<int>(state.range(0));
    const MObject attach = attachConstraint(n, 1000);
    MPlug update = plugOf(attach, "update");
    const MPlug targets = plugOf(attach, "outputPositions");
    for (auto _ : state) {
        update.setValue(true);
        benchmark::DoNotOptimize(targets.asMObject());
    }
    countBoundPoints(state, n);
}
BENCHMARK(attachConstraintBinding)->Arg(71)->Arg(224)->Unit(benchmark::kMillisecond);

// The same, but each round's target has a vertex moved since the last binding, so that the node has to make
// its triangle copy of the target anew.
void attachConstraintBindingToAMovedTarget(benchmark::State& state) {
    freshScene();
    const int n = static_cast<int>(state.range(0));
    const MObject attach = attachConstraint(n, 1000);
    const MObject shapes[2] = {waveGrid(n), waveGrid(n)};
    MFnMesh(shapes[1]).setPoint(0, MPoint(0.0, 0.0, 1.0));
    MPlug target = plugOf(attach, "inputMesh");
    MPlug update = plugOf(attach, "update");
    const MPlug targets = plugOf(attach, "outputPositions");
    int round = 0;
    for (auto _ : state) {
        target.setValue(shapes[++round % 2]);
        update.setValue(true);
        benchmark::DoNotOptimize(targets.asMObject());
    }
    countBoundPoints(state, n);
}
BENCHMARK(attachConstraintBindingToAMovedTarget)->Arg(71)->Arg(224)->Unit(benchmark::kMillisecond);

// The first binding to a target never seen before: each round's target is a new mesh, made outside the
// timing, with a vertex moved from the last one's, of which nothing the host derives from its polygons is
// known yet.
void attachConstraintBindingToANewTarget(benchmark::State& state) {
    freshScene();
    const int n = static_cast<int>(state.range(0));
    const MObject attach = attachConstraint(n, 1000);
    MPlug target = plugOf(attach, "inputMesh");
    MPlug update = plugOf(attach, "update");
    const MPlug targets = plugOf(attach, "outputPositions");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const MObject shape = waveGrid(n);
        MFnMesh(shape).setPoint(0, MPoint(0.0, 0.0, 1e-3 * ++round));
        state.ResumeTiming();
        target.setValue(shape);
        update.setValue(true);
        benchmark::DoNotOptimize(targets.asMObject());
    }
    countBoundPoints(state, n);
}
BENCHMARK(attachConstraintBindingToANewTarget)->Arg(71)->Arg(224)->Unit(benchmark::kMillisecond);

} // namespace
