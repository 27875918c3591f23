// Brings the solver to the evaluated frame outside local simulation: shows what the cloths stored for it,
// or simulates it from the previous frame, which the solver holds or takes back from the cloths' store.
#include "nodes/solver/wfSolver.h"

#include "geometry/HostArrayConversions.h"

#include <maya/MAnimControl.h>
#include <maya/MGlobal.h>

#include <algorithm>
#include <cstddef>

namespace {

// What the cloths supplied for the evaluated frame, kept aside while another frame's states are read.
struct SuppliedFrame {
    StateSequence states;
    MIntArray vertices;
    // One flag per cloth entry, in the order of clothEntries.
    std::vector<char> updated;
};

} // namespace

// Returns 1 when the frame was simulated, 0 when stored or initial states are shown, and -1 when
// nothing new could be shown. The cases are tried in order: a full supply, frame 0, simulation
// from the previous frame, then a partial supply on its own.
int wfSolver::advanceToFrame(const MDGContext& context) {
    const int vertexCount = static_cast<int>(meshRecord.points.length());
    const int supplied = readClothState(context);
    const auto showSupplied = [&](double fraction, bool everyVertex) {
        if (everyVertex) {
            meshRecord.setPointsFromSequence(subframeStates, fraction);
        } else {
            meshRecord.setSelectedPointsFromSequence(subframeStates, fraction, suppliedVertices);
        }
        solverApi->calcStrainEnergy(makeVectorFromPointArray(meshRecord.points));
        return 0;
    };
    // An interrupted frame shows nothing new: its states stop somewhere inside the frame.
    const auto simulateAndShow = [&] {
        if (!simulateOneFrame()) {
            for (SolverClothEntry& entry : clothEntries) {
                entry.updated = false;
            }
            return -1;
        }
        meshRecord.setPointsFromSequence(subframeStates, remainder);
        return 1;
    };

    if (supplied == vertexCount) {
        MIntArray selected;
        // reachPreviousFrame stands last because it can clear the solver's dynamics; the cheaper
        // conditions must rule out a resimulation first.
        if (partialResimulation && frameIndex > 0 && collectSelectedVertices(selected) > 0 &&
            reachPreviousFrame()) {
            return simulateAndShow();
        }
        return showSupplied(0.0, true);
    }
    if (frameIndex == 0) {
        initializeFrameZero();
        return 0;
    }
    partialResimulation = false;
    if (reachPreviousFrame()) {
        // gatherConstraints pins the supplied vertices only while this flag is up. If 300 of 1000
        // vertices are supplied, those are held and the other 700 move freely. The flag is lowered
        // before returning, even after an interrupted frame.
        holdSupplied = supplied != 0;
        const int result = simulateAndShow();
        holdSupplied = false;
        return result;
    }
    if (supplied != 0) {
        return showSupplied(remainder, false);
    }
    if (MAnimControl::isPlaying()) {
        MGlobal::displayInfo(name() +
                             ": Frames are skipped. Set \"playback speed\" to \"Play Every Frame\".");
    }
    return -1;
}

// Leaves the solver at the frame before the evaluated one, or returns false. Reading that frame
// overwrites the members that describe the evaluated frame, so they are copied first and put back
// on success and failure alike.
bool wfSolver::reachPreviousFrame() {
    const int previous = frameIndex - 1;
    if (solverApi->getCurrentFrame() == previous) {
        return true;
    }
    SuppliedFrame evaluated{subframeStates, suppliedVertices, {}};
    for (const SolverClothEntry& entry : clothEntries) {
        evaluated.updated.push_back(entry.updated ? 1 : 0);
    }
    solverApi->clearDynamics();
    // The order of the tests matters: the front state is used only once the cloths have supplied
    // every vertex the solver has. A partial supply counts as not reached, though the dynamics are
    // already cleared by then.
    const bool reached = readClothState(frameContext(previous)) == solverApi->getVertexCount() &&
                         solverApi->restoreState(subframeStates.front()) != 0;
    if (reached) {
        solverApi->setCurrentFrame(previous);
    }
    subframeStates = std::move(evaluated.states);
    suppliedVertices = evaluated.vertices;
    for (std::size_t i = 0; i < clothEntries.size(); ++i) {
        clothEntries[i].updated = evaluated.updated[i] != 0;
    }
    return reached;
}

void wfSolver::initializeFrameZero() {
    accumulatedTime = 0.0;
    // A solver already at frame 0 keeps its pose, so evaluating the frame again does not reset it.
    if (justBuilt || solverApi->getCurrentFrame() != 0) {
        meshRecord.points = initialPoints;
        solverApi->setInitialPose(makeVectorFromPointArray(meshRecord.points));
        meshRecord.computeBoundingBox();
        justBuilt = false;
    }
    StateVector state;
    solverApi->saveState(state);
    // Cloths that stored frame 0 keep it; the others start from the initial pose.
    if (!subframeStates.empty()) {
        const StateVector& stored = subframeStates.front();
        const std::size_t vertexCount = meshRecord.points.length();
        for (const int v : suppliedVertices) {
            for (std::size_t block = 0; block < 4; ++block) {
                // A state is four blocks of three numbers per vertex. With 100 vertices, vertex 5
                // in block 2 starts at (2 * 100 + 5) * 3 = 615.
                const std::size_t at = (block * vertexCount + static_cast<std::size_t>(v)) * 3;
                std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(at), 3,
                            state.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        solverApi->restoreState(state);
    }
    // The merged state becomes a sequence of one, so the frame is shown at fraction 0 and replaces
    // whatever the cloths supplied.
    subframeStates.assign(1, std::move(state));
    meshRecord.setPointsFromSequence(subframeStates, 0.0);
    if (suppliedVertices.length() != 0) {
        solverApi->calcStrainEnergy(makeVectorFromPointArray(meshRecord.points));
    }
    for (SolverClothEntry& entry : clothEntries) {
        entry.updated = true;
    }
}
