/*
 * Runs a scene in the batch host: the command line is parsed, the host configured, the scene
 * opened and the current time stepped frame by frame. Moving the time comes first in each frame;
 * pulled plugs and mesh files follow, and both read the graph at that time. The current time and
 * the interrupt requests are state of the host, not of this code, so the order of the calls
 * matters. A frame's outcome travels up as an enum and becomes the exit status.
 */
#include "app/SceneRunner.h"

#include "app/ObjWriter.h"

#include <maya/MAnimControl.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MPointArray.h>
#include <maya/MSelectionList.h>

#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>

namespace {

const char* const kUsage =
    "usage: weftrix [--plugin-path DIR]... [--start FRAME [--end FRAME]] [--pull PLUG]... "
    "[--mesh PLUG]... [--out FOLDER] [--no-display] SCENE";

// Evaluates every plug at the current time and prints it; false when one cannot be evaluated.
bool pullAll(const std::vector<std::string>& pulls) {
    const double frame = MAnimControl::currentTime().as(MTime::uiUnit());
    for (const std::string& plug : pulls) {
        MString value;
        // Reading the attribute makes the dependency graph compute it if it is out of date. The
        // first failure ends the loop, so later plugs are not printed.
        if (!MGlobal::executeCommand(MString("getAttr \"") + plug.c_str() + "\"", value)) {
            return false;
        }
        std::printf("frame %g: %s = %s\n", frame, plug.c_str(), value.asChar());
    }
    std::fflush(stdout);
    return true;
}

// The mesh that the plug "node.attribute" holds at the current time; false when there is none.
bool evaluateMesh(const std::string& name, std::vector<double>& positions, std::vector<int>& faceSizes,
                  std::vector<int>& faceVertices) {
    // Splits at the first dot: "cloth.outMesh" gives the node "cloth" and the attribute "outMesh".
    // A name without a dot is refused.
    const std::size_t dot = name.find('.');
    MSelectionList list;
    MObject node;
    if (dot == std::string::npos || !list.add(MString(name.substr(0, dot).c_str())) ||
        !list.getDependNode(0, node)) {
        return false;
    }
    MStatus status;
    const MPlug plug = MFnDependencyNode(node).findPlug(MString(name.substr(dot + 1).c_str()), true, &status);
    // When the plug was not found, a null object goes in and the function set reports failure in
    // the same status, so one check below covers both cases.
    const MFnMesh mesh(status ? plug.asMObject() : MObject(), &status);
    MPointArray points;
    MIntArray counts, vertices;
    if (!status || !mesh.getPoints(points) || !mesh.getVertices(counts, vertices)) {
        return false;
    }
    // The caller reuses these vectors from plug to plug, so their old contents must be replaced,
    // not appended to.
    positions.clear();
    for (unsigned i = 0; i < points.length(); ++i) {
        positions.insert(positions.end(), {points[i].x, points[i].y, points[i].z});
    }
    faceSizes.assign(&counts[0], &counts[0] + counts.length());
    faceVertices.assign(&vertices[0], &vertices[0] + vertices.length());
    return true;
}

// Writes every mesh plug at the current time as FOLDER/node.attribute.FRAME.obj; false when one fails.
bool writeMeshes(const SceneOptions& options) {
    const double frame = MAnimControl::currentTime().as(MTime::uiUnit());
    std::error_code error;
    // Runs even when no mesh is asked for. A failure is not reported here but when a file in the
    // folder cannot be written.
    std::filesystem::create_directories(options.outputFolder, error);
    std::vector<double> positions;
    std::vector<int> faceSizes, faceVertices;
    for (const std::string& name : options.meshes) {
        char suffix[32];
        // File names carry whole frames: 12.4 is rounded to 12 and gives ".0012.obj", while the
        // printed line keeps the exact frame.
        std::snprintf(suffix, sizeof suffix, ".%04ld.obj", std::lround(frame));
        const std::string path = (std::filesystem::path(options.outputFolder) / (name + suffix)).string();
        if (!evaluateMesh(name, positions, faceSizes, faceVertices)) {
            MGlobal::displayError(MString("The plug '") + name.c_str() + "' holds no mesh.");
            return false;
        }
        if (!writeObj(path, positions.data(), static_cast<int>(positions.size() / 3), faceSizes,
                      faceVertices)) {
            MGlobal::displayError(MString("Cannot write ") + path.c_str() + ".");
            return false;
        }
        std::printf("frame %g: wrote %s\n", frame, path.c_str());
    }
    return true;
}

// An interruption is kept apart from a failure because it ends the process with a status of its
// own.
enum class FrameOutcome { kDone, kFailed, kInterrupted };

// Moves the current time, which lets the host evaluate what it displays, then does everything the command
// line asks for at that time. An interrupted frame stops there: what it left is not the frame.
FrameOutcome evaluateFrame(const MTime& time, const SceneOptions& options) {
    const double frame = time.as(MTime::uiUnit());
    // The comparison is exact: with a start of 1, an interrupt at 3 matches the third step, but
    // 2.5 matches none.
    const bool interruptHere = options.interruptAt && *options.interruptAt == frame;
    if (interruptHere) {
        // Requested before the time moves, because the move itself already lets the host compute
        // what it displays.
        wfhost::requestInterruptAt(1, 1);
    }
    MAnimControl::setCurrentTime(time);
    if (interruptHere) {
        wfhost::requestInterruptAt(0, 0);
    }
    // Checked before the pulls and the mesh files, so that nothing from a half-computed frame is
    // printed or written.
    if (wfhost::takeInterruptNotice()) {
        std::printf("interrupted at frame %g\n", frame);
        std::fflush(stdout);
        return FrameOutcome::kInterrupted;
    }
    // The meshes are not written when a pull fails.
    return pullAll(options.pulls) && writeMeshes(options) ? FrameOutcome::kDone : FrameOutcome::kFailed;
}

int exitStatus(FrameOutcome outcome) {
    switch (outcome) {
    case FrameOutcome::kDone:
        return 0;
    case FrameOutcome::kInterrupted:
        return kInterruptedStatus;
    default:
        return 1;
    }
}

extern "C" void interruptKey(int) {
    wfhost::requestInterruptFromSignal();
}

} // namespace

// The host state and the plug-in folders are set before the scene is opened, because opening it
// loads the plug-ins it requires.
int runScene(const SceneOptions& options) {
    wfhost::setMayaState(MGlobal::kBatch);
    wfhost::echoMessages(true);
    wfhost::setDisplayRefresh(options.display);
    wfhost::addPluginSearchFolder(std::filesystem::path(options.scene).parent_path().string());
    for (const std::string& folder : options.pluginFolders) {
        wfhost::addPluginSearchFolder(folder);
    }
    if (!MFileIO::open(MString(options.scene.c_str()))) {
        return 1;
    }
    // Installed after the scene is open; until then Ctrl-C keeps the effect it had before.
    std::signal(SIGINT, interruptKey);
    if (!options.start) {
        return exitStatus(evaluateFrame(MAnimControl::currentTime(), options));
    }
    const double start = *options.start;
    // Whole steps from the start that do not pass the end, plus the start itself: 1 to 3.5 gives
    // floor(2.5) + 1 = 3 frames, namely 1, 2 and 3. Without an end the count is 1.
    const long frames = std::lround(std::floor(options.end.value_or(start) - start)) + 1;
    for (long i = 0; i < frames; ++i) {
        const FrameOutcome outcome =
            evaluateFrame(MTime(start + static_cast<double>(i), MTime::uiUnit()), options);
        if (outcome != FrameOutcome::kDone) {
            return exitStatus(outcome);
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
