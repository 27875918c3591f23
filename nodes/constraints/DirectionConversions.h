#pragma once

#include "nodes/constraints/DirectionTransforms.h"

#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

// What a direction manipulator shows of a line or plane constraint and what a drag writes back, as
// functions of the first held position P0, the node's matrix M and a direction; they need no scene.
namespace weftrix {

// The upper 3x3 block of a matrix: what it does to vectors.
Matrix3 linearPartOf(const MMatrix& matrix);

// v / |v| when |v|^2 > 1e-20, else v as it is.
MVector unitOrAsGiven(const MVector& v);

// Where the arrow starts: P0 carried by M.
MPoint manipStartPoint(const MPoint& firstPosition, const MMatrix& matrix);

// The arrow's direction: the node's direction (scaled to unit length) in world space, of unit length.
MVector manipDirection(DirectionKind kind, const MVector& stored, const MMatrix& matrix);

// The unit direction in the node's own space that shows as `dragged`; false when M is singular and the
// node's direction has to stay as it is.
bool storedDirection(DirectionKind kind, const MVector& dragged, const MMatrix& matrix, MVector& stored);

} // namespace weftrix
