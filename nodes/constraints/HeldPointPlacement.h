#pragma once

#include "solver/forces/Vector3.h"

// Where an attach constraint holds a point against a triangle (a, b, c) of its target: the coordinates
// (u, v) of the point's projection onto the triangle's plane and its height h along the triangle's unit
// normal, so that the point is Pc + u (Pa - Pc) + v (Pb - Pc) + h n. Host-free, so that placements can be
// checked without a scene.
namespace weftrix {

struct HeldPointPlacement {
    double u = 0.0;
    double v = 0.0;
    double h = 0.0;
};

// (Pa - Pc) x (Pb - Pc), scaled to unit length when its squared length exceeds 1e-20.
Vector3 triangleNormal(const Vector3& pa, const Vector3& pb, const Vector3& pc);

// The placement of `point`, whose closest point on the triangle is `closest`. A triangle without area has
// no plane: the point is placed at the corner nearest to it, at height 0.
HeldPointPlacement placeHeldPoint(const Vector3& pa, const Vector3& pb, const Vector3& pc,
                                  const Vector3& point, const Vector3& closest);

// The held point of a placement on the triangle as it is now.
Vector3 heldPoint(const Vector3& pa, const Vector3& pb, const Vector3& pc,
                  const HeldPointPlacement& placement);

} // namespace weftrix
