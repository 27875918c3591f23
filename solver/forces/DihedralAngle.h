#pragma once

#include "solver/forces/Vector3.h"

// The fold of a bend element across its hinge, with x0 the opposite vertex of triangle 1, x1 and x2 the
// hinge vertices (in triangle 1's corner order) and x3 the opposite vertex of triangle 2.
struct DihedralMeasure {
    // Signed angle between the two triangles' normals in radians, 0 for a flat pair whose triangles are
    // oriented alike; its sign follows the hinge direction x1 - x2.
    double angle = 0.0;
    // Heights of the two wings over the hinge line.
    double height1 = 0.0;
    double height2 = 0.0;
    // Distance between the two wing tips through the hinge, H1 + H2 when flat; 0 when it would be imaginary.
    double tipDistance = 0.0;
};

// The fold of the element at the given positions, without any degeneracy test: a hinge of zero length gives
// non-finite heights. Used for rest angles, where the shape is taken as it stands.
DihedralMeasure dihedralRestAngle(const Vector3& x0, const Vector3& x1, const Vector3& x2, const Vector3& x3);
