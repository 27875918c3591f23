// One frame of a cloth scene as the host evaluates it (the solver node's frame logic, its input gathering,
// its saved states, its outputs and the cloth storing the frame) against the solver's own steps in that
// frame, on sheets of 10k and 40k vertices at 1 and 5 samples per frame. The CPU column is the process's
// (every thread's), beside the CG iterations per sample and the machine's load.
#include "BenchSystems.h"
#include "WaveGrid.h"

#include <maya/MAnimControl.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MTypes.h>

#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

PLUGIN_EXPORT MStatus initializePlugin(MObject object);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject object);

namespace {

MPlug plugOf(const MObject& node, const char* attribute) {
    return MFnDependencyNode(node).findPlug(attribute);
}

// The value after `label` in the statistics line.
double statistic(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    return at == std::string::npos ? 0.0 : std::stod(line.substr(at + label.size()));
}

// A sheet of (n + 1)^2 vertices made a cloth and wired to a solver node the whole way, storing its frames in
// a folder of its own.
MObject frameScene(int n, int samples, const std::filesystem::path& cache) {
    std::string error;
    if (!wfhost::isPluginLoaded("weftrix")) {
        wfhost::loadLinkedPlugin("weftrix", initializePlugin, uninitializePlugin, error);
    }
    wfhost::resetScene();
    wfhost::setMayaState(MGlobal::kBatch);
    MFnDependencyNode fn;
    const MObject shape = fn.create("mesh");
    plugOf(shape, "inMesh").setValue(waveGrid(n));
    const MObject converter = fn.create("wfConverter");
    const MObject cloth = fn.create("wfClothShape");
    const MObject solver = fn.create("wfSolverShape");
    const MObject time = wfhost::findNode("time1");
    wfhost::connectPlugs(plugOf(shape, "worldMesh").elementByLogicalIndex(0), plugOf(converter, "input"));
    wfhost::connectPlugs(plugOf(converter, "output"), plugOf(cloth, "inputGeometry"));
    wfhost::connectPlugs(plugOf(cloth, "inputGeomChangeNotify"),
                         plugOf(solver, "inputCloth").elementByLogicalIndex(0));
    wfhost::connectPlugs(plugOf(solver, "currentState").elementByLogicalIndex(0),
                         plugOf(cloth, "currentState"));
    wfhost::connectPlugs(plugOf(cloth, "clothState"), plugOf(solver, "clothState").elementByLogicalIndex(0));
    wfhost::connectPlugs(plugOf(time, "outTime"), plugOf(cloth, "currentTime"));
    wfhost::connectPlugs(plugOf(time, "outTime"), plugOf(solver, "currentTime"));
    plugOf(cloth, "cacheFolder").setValue(MString(cache.string().c_str()));
    plugOf(cloth, "cacheName").setValue(MString("sheet"));
    plugOf(solver, "frameSamples").setValue(samples);
    return cloth;
}

void solverFrame(benchmark::State& state) {
    useThreads(8);
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("weftrix-frame-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(cache);
    const MObject cloth =
        frameScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), cache);
    const auto goTo = [&](int frame) {
        MAnimControl::setCurrentTime(MTime(frame, MTime::uiUnit()));
        plugOf(cloth, "outputMesh").asMObject();
    };
    // The first frames build the solver twice.
    int frame = 0;
    for (; frame < 2; ++frame) {
        goTo(frame);
    }
    double solverSeconds = 0.0;
    double outsideSteps = 0.0;
    double cgPerSample = 0.0;
    for (auto _ : state) {
        wfhost::clearMessages();
        goTo(frame++);
        for (const auto& message : wfhost::messages()) {
            if (message.text.find(" FRAME ") != std::string::npos) {
                const double total = statistic(message.text, "TOT:");
                const double dependencies = statistic(message.text, "DEP:");
                solverSeconds += total - dependencies;
                outsideSteps += dependencies;
                cgPerSample += statistic(message.text, "#CG:");
            }
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["solver s/frame"] = solverSeconds / frames;
    state.counters["DEP s/frame"] = outsideSteps / frames;
    state.counters["CG iterations/sample"] = cgPerSample / frames;
    // The machine is shared: its load while the frames ran tells how far the wall times can be trusted.
    double load = 0.0;
    state.counters["load (1 min)"] = ::getloadavg(&load, 1) == 1 ? load : -1.0;
    // The frame's wall time over the solver's steps: 1.1 is a tenth spent gathering, saving states,
    // writing the outputs and storing the cloth's frame.
    state.counters["wall / solver"] =
        benchmark::Counter(solverSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(cache);
}
BENCHMARK(solverFrame)
    ->ArgsProduct({{99, 199}, {1, 5}})
    ->ArgNames({"n", "samples"})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
