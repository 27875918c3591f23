#pragma once

#include <maya/MDGContext.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

class wfSolver;

// The frame in which the cloth is simulated, as the solver node's `referenceTransform` gives it at one
// context. Reading it refreshes the node's `referenceMatrix` and `referenceConnected`, which the field data
// output reads later. Positions move with the frame; directions (velocities, forces) only turn with it.
class ReferenceFrame {
public:
    ReferenceFrame(wfSolver& solver, const MDGContext& context);

    bool connected() const { return connected_; }
    const MMatrix& matrix() const { return matrix_; }
    // Unchanged while the transform is not connected.
    MPoint point(const MPoint& worldPoint) const;
    MVector direction(const MVector& worldDirection) const;

private:
    bool connected_;
    MMatrix matrix_;
};
