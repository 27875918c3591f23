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
    // Flat cloth lying on flat cloth gives many edges parallel to the plane.
    if (den == 0.0) {
        return false;
    }
    const double num = dot(n, p0 - q0);
    // u = num / den can lie strictly between 0 and 1 only when num and den have one sign and |num| < |den|:
    // an edge whose ends lie on one side of the plane, in it or beyond it stops here without a division.
    // The quotient may still round to 1, so the check on u below stays.
    if (!(num > 0.0 ? den > num : num < 0.0 && den < num)) {
        return false;
    }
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
