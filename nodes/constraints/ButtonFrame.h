#pragma once

#include "solver/forces/Vector3.h"

// The frame a button takes on its triangle (p1, p2, p3): its origin at the centroid, its y axis along the
// triangle's normal n = (p1 - p3) x (p2 - p3) and its z axis along the reference edge r, with x = n x r.
// Host-free, so that frames can be checked without a scene.
namespace weftrix {

// Which edge gives the button its z axis; any other value is taken as First.
enum class ReferenceEdge { First = 0, Second = 1, Third = 2 };

struct ButtonFrame {
    Vector3 centroid;
    // The rows x, y, z of the rotation (row vectors: the local x axis maps to the first row).
    Vector3 axes[3];
    // False for a triangle without area, which has no normal: the button then keeps no rotation.
    bool oriented = false;
};

ButtonFrame buttonFrame(const Vector3& p1, const Vector3& p2, const Vector3& p3, ReferenceEdge edge);

} // namespace weftrix
