// Rows of a stored attach-spring binding, checked before they are read.
#include "nodes/constraints/SpringBinding.h"

#include "nodes/constraints/BarycentricBinding.h"
#include "nodes/constraints/MeshPoints.h"

namespace weftrix {

// A stored row is turned back into a point in two steps: lengths and vertex ids are checked, then
// the weights are applied to the target's present points, so the result follows a deforming
// target.
bool SpringBinding::holdsRows(unsigned rowCount) const {
    // 64-bit products cannot wrap. Longer arrays pass too.
    return vertexIds.length() >= 3ull * rowCount && weights.length() >= 2ull * rowCount;
}

bool SpringBinding::boundPoint(const MPointArray& target, unsigned row, MPoint& point) const {
    // Row 2 needs three rows: 9 ids and 6 weights.
    if (!holdsRows(row + 1)) {
        return false;
    }
    Vector3 corners[3];
    for (unsigned k = 0; k < 3; ++k) {
        const int id = vertexIds[3 * row + k];
        if (!isVertexOf(target, id)) {
            return false;
        }
        corners[k] = {target[id].x, target[id].y, target[id].z};
    }
    const Vector3 bound =
        pointFromWeights(corners[0], corners[1], corners[2], {weights[2 * row], weights[2 * row + 1]});
    point = MPoint(bound.x, bound.y, bound.z);
    return true;
}

} // namespace weftrix
