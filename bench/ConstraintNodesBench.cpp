// The constraint nodes' per-evaluation work on garment-sized meshes: a collider's offset output, with its
// points and normals, and an attach spring's binding of source vertices to a target surface.
#include "WaveGrid.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MTypes.h>

#include <wfhost/HostControl.h>

#include <benchmark/benchmark.h>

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

} // namespace
