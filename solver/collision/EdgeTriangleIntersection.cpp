// The edge-triangle piercing test of the intersection analysis.
#include "solver/collision/EdgeTriangleIntersection.h"

#include "solver/collision/PlaneWeights.h"

namespace {

bool strictlyInsideUnit(double value) {
    return value > 0.0 && value < 1.0;
}

} // namespace

bool intersectEdgeTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& q0,
                           const Vector3& q1, const Vector3& n, EdgeTrianglePiercing& piercing) {
    const Vector3 along = q1 - q0;
    const double den = dot(n, along);
    const double u = den != 0.0 ? dot(n, p0 - q0) / den : -1.0;
    if (!strictlyInsideUnit(u)) {
        return false;
    }
    const Vector3 x = q0 + u * along;
    const auto [w0, w1, w2] = planeWeights(p0, p1, p2, x);
    if (!strictlyInsideUnit(w0) || !strictlyInsideUnit(w1) || !strictlyInsideUnit(w2)) {
        return false;
    }
    piercing.point = x;
    piercing.weight[0] = w0;
    piercing.weight[1] = w1;
    piercing.weight[2] = w2;
    piercing.edgeParameter = u;
    return true;
}
