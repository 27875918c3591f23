// The node command's sub-commands for a cloth node: its resolved cache, a new initial pose, its map and
// plasticity files and its neutral maps.
#include "plugin/NodeSubcommands.h"

#include "nodes/cloth/wfCloth.h"
#include "nodes/solver/wfSolver.h"

#include <maya/MFnMesh.h>
#include <maya/MPointArray.h>
#include <maya/MPxCommand.h>

namespace weftrix {
namespace {

MStatus textResult(const MString& text) {
    MPxCommand::clearResult();
    MPxCommand::setResult(text);
    return MS::kSuccess;
}

// The parts of the cache base name as the cloth resolved it at its last evaluation.
MStatus resolvedCacheName(wfCloth& cloth, const SubcommandCall&) {
    return textResult(cloth.resolvedCacheName);
}

MStatus resolvedCacheFolder(wfCloth& cloth, const SubcommandCall&) {
    return textResult(cloth.resolvedCacheFolder);
}

wfSolver* solverOf(const wfCloth& cloth) {
    // findSolver answers only a node of the solver's type id, which is this class.
    return static_cast<wfSolver*>(cloth.findSolver());
}

// Gives the cloth the world positions of the mesh named by the argument as its rest-state positions.
MStatus updateInitialPose(wfCloth& cloth, const SubcommandCall& call) {
    MSelectionList list;
    MDagPath meshPath;
    if (!addExactName(list, call.argument) || !list.getDagPath(0, meshPath)) {
        return refuse("Non-existing node");
    }
    wfSolver* const solver = solverOf(cloth);
    if (solver == nullptr) {
        return refuse("No solver is connected to this cloth");
    }
    if (!extendToMeshShape(meshPath)) {
        return refuse("Updating initial pose failed");
    }
    MPointArray points;
    MFnMesh(meshPath).getPoints(points, MSpace::kWorld);
    if (!solver->updateInitialPose(call.node, points)) {
        return refuse("Updating initial pose failed (solver)");
    }
    return MS::kSuccess;
}

// A file operation's outcome as the result, 1 or 0; a failure names the cloth and the file.
MStatus fileOutcome(bool succeeded, const wfCloth& cloth, const char* failureText, const MString& file) {
    MPxCommand::setResult(succeeded ? 1 : 0);
    return succeeded ? MStatus(MS::kSuccess) : refuse(cloth.name() + failureText + file);
}

MStatus saveAttributeMaps(wfCloth& cloth, const SubcommandCall& call) {
    return fileOutcome(cloth.saveAttributeMaps(call.argument), cloth,
                       " : saving attribute maps faield : ", call.argument);
}

MStatus openAttributeMaps(wfCloth& cloth, const SubcommandCall& call) {
    return fileOutcome(cloth.openAttributeMaps(call.argument), cloth,
                       " : loading attribute maps faield : ", call.argument);
}

// The plastic bend state of the cloth to or from a file, through the solver that simulates it.
MStatus hysteresisFile(wfCloth& cloth, const SubcommandCall& call,
                       bool (wfSolver::*operation)(const MObject&, const MString&), const char* failureText) {
    wfSolver* const solver = solverOf(cloth);
    if (solver == nullptr) {
        return refuse("No solver is connected to this cloth");
    }
    return fileOutcome((solver->*operation)(call.node, call.argument), cloth, failureText, call.argument);
}

MStatus saveHysteresis(wfCloth& cloth, const SubcommandCall& call) {
    return hysteresisFile(cloth, call, &wfSolver::saveHysteresis, ": saving hysteresis file failed :");
}

MStatus openHysteresis(wfCloth& cloth, const SubcommandCall& call) {
    return hysteresisFile(cloth, call, &wfSolver::openHysteresis, ": loading hysteresis file failed :");
}

MStatus initMaps(wfCloth& cloth, const SubcommandCall&) {
    cloth.initMaps(true);
    return MS::kSuccess;
}

const Subcommand<wfCloth> kClothSubcommands[] = {
    {"getResolvedCacheName", resolvedCacheName}, {"getResolvedCacheFolder", resolvedCacheFolder},
    {"updateInitialPose", updateInitialPose},    {"saveAttributeMaps", saveAttributeMaps},
    {"openAttributeMaps", openAttributeMaps},    {"saveHysteresis", saveHysteresis},
    {"openHysteresis", openHysteresis},          {"initMaps", initMaps},
};

} // namespace

MStatus runClothSubcommand(wfCloth& cloth, const SubcommandCall& call) {
    return runNamed(kClothSubcommands, cloth, call);
}

} // namespace weftrix
