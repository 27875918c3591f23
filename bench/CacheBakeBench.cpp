// Playback through the cache node beside a plain read of the same bytes, and one baked frame split into the
// host's evaluation of the mesh and the writing of its file. Grids of 10k and 160k vertices.
#include "WaveGrid.h"

#include "nodes/cloth/BakeSampler.h"
#include "nodes/cloth/BakeVelocities.h"
#include "nodes/cloth/FrameFileNames.h"
#include "nodes/cloth/PluginFiles.h"

#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPointArray.h>
#include <maya/MSelectionList.h>
#include <maya/MTypes.h>

#include <wfhost/HostControl.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

PLUGIN_EXPORT MStatus initializePlugin(MObject object);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject object);

namespace {

constexpr int kFrames = 10;

class CacheFolder {
public:
    CacheFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "weftrix-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~CacheFolder() { std::filesystem::remove_all(path_); }
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;
    std::string operator/(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A scene of a grid mesh, a cache node on it, a bake file of kFrames frames and the per-frame files of
// frames 1 to kFrames. A keyed grid moves its first point over the frames, so that each frame evaluates it
// anew.
class CacheScene {
public:
    CacheScene(int n, bool keyed) : vertices_((n + 1) * (n + 1)) {
        if (!wfhost::isPluginLoaded("weftrix")) {
            std::string error;
            wfhost::loadLinkedPlugin("weftrix", initializePlugin, uninitializePlugin, error);
        }
        wfhost::resetScene();
        MFnDependencyNode fn;
        fn.create("mesh", "gridShape");
        MFnDependencyNode(fn.object()).findPlug("inMesh").setValue(waveGrid(n));
        if (keyed) {
            MGlobal::executeCommand("createNode animCurveTL -n key; setAttr \"key.ktv[0:1]\" 1 0 10 1; "
                                    "connectAttr key.output gridShape.pnts[0].pntx");
        }
        cache_ = fn.create("wfCache", "cache");
        MGlobal::executeCommand(
            "connectAttr gridShape.outMesh cache.input; connectAttr time1.outTime cache.time");
        const std::vector<double> frame(static_cast<std::size_t>(3 * vertices_), 0.25);
        const std::vector<double> state(static_cast<std::size_t>(12 * vertices_), 0.25);
        std::string bake;
        for (int k = 1; k <= kFrames; ++k) {
            bake.append(reinterpret_cast<const char*>(frame.data()), frame.size() * sizeof(double));
            writeFileAtomically(frameFileName(folder_ / "frames", k), {std::as_bytes(std::span(state))});
        }
        writeFileAtomically(folder_ / "bake", {std::as_bytes(std::span(bake.data(), bake.size()))});
    }

    void play(bool perFrame) const {
        plug("cacheName").setValue(MString((folder_ / (perFrame ? "frames" : "bake")).c_str()));
        plug("perFrameCache").setValue(perFrame);
        plug("startTime").setValue(1);
    }
    MPlug plug(const char* attribute) const { return MFnDependencyNode(cache_).findPlug(attribute); }
    std::string file(const char* name) const { return folder_ / name; }
    long vertices() const { return vertices_; }

private:
    long vertices_;
    CacheFolder folder_;
    MObject cache_;
};

void perVertex(benchmark::State& state, long vertices) {
    state.counters["vertices"] = static_cast<double>(vertices);
    state.SetBytesProcessed(state.iterations() * 24 * vertices);
}

// One whole frame shown per round, alternating between two so that each round reads and plays anew.
void cachePlayback(benchmark::State& state, bool perFrame) {
    const CacheScene scene(static_cast<int>(state.range(0)), false);
    scene.play(perFrame);
    const MPlug output = scene.plug("output");
    int frame = 3;
    for (auto _ : state) {
        frame = 7 - frame;
        MGlobal::viewFrame(frame);
        benchmark::DoNotOptimize(output.asMObject());
    }
    perVertex(state, scene.vertices());
}
void cachePlaybackSingleFile(benchmark::State& state) {
    cachePlayback(state, false);
}
void cachePlaybackPerFrame(benchmark::State& state) {
    cachePlayback(state, true);
}
BENCHMARK(cachePlaybackSingleFile)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);
BENCHMARK(cachePlaybackPerFrame)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);

// The same 24n bytes read with nothing around them: from the open bake file, and from a per-frame file
// opened and closed each time.
void plainReadBakeFrame(benchmark::State& state) {
    const CacheScene scene(static_cast<int>(state.range(0)), false);
    std::vector<double> buffer(static_cast<std::size_t>(3 * scene.vertices()));
    const auto bytes = static_cast<ssize_t>(buffer.size() * sizeof(double));
    const int descriptor = ::open(scene.file("bake").c_str(), O_RDONLY | O_CLOEXEC);
    off_t offset = 0;
    for (auto _ : state) {
        offset = bytes * 3 - offset;
        if (::pread(descriptor, buffer.data(), static_cast<std::size_t>(bytes), offset) != bytes) {
            std::abort();
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    ::close(descriptor);
    perVertex(state, scene.vertices());
}
void plainReadFrameFile(benchmark::State& state) {
    const CacheScene scene(static_cast<int>(state.range(0)), false);
    std::vector<double> buffer(static_cast<std::size_t>(3 * scene.vertices()));
    const auto bytes = static_cast<ssize_t>(buffer.size() * sizeof(double));
    int frame = 3;
    for (auto _ : state) {
        frame = 7 - frame;
        const int descriptor =
            ::open(frameFileName(scene.file("frames"), frame).c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0 || ::read(descriptor, buffer.data(), static_cast<std::size_t>(bytes)) != bytes) {
            std::abort();
        }
        ::close(descriptor);
        benchmark::DoNotOptimize(buffer.data());
    }
    perVertex(state, scene.vertices());
}
BENCHMARK(plainReadBakeFrame)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);
BENCHMARK(plainReadFrameFile)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);

// What every playback hands the host besides the read: a new mesh copied from the input with the played
// points set on it.
void outputMeshAlone(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const MObject grid = waveGrid(n);
    MPointArray points;
    MFnMesh(grid).getPoints(points);
    for (auto _ : state) {
        MObject copy = MFnMeshData().create();
        MFnMesh copyFn;
        copyFn.copy(grid, copy);
        copyFn.setObject(copy);
        copyFn.setPoints(points);
        benchmark::DoNotOptimize(copy);
    }
    perVertex(state, static_cast<long>(points.length()));
}
BENCHMARK(outputMeshAlone)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);

