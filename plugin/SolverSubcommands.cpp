// The node command's sub-commands for a solver node: tweaks, velocities and collision colours.
#include "plugin/NodeSubcommands.h"

#include "nodes/cloth/wfCloth.h"
#include "nodes/solver/wfSolver.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>

namespace weftrix {
namespace {

// Moves the offsets given to the selected mesh (the cloth's output) into the simulation of the cloth
// named by the argument.
MStatus updateTweaks(wfSolver& solver, const SubcommandCall& call) {
    MSelectionList list;
    MGlobal::getActiveSelectionList(list);
    MDagPath meshPath;
    if (!list.getDagPath(0, meshPath) || !extendToMeshShape(meshPath)) {
        return refuse("Select a mesh object");
    }
    list.clear();
    MDagPath clothPath;
    if (!addExactName(list, call.argument) || !list.getDagPath(0, clothPath)) {
        return refuse("Specify a cloth object");
    }
    const MObject cloth = clothPath.node();
    MStatus status;
    const MFnDependencyNode clothNode(cloth, &status);
    if (!status || clothNode.userNode() == nullptr || clothNode.typeId() != wfCloth::id) {
        return refuse("The given object is not a cloth");
    }
    if (!solver.updateTweaks(cloth, meshPath)) {
        return refuse("updateTweaks failed");
    }
    return MS::kSuccess;
}

MStatus clearVelocity(wfSolver& solver, const SubcommandCall&) {
    solver.clearVelocity();
    return MS::kSuccess;
}

MStatus updateCollisionColorMap(wfSolver& solver, const SubcommandCall&) {
    if (!solver.updateCollisionColorMap()) {
        return refuse("updateCollisionColorMap failed");
    }
    return MS::kSuccess;
}

const Subcommand<wfSolver> kSolverSubcommands[] = {
    {"updateTweaks", updateTweaks},
    {"clearVelocity", clearVelocity},
    {"updateCollisionColorMap", updateCollisionColorMap},
};

} // namespace

MStatus runSolverSubcommand(wfSolver& solver, const SubcommandCall& call) {
    return runNamed(kSolverSubcommands, solver, call);
}

} // namespace weftrix
