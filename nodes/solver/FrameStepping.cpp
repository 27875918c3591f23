// Advances the solver by one frame from the previous one: one step, true sub-frames or simple
// sub-sampling, then the statistics line or the interruption warning, and the frame stamps.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/InputKinds.h"
#include "solver/Stopwatch.h"

#include <maya/MGlobal.h>

#include <algorithm>
#include <cmath>

namespace {

// False in batch and library sessions, where simulateSingleSample and simulateSubframes skip the
// extra work they do for a user at the screen.
bool interactive() {
    return MGlobal::mayaState() == MGlobal::kInteractive;
}

// Has the host compute the plug at the normal context; the value is not used.
void pull(const MPlug& plug) {
    if (!plug.isNull()) {
        MObject value;
        plug.getValue(value, MDGContext::fsNormal);
    }
}

// Pulls the named plug of the node behind each connected element of the array.
void pullSources(const MPlug& array, const char* name) {
    if (array.isNull()) {
        return;
    }
    // Counts and indexes only the connected elements, so gaps in a sparse array cost nothing and
    // need no check.
    for (unsigned i = 0; i < array.numConnectedElements(); ++i) {
        const MObject source = sourceNodeOf(array.connectionByPhysicalIndex(i));
        if (!source.isNull()) {
            pull(namedPlug(source, name));
        }
    }
}

// Unlike pullSources, this evaluates the array's own connected elements, which makes the host
// compute whatever feeds them.
void pullElements(const MPlug& array) {
    if (array.isNull()) {
        return;
    }
    for (unsigned i = 0; i < array.numConnectedElements(); ++i) {
        pull(array.connectionByPhysicalIndex(i));
    }
}

} // namespace

// The three step functions return true when interrupted; this method turns that round and returns
// true when the frame was completed.
bool wfSolver::simulateOneFrame() {
    StepStats stats;
    StateSequence states;
    subframeStates.clear();
    const Stopwatch timer;
    bool interrupted = false;
    if (frameSamples <= 1) {
        interrupted = simulateSingleSample(stats, states);
    } else if (simpleSubsampling) {
        interrupted = simulateSimpleSubsampling(stats, states);
    } else {
        interrupted = simulateSubframes(stats, states);
    }
    const double wall = timer.seconds();
    // Kept on interruption too, so the states saved before the break remain available.
    subframeStates = std::move(states);
    if (interrupted) {
        MGlobal::displayWarning(name() +
                                " : Calculation is interrupted. Go back one frame to continue simulation.");
        // The frame number -2 matches no real frame, so neither the solver's state nor any
        // gathered input passes for current afterwards. This path also leaves the accumulated time
        // and the cloths' updated flags as they were.
        solverApi->setCurrentFrame(-2);
        stampEveryKind(*solverApi, -2);
        return false;
    }
    // Added before the statistics are printed, because ACCUM on that line includes this frame.
    accumulatedTime += wall;
    if (MPlug(thisMObject(), solverStatistics).asBool()) {
        printStatistics(frameIndex, stats, wall);
    }
    solverApi->setCurrentFrame(frameIndex);
    for (SolverClothEntry& entry : clothEntries) {
        entry.updated = true;
    }
    return true;
}

void wfSolver::printStatistics(int frame, const StepStats& stats, double wallSeconds) const {
    // Time spent outside the solver steps, cut down to whole milliseconds: 0.5237 s of wall time
    // with 0.5 s in steps gives 0.023. A slightly negative difference floors to -0.001 and is
    // printed as 0.
    const double outsideSteps = std::floor((wallSeconds - stats.totalSeconds) * 1000.0) / 1000.0;
    MGlobal::displayInfo(name() + " FRAME " + static_cast<double>(frame) + ":" +
                         "  #CG:" + static_cast<double>(stats.cgIterations / std::max(frameSamples, 1)) +
                         "  SOL:" + stats.solveSeconds + "  COL:" + stats.collisionSeconds + "  DEP:" +
                         std::max(outsideSteps, 0.0) + "  TOT:" + wallSeconds + "  ACCUM:" + accumulatedTime);
}

