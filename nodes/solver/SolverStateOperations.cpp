// Operations of the node command on the solver's state: zero velocities at the evaluated frame, and a new
// initial pose for one cloth.
#include "nodes/solver/wfSolver.h"

#include "geometry/HostArrayConversions.h"

#include <maya/MGlobal.h>

#include <cmath>

namespace {

bool finite(const MPoint& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z) &&
           std::isfinite(point.w);
}

} // namespace

int wfSolver::clearVelocity() {
    if (!hasSolver()) {
        return 0;
    }
    if (solverApi->getCurrentFrame() != frameIndex) {
        // The solver stands elsewhere: only the states the cloths stored for the evaluated frame bring it
        // there. Without them nothing is zeroed, since zeroing another frame's velocities would pass for
        // a rest at this one.
        MTime evaluated;
        evaluated.setValue(static_cast<double>(startFrame) + frameIndex);
        const int vertexCount = solverApi->getVertexCount();
        if (readClothState(MDGContext(evaluated)) != vertexCount || subframeStates.empty()) {
            return 0;
        }
        solverApi->clearDynamics();
        if (!solverApi->restoreState(subframeStates.front())) {
            return 0;
        }
        solverApi->setCurrentFrame(frameIndex);
    }
    solverApi->syncPositionBuffers();
    return 1;
}

int wfSolver::updateInitialPose(const MObject& cloth, const MPointArray& points) {
    const SolverClothEntry* entry = hasSolver() ? entryOf(cloth) : nullptr;
    if (entry == nullptr) {
        MGlobal::displayError(name() + ": updateInitialPose failed #1.\n");
        return 0;
    }
    if (points.length() != static_cast<unsigned>(entry->vertexCount)) {
        MGlobal::displayError(name() + ": updateInitialPose failed #2.\n");
        return 0;
    }
    for (unsigned j = 0; j < points.length(); ++j) {
        if (!finite(points[j])) {
            MGlobal::displayError(name() + ": updateInitialPose failed #3.\n");
            return 0;
        }
    }
    // Every cloth starts again from its rest-state positions, this one from the new ones.
    MPointArray pose = initialPoints;
    for (unsigned j = 0; j < points.length(); ++j) {
        pose[static_cast<unsigned>(entry->vertexOffset) + j] = points[j];
    }
    if (!solverApi->setInitialPose(makeVectorFromPointArray(pose))) {
        MGlobal::displayError(name() + ": updateInitialPose failed #2.\n");
        return 0;
    }
    initialPoints = pose;
    meshRecord.points = pose;
    meshRecord.computeBoundingBox();
    return 1;
}
