// An attach constraint's stored binding: its checks and the held points it gives.
#include "nodes/constraints/HeldPointBinding.h"

#include "nodes/constraints/PointVectors.h"

#include <algorithm>

namespace weftrix {
// Stores held points as rows in flat parallel arrays and rebuilds their positions from the
// target's current points. The number of points is the length of `heights`, against which
// isConsistent measures the other arrays. heldPoints indexes without checks, so isConsistent and
// namesVerticesBelow have to hold beforehand.
bool HeldPointBinding::isConsistent() const {
    return vertexIds.length() == 3ull * count() && coordinates.length() == 2ull * count();
}

bool HeldPointBinding::namesVerticesBelow(int vertexCount) const {
    // An empty binding passes, as there is no id to reject.
    return std::all_of(vertexIds.begin(), vertexIds.end(),
                       [&](int id) { return id >= 0 && id < vertexCount; });
}

void HeldPointBinding::append(const int ids[3], const HeldPointPlacement& placement) {
    for (int corner = 0; corner < 3; ++corner) {
        vertexIds.append(ids[corner]);
    }
    coordinates.append(placement.u);
    coordinates.append(placement.v);
    heights.append(placement.h);
}

MVectorArray HeldPointBinding::heldPoints(const MPointArray& target) const {
    MVectorArray points(count());
    for (unsigned k = 0; k < count(); ++k) {
        // For k = 2 this reads vertex ids 6, 7 and 8, coordinates 4 and 5, and height 2, the
        // layout that append writes.
        const Vector3 position =
            heldPoint(toVector3(target[vertexIds[3 * k]]), toVector3(target[vertexIds[3 * k + 1]]),
                      toVector3(target[vertexIds[3 * k + 2]]),
                      {coordinates[2 * k], coordinates[2 * k + 1], heights[k]});
        points[k] = MVector(position.x, position.y, position.z);
    }
    return points;
}

} // namespace weftrix
