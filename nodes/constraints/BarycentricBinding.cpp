// Barycentric weights of a point in a triangle and the point they name, with a corner for flat triangles.
#include "nodes/constraints/BarycentricBinding.h"

namespace weftrix {
namespace {

// Expresses a point by weights relative to corner p2 and rebuilds a point from them.
// barycentricWeights solves the 2x2 normal equations only when spansArea holds; otherwise
// nearestCornerWeights picks a corner, and a tie goes to p0 before p1 before p2. Solved weights
// are not clamped, so they also describe points outside the triangle.
BarycentricWeights nearestCornerWeights(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                        const Vector3& point) {
    const double toCorner[3] = {length(point - p0), length(point - p1), length(point - p2)};
    if (toCorner[0] <= toCorner[1] && toCorner[0] <= toCorner[2]) {
        return {1.0, 0.0};
    }
    if (toCorner[1] <= toCorner[2]) {
        return {0.0, 1.0};
    }
    return {0.0, 0.0};
}

// Equals |e0|^2 |e1|^2 sin^2 of the angle between the edges, so the bound in spansArea tests the
// triangle's shape and not its size.
double gramDeterminant(const Vector3& e0, const Vector3& e1) {
    const double e0e1 = dot(e0, e1);
    return dot(e0, e0) * dot(e1, e1) - e0e1 * e0e1;
}

} // namespace

bool spansArea(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const Vector3 e0 = p0 - p2;
    const Vector3 e1 = p1 - p2;
    // The comparison is false for a NaN determinant too.
    return gramDeterminant(e0, e1) > 1e-20 * dot(e0, e0) * dot(e1, e1);
}

BarycentricWeights barycentricWeights(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                      const Vector3& point) {
    if (!spansArea(p0, p1, p2)) {
        return nearestCornerWeights(p0, p1, p2, point);
    }
    const Vector3 e0 = p0 - p2;
    const Vector3 e1 = p1 - p2;
    const Vector3 w = point - p2;
    const double e0e0 = dot(e0, e0);
    const double e1e1 = dot(e1, e1);
    const double e0e1 = dot(e0, e1);
    const double determinant = gramDeterminant(e0, e1);
    const double we0 = dot(w, e0);
    const double we1 = dot(w, e1);
    // With e0 = (2, 0, 0), e1 = (0, 1, 0) and w = (1, 0.5, 3) the determinant is 4 and both
    // weights are 0.5; the height of 3 above the plane drops out.
    return {(e1e1 * we0 - e0e1 * we1) / determinant, (e0e0 * we1 - e0e1 * we0) / determinant};
}

Vector3 pointFromWeights(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                         const BarycentricWeights& weights) {
    return p2 + weights.b0 * (p0 - p2) + weights.b1 * (p1 - p2);
}

} // namespace weftrix