// Leaves two states, one from before the step and one from after it; the second is saved even when
// the step was interrupted.
bool wfSolver::simulateSingleSample(StepStats& stats, StateSequence& states) {
    const int f = frameIndex;
    // The collider contacts are taken at the previous frame's positions, after those of the frame itself
    // when the user may have moved a collider since.
    if (solverApi->getContactStateFrame() != f - 1) {
        if (interactive() && solverApi->getContactStateFrame() != f) {
            gatherColliders(MDGContext::fsNormal);
            solverApi->setContactStateFrame(f);
        }
        gatherColliders(frameContext(f - 1));
        solverApi->setContactStateFrame(f - 1);
    }
    // The contact stamp is f - 1 by now, so the colliders are gathered again here, directly after
    // those of the previous frame. The other kinds are gathered only if their stamp is not f.
    gatherStaleKinds(*this, f, MDGContext::fsNormal);
    states.emplace_back();
    solverApi->saveState(states.back());
    const bool interrupted = solverApi->advance(stats) == 0;
    states.emplace_back();
    solverApi->saveState(states.back());
    return interrupted;
}

bool wfSolver::simulateSubframes(StepStats& stats, StateSequence& states) {
    const int f = frameIndex;
    const int samples = frameSamples;
    stats.reset();
    if (interactive()) {
        pullInputs();
    }
    if (solverApi->getContactStateFrame() != f - 1) {
        gatherColliders(frameContext(f - 1));
        solverApi->setContactStateFrame(f - 1);
    }
    // Field forces are gathered once for the whole frame; the loop below gathers the other five
    // kinds at each sub-frame.
    if (solverApi->getFieldFrame() != f) {
        gatherFieldForces(MDGContext::fsNormal);
        solverApi->setFieldFrame(f);
    }
    MTime frameTime;
    frameTime.setValue(startFrame + f);
    const double subframe = 1.0 / samples;
    states.emplace_back();
    solverApi->saveState(states.back());
    // A partially supplied frame holds its supplied cloths at every sub-frame, each time from what they
    // stored for that time.
    holdAtSubframes = holdSupplied;
    const MIntArray supplied = suppliedVertices;
    bool interrupted = false;
    for (int k = 0; k < samples && !interrupted; ++k) {
        // The last sub-frame falls exactly on the frame's time. With 4 samples and a frame time of
        // 11, the steps are taken at 10.25, 10.5, 10.75 and 11.
        const MDGContext context(frameTime - (samples - 1 - k) * subframe);
        // Each sub-frame starts from the frame's own list, so a change made while gathering one
        // does not carry into the next.
        suppliedVertices = supplied;
        gatherConstraints(context);
        gatherColliders(context);
        gatherSprings(context);
        gatherGoals(context);
        gatherRestShapes(context);
        StepStats step;
        interrupted = solverApi->advance(step) == 0;
        // An interrupted step adds neither statistics nor a state. A completed frame therefore
        // holds samples + 1 states, the first being the start.
        if (!interrupted) {
            stats.add(step);
            states.emplace_back();
            solverApi->saveState(states.back());
        }
    }
    holdAtSubframes = false;
    suppliedVertices = supplied;
    // The loop gathers without stamping. Its last pass was at the frame's own time, so the inputs
    // now count as those of f; after an interruption simulateOneFrame replaces the stamps with -2.
    stampEveryKind(*solverApi, f);
    return interrupted;
}

bool wfSolver::simulateSimpleSubsampling(StepStats& stats, StateSequence& states) {
    const int f = frameIndex;
    pullInputs();
    // This leaves every kind stamped f - 1, so the call for f below gathers all six again. The
    // solver thus receives the inputs of both ends of the frame, in time order.
    gatherStaleKinds(*this, f - 1, frameContext(f - 1));
    solverApi->setInterpolateInputs(true);
    gatherStaleKinds(*this, f, MDGContext::fsNormal);
    const bool interrupted = solverApi->advanceFrame(stats, frameSamples, states) == 0;
    // Switched off after an interruption as well, so that later gathering and stepping by the
    // other paths do not run with it on.
    solverApi->setInterpolateInputs(false);
    return interrupted;
}

// Evaluates the inputs at the current time before the gatherers ask for them at other times. No
// value is kept, and a cloth without one of the attributes is passed over.
void wfSolver::pullInputs() const {
    pullElements(MPlug(thisMObject(), collider));
    pullSources(MPlug(thisMObject(), spring), "anchorPosition");
    forEachActiveCloth(*this, MDGContext::fsNormal, [](const ActiveCloth& cloth) {
        pullSources(namedPlug(cloth.node, "constraint"), "outputPositions");
        pullSources(namedPlug(cloth.node, "goal"), "outputGoalMesh");
        const MPlug restShape = namedPlug(cloth.node, "restShape");
        if (!restShape.isNull() && restShape.isConnected()) {
            pull(restShape);
        }
        pullElements(namedPlug(cloth.node, "velocityField"));
        pullElements(namedPlug(cloth.node, "externalForce"));
    });
}
