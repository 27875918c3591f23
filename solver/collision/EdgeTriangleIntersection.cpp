// The edge-triangle piercing test of the intersection analysis.
#include "solver/collision/EdgeTriangleIntersection.h"

#include "solver/collision/PlaneWeights.h"

namespace {

bool strictlyInsideUnit(double value) {
    return value > 0.0 && value < 1.0;
}

} // namespace

bool piercesTriangleInside(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& q0,
                           const Vector3& along, double num, double den, EdgeTrianglePiercing& piercing) {
    // The quotient may still round to 1 although |num| < |den|.
    const double u = num / den;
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