// One baked frame, first half: the scene moved to the frame and the keyed mesh evaluated and read.
void bakeFrameEvaluation(benchmark::State& state) {
    const CacheScene scene(static_cast<int>(state.range(0)), true);
    MSelectionList selection;
    selection.add("gridShape");
    MDagPath shape;
    selection.getDagPath(0, shape);
    const BakeSampler sampler(shape, MSpace::kObject);
    std::vector<double> positions;
    int frame = 3;
    for (auto _ : state) {
        frame = 7 - frame;
        sampler.sample(frame, positions);
        benchmark::DoNotOptimize(positions.data());
    }
    perVertex(state, scene.vertices());
}
BENCHMARK(bakeFrameEvaluation)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);

// Second half of a per-frame bake's frame: the velocities, and the 96n-byte state file written through a
// staged file and renamed into place.
void bakeFrameWrite(benchmark::State& state) {
    const CacheScene scene(static_cast<int>(state.range(0)), false);
    const auto block = static_cast<std::size_t>(3 * scene.vertices());
    const std::vector<double> positions(block, 0.5);
    std::vector<double> values(4 * block);
    const std::span<double> all(values);
    const std::string file = scene.file("written.0001");
    for (auto _ : state) {
        bakeVelocities(static_cast<int>(scene.vertices()), {0.04, 0.04, 0.04},
                       {positions, positions, positions, positions},
                       {all.subspan(0, block), all.subspan(block, block), all.subspan(2 * block, block),
                        all.subspan(3 * block, block)});
        if (writeFileAtomically(file, {std::as_bytes(all)})) {
            state.SkipWithError("write failed");
        }
    }
    perVertex(state, scene.vertices());
}
BENCHMARK(bakeFrameWrite)->Arg(99)->Arg(399)->Unit(benchmark::kMillisecond);

} // namespace
