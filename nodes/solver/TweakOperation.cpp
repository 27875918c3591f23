// Moves the offsets that the user gave a cloth's output mesh into the simulation and the cloth's state file
// of the current frame.
#include "nodes/solver/wfSolver.h"

#include "nodes/cloth/wfCloth.h"
#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/InputKinds.h"

#include <maya/MAnimControl.h>
#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MVectorArray.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The user's offsets of the mesh's vertices, and the "pnts" elements that hold them.
struct Tweaks {
    MVectorArray offsets;
    std::vector<MPlug> elements;
};

// Elements past the cloth's vertices are not the cloth's and stay as they are.
Tweaks readTweaks(const MPlug& pnts, int vertexCount) {
    Tweaks tweaks{MVectorArray(static_cast<unsigned>(vertexCount), MVector::zero), {}};
    for (unsigned i = 0; i < pnts.numElements(); ++i) {
        MStatus status;
        const MPlug element = pnts.elementByPhysicalIndex(i, &status);
        const unsigned vertex = status ? element.logicalIndex(&status) : 0;
        if (!status || vertex >= static_cast<unsigned>(vertexCount)) {
            continue;
        }
        tweaks.offsets[vertex] = MVector(element.child(0).asDouble(MDGContext::fsNormal),
                                         element.child(1).asDouble(MDGContext::fsNormal),
                                         element.child(2).asDouble(MDGContext::fsNormal));
        tweaks.elements.push_back(element);
    }
    return tweaks;
}

} // namespace

bool wfSolver::updateTweaks(const MObject& cloth, const MDagPath& meshPath) {
    const MTime now = MAnimControl::currentTime();
    const double frame = std::floor(now.value());
    const auto fail = [this](const char* text) {
        MGlobal::displayError(name() + text);
        return false;
    };
    if (meshPath.apiType() != MFn::kMesh) {
        return fail(": ApplyTweaks failed #2.\n");
    }
    const SolverClothEntry* entry = hasSolver() ? entryOf(cloth) : nullptr;
    if (entry == nullptr) {
        return fail(": ApplyTweaks failed #3.\n");
    }
    if (MFnMesh(meshPath).numVertices() != entry->vertexCount) {
        return fail(": ApplyTweaks failed #4.\n");
    }
    const MPlug pnts = namedPlug(meshPath.node(), "pnts");
    if (pnts.isNull()) {
        return fail(": ApplyTweaks failed #5.\n");
    }
    const Tweaks tweaks = readTweaks(pnts, entry->vertexCount);
    const MFnDependencyNode clothFn(cloth);
    if (clothFn.typeId() != wfCloth::id) {
        return fail(" : ApplyTweaks failed #7.\n");
    }
    const double frameOffset = frame - startFrame;
    // The offsets leave the mesh only once the cloth holds them in its points and its state file: a
    // refusal keeps them on the mesh for the user to try again.
    if (frameOffset < std::numeric_limits<int>::min() || frameOffset > std::numeric_limits<int>::max() ||
        !static_cast<wfCloth*>(clothFn.userNode())
             ->ApplyTweaks(tweaks.offsets, static_cast<int>(frameOffset))) {
        return fail(" : ApplyTweaks failed #8.\n");
    }
    for (const MPlug& element : tweaks.elements) {
        for (unsigned axis = 0; axis < 3; ++axis) {
            element.child(axis).setValue(0.0);
        }
    }
    for (unsigned j = 0; j < tweaks.offsets.length(); ++j) {
        meshRecord.points[static_cast<unsigned>(entry->vertexOffset) + j] += tweaks.offsets[j];
    }
    meshRecord.computeBoundingBox();
    // The solver's own state of this frame no longer matches the stored one: the next frame starts again
    // from the states the cloths supply, with every input gathered anew.
    if (static_cast<int>(frameOffset) == solverApi->getCurrentFrame()) {
        solverApi->setCurrentFrame(-1);
        stampEveryKind(*solverApi, -1);
    }
    MTime wholeFrame = now;
    wholeFrame.setValue(frame);
    MAnimControl::setCurrentTime(wholeFrame);
    return true;
}
