// One frame of an active cloth shape with 10k and 160k vertices: the solver node's state taken in, the
// points set, the output mesh built and the output shape looked up. "kept" is a frame whose state file is
// stored already (the cloth only checks its size); "written" rewrites it every frame (atomic write with
// fsync), so the difference is the file I/O. Compare the kept figures with one solver step of the same size
// (StepBench).
#include "WaveGrid.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MTypes.h>

#include <wfhost/HostControl.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

PLUGIN_EXPORT MStatus initializePlugin(MObject object);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject object);

namespace {

class CacheFolder {
public:
    CacheFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "weftrix-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~CacheFolder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

MPlug plugOf(const MObject& node, const char* attribute) {
    return MFnDependencyNode(node).findPlug(attribute);
}

// A cloth made from an n x n wave grid, its output feeding a mesh shape, its cache in the folder.
MObject clothOfGrid(int n, const CacheFolder& folder) {
    if (!wfhost::isPluginLoaded("weftrix")) {
        std::string error;
        wfhost::loadLinkedPlugin("weftrix", initializePlugin, uninitializePlugin, error);
    }
    wfhost::resetScene();
    MFnDependencyNode fn;
    const MObject converter = fn.create("wfConverter", "converter");
    plugOf(converter, "input").setValue(waveGrid(n));
    const MObject cloth = fn.create("wfClothShape", "clothShape");
    fn.create("mesh", "outputShape");
    MGlobal::executeCommand("connectAttr converter.output clothShape.inputGeometry");
    MGlobal::executeCommand("connectAttr time1.outTime clothShape.currentTime");
    MGlobal::executeCommand("connectAttr clothShape.outputMesh outputShape.inMesh");
    plugOf(cloth, "cacheFolder").setValue(MString(folder.path().c_str()));
    plugOf(cloth, "cacheName").setValue(MString("shirt"));
    return cloth;
}

void clothFrame(benchmark::State& state, bool rewritten) {
    const CacheFolder folder;
    const int n = static_cast<int>(state.range(0));
    const MObject cloth = clothOfGrid(n, folder);
    const int vertices = (n + 1) * (n + 1);
    plugOf(cloth, "currentStateNumVertices").setValue(vertices);
    plugOf(cloth, "currentStateNumSubframes").setValue(1);
    plugOf(cloth, "partialResimulation").setValue(rewritten);
    MPlug stateVector = plugOf(cloth, "currentStateVector");
    const MObject delivered = MFnDoubleArrayData().create(MDoubleArray(12u * vertices, 0.25));
    const MPlug output = plugOf(cloth, "outputMesh");
    // The first frame loads the garment and stores the frame.
    stateVector.setValue(delivered);
    benchmark::DoNotOptimize(output.asMObject());
    for (auto _ : state) {
        stateVector.setValue(delivered);
        benchmark::DoNotOptimize(output.asMObject());
    }
    state.counters["vertices"] = vertices;
}

void clothFrameKept(benchmark::State& state) {
    clothFrame(state, false);
}
void clothFrameWritten(benchmark::State& state) {
    clothFrame(state, true);
}
BENCHMARK(clothFrameKept)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);
BENCHMARK(clothFrameWritten)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);

} // namespace
