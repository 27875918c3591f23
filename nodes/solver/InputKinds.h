#pragma once

#include "nodes/solver/wfSolver.h"

#include <array>

// One kind of solver input: its gatherer and the frame stamp that tells when it was last gathered.
struct InputKind {
    void (wfSolver::*gather)(const MDGContext& context);
    int (wfSolverAPI::*stamp)() const;
    void (wfSolverAPI::*setStamp)(int frame);
};

// The six kinds in the order they are gathered.
inline constexpr std::array<InputKind, 6> kInputKinds{{
    {&wfSolver::gatherConstraints, &wfSolverAPI::getConstraintFrame, &wfSolverAPI::setConstraintFrame},
    {&wfSolver::gatherColliders, &wfSolverAPI::getContactStateFrame, &wfSolverAPI::setContactStateFrame},
    {&wfSolver::gatherSprings, &wfSolverAPI::getSpringFrame, &wfSolverAPI::setSpringFrame},
    {&wfSolver::gatherFieldForces, &wfSolverAPI::getFieldFrame, &wfSolverAPI::setFieldFrame},
    {&wfSolver::gatherGoals, &wfSolverAPI::getGoalFrame, &wfSolverAPI::setGoalFrame},
    {&wfSolver::gatherRestShapes, &wfSolverAPI::getRestShapeFrame, &wfSolverAPI::setRestShapeFrame},
}};

// The kinds whose stamp is not `frame` are gathered at `context` and stamped `frame`.
void gatherStaleKinds(wfSolver& solver, int frame, const MDGContext& context);

// Stamps every kind `frame`: the frame just gathered for, or a frame no evaluation asks for (-1, -2), so
// that the next one gathers every kind anew.
void stampEveryKind(wfSolverAPI& api, int frame);
