// Reads the solver node's reference transform and carries points and directions into it.
#include "nodes/solver/ReferenceFrame.h"

#include "nodes/solver/wfSolver.h"

#include <maya/MFnMatrixData.h>
#include <maya/MPlug.h>

// While nothing is connected, the node's matrix keeps its last value and is copied here as well.
// Use connected() to tell whether matrix() applies; point and direction check it themselves.
ReferenceFrame::ReferenceFrame(wfSolver& solver, const MDGContext& context) {
    const MPlug plug(solver.thisMObject(), wfSolver::referenceTransform);
    connected_ = plug.isConnected();
    if (connected_) {
        solver.referenceMatrix = MFnMatrixData(plug.asMObject(context)).matrix();
    }
    solver.referenceConnected = connected_;
    matrix_ = solver.referenceMatrix;
}

MPoint ReferenceFrame::point(const MPoint& worldPoint) const {
    return connected_ ? worldPoint * matrix_ : worldPoint;
}

// Multiplying an MVector by the matrix leaves out the translation, which the MPoint product above
// includes.
MVector ReferenceFrame::direction(const MVector& worldDirection) const {
    return connected_ ? worldDirection * matrix_ : worldDirection;
}
