#include "app/SceneRunner.h"

#include <maya/MAnimControl.h>
#include <maya/MFileIO.h>
#include <maya/MGlobal.h>

#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

const char* const kUsage =
    "usage: weftrix [--plugin-path DIR]... [--start FRAME [--end FRAME]] [--pull PLUG]... SCENE";

// Evaluates every plug at the current time and prints it; false when one cannot be evaluated.
bool pullAll(const std::vector<std::string>& pulls) {
    const double frame = MAnimControl::currentTime().as(MTime::uiUnit());
    for (const std::string& plug : pulls) {
        MString value;
        if (!MGlobal::executeCommand(MString("getAttr \"") + plug.c_str() + "\"", value)) {
            return false;
        }
        std::printf("frame %g: %s = %s\n", frame, plug.c_str(), value.asChar());
    }
    std::fflush(stdout);
    return true;
}

} // namespace

int runScene(const SceneOptions& options) {
    wfhost::setMayaState(MGlobal::kBatch);
    wfhost::echoMessages(true);
    wfhost::addPluginSearchFolder(std::filesystem::path(options.scene).parent_path().string());
    for (const std::string& folder : options.pluginFolders) {
        wfhost::addPluginSearchFolder(folder);
    }
    if (!MFileIO::open(MString(options.scene.c_str()))) {
        return 1;
    }
    if (!options.start) {
        return pullAll(options.pulls) ? 0 : 1;
    }
    const double start = *options.start;
    const long frames = std::lround(std::floor(options.end.value_or(start) - start)) + 1;
    for (long i = 0; i < frames; ++i) {
        MAnimControl::setCurrentTime(MTime(start + static_cast<double>(i), MTime::uiUnit()));
        if (!pullAll(options.pulls)) {
            return 1;
        }
    }
    return 0;
}

int runSceneCommandLine(int argc, const char* const argv[]) {
    std::string error;
    const auto options = parseSceneOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "weftrix: %s\n%s\n", error.c_str(), kUsage);
        return 2;
    }
    return runScene(*options);
}
