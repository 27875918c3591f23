// Direction manipulator values of the line and plane constraints, both ways.
#include "nodes/constraints/DirectionConversions.h"

#include "nodes/constraints/PointVectors.h"

namespace weftrix {
namespace {

// Wraps the host-free direction transforms in the host's vector and matrix types. manipDirection
// goes from the node to the world and storedDirection comes back; both use only the matrix's
// linear part and bring their result to unit length through unitOrAsGiven.
MVector toMVector(const Vector3& v) {
    return {v.x, v.y, v.z};
}

} // namespace

Matrix3 linearPartOf(const MMatrix& matrix) {
    Matrix3 linear;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            linear(row, column) = matrix(row, column);
        }
    }
    return linear;
}

MVector unitOrAsGiven(const MVector& v) {
    // The threshold avoids dividing by a vanishing length: (0, 0, 0) comes back unchanged, while
    // (0, 3, 4) has square 25 and becomes (0, 0.6, 0.8).
    return v * v > 1e-20 ? v / v.length() : v;
}

MPoint manipStartPoint(const MPoint& firstPosition, const MMatrix& matrix) {
    return firstPosition * matrix;
}

MVector manipDirection(DirectionKind kind, const MVector& stored, const MMatrix& matrix) {
    return unitOrAsGiven(
        toMVector(directionToWorld(kind, toVector3(unitOrAsGiven(stored)), linearPartOf(matrix))));
}

bool storedDirection(DirectionKind kind, const MVector& dragged, const MMatrix& matrix, MVector& stored) {
    Vector3 direction;
    // On failure `stored` is left untouched, so the caller has to supply its own fallback.
    if (!directionToNode(kind, toVector3(dragged), linearPartOf(matrix), direction)) {
        return false;
    }
    stored = unitOrAsGiven(toMVector(direction));
    return true;
}

} // namespace weftrix
