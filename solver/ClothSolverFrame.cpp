// One frame in sub-steps, with the keyed inputs blended between the frame's start and end values.
#include "solver/ClothSolver.h"
#include "solver/InputBlending.h"

void ClothSolver::appendState(StateSequence& states) const {
    states.emplace_back();
    saveState(states.back());
}

void ClothSolver::blendInputs(double f) {
    InterpolateConstraints(f);
    InterpolateSprings(f);
    InterpolateAttachSprings(f);
    blendKeyedInput(velocityField, f);
    blendKeyedInput(externalForce, f);
    InterpolateGoals(f);
    InterpolateRestShapes(f);
    colliders.interpolate(f);
}

int ClothSolver::AdvanceFrame(StepStats& stats, unsigned subSteps, StateSequence& states) {
    appendState(states);
    if (subSteps < 2) {
        const int done = Advance(stats);
        appendState(states);
        return done;
    }
    stats.reset();
    for (unsigned k = 0; k < subSteps; ++k) {
        // In exactly this form the last sub-step has f = 1 exactly.
        const double f = 1.0 - (subSteps - 1 - k) * (1.0 / subSteps);
        blendInputs(f);
        StepStats subStepStats;
        const int done = Advance(subStepStats);
        appendState(states);
        if (!done) {
            return 0;
        }
        stats.add(subStepStats);
    }
    return 1;
}
