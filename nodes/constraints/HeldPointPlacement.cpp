// Placing an attach constraint's held point against a triangle and finding it again.
#include "nodes/constraints/HeldPointPlacement.h"

#include "nodes/constraints/BarycentricBinding.h"

namespace weftrix {

// Expresses a point relative to a triangle and finds it again once the triangle has moved.
// placeHeldPoint records the weights and height, and heldPoint reverses this with the corners it
// is given; both take the normal from triangleNormal, so the corners must keep their order or the
// height changes side.
Vector3 triangleNormal(const Vector3& pa, const Vector3& pb, const Vector3& pc) {
    const Vector3 normal = cross(pa - pc, pb - pc);
    const double squaredLength = dot(normal, normal);
    return squaredLength > 1e-20 ? (1.0 / std::sqrt(squaredLength)) * normal : normal;
}

HeldPointPlacement placeHeldPoint(const Vector3& pa, const Vector3& pb, const Vector3& pc,
                                  const Vector3& point, const Vector3& closest) {
    const BarycentricWeights weights = barycentricWeights(pa, pb, pc, point);
    // The height is signed: a point on the side away from the normal gets a negative one.
    const double height = spansArea(pa, pb, pc) ? dot(point - closest, triangleNormal(pa, pb, pc)) : 0.0;
    return {weights.b0, weights.b1, height};
}

Vector3 heldPoint(const Vector3& pa, const Vector3& pb, const Vector3& pc,
                  const HeldPointPlacement& placement) {
    // The normal has unit length on a triangle with area, so a height of 0.5 stays 0.5 even when
    // the triangle doubles in size.
    return pointFromWeights(pa, pb, pc, {placement.u, placement.v}) +
           placement.h * triangleNormal(pa, pb, pc);
}

} // namespace weftrix
