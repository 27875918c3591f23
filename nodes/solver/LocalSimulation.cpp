// Local simulation: one solver step per evaluation at the current time, with the cloths that are not
// simulated locally held at what they stored.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/InputKinds.h"
#include "solver/Stopwatch.h"

#include <maya/MDataBlock.h>

#include <span>

void wfSolver::stepLocally(MDataBlock& block) {
    readSolverSettings(block);
    readClothMaterials(block);
    StepStats stats;
    steppingLocally = false;
    // A time the solver does not hold starts from the cloths' store when every cloth has that frame.
    if (solverApi->getCurrentFrame() != frameIndex) {
        solverApi->clearDynamics();
        if (readClothState(frameContext(frameIndex)) == solverApi->getVertexCount() &&
            solverApi->restoreState(subframeStates.front()) != 0) {
            solverApi->setCurrentFrame(frameIndex);
        }
    }
    gatherStaleKinds(*this, frameIndex, MDGContext::fsNormal);
    const Stopwatch timer;
    stepLocalSimulation(stats);
    const double wall = timer.seconds();
    accumulatedTime += wall;
    if (MPlug(thisMObject(), solverStatistics).asBool()) {
        printStatistics(frameIndex, stats, wall);
    }
}

void wfSolver::stepLocalSimulation(StepStats& stats) {
    applyTimeStep();
    holdSupplied = true;
    steppingLocally = true;
    readClothState(MDGContext::fsNormal);
    for (const InputKind& kind : kInputKinds) {
        (this->*kind.gather)(MDGContext::fsNormal);
    }
    subframeStates.clear();
    // An interruption just ends the step: the next evaluation steps again.
    solverApi->advance(stats);
    meshRecord.setPoints(std::span<const double>(solverApi->getPositions(),
                                                 3 * static_cast<std::size_t>(solverApi->getVertexCount())));
    subframeStates.emplace_back();
    solverApi->saveState(subframeStates.back());
    holdSupplied = false;
    steppingLocally = false;
    for (SolverClothEntry& entry : clothEntries) {
        entry.updated = true;
    }
}
