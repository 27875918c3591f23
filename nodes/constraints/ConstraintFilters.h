#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/Vector3.h"

// The constraint filters of the line and plane constraints: the 3x3 projector onto the directions in which a
// held vertex may still move. Host-free, so that they can be checked without a scene.
namespace weftrix {

// F = d d^T for the unit direction of `direction`, which is scaled to unit length in place. A zero
// direction, or one that is not finite, gives the all-zero filter: the vertex is held in every direction.
void LineFilterMatrix(Vector3& direction, Matrix3& filter);

// F = I - n n^T for the unit normal of `normal`, which is scaled to unit length in place. A zero normal, or
// one that is not finite, gives the all-zero filter, not the identity.
void PlaneFilterMatrix(Vector3& normal, Matrix3& filter);

} // namespace weftrix
