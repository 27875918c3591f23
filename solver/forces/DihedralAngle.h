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

// The two triangle normals n1 = (x1 - x0) x (x2 - x0) and n2 = (x2 - x3) x (x1 - x3) and the hinge
// e = x1 - x2 of a bend element, with their lengths and unit vectors (a vector of length zero stays as it
// is). The fold is measured from it, and the bend term also takes the angle's derivatives from it.
struct DihedralFrame {
    Vector3 normal1;
    Vector3 normal2;
    Vector3 hinge;
    double normal1Length = 0.0;
    double normal2Length = 0.0;
    double hingeLength = 0.0;
    Vector3 unit1;
    Vector3 unit2;
    Vector3 unitHinge;
};

DihedralFrame dihedralFrame(const Vector3& x0, const Vector3& x1, const Vector3& x2, const Vector3& x3);

// The fold in a frame, without any degeneracy test: a hinge of zero length gives non-finite heights.
DihedralMeasure measureFold(const DihedralFrame& frame);

// The fold of the element at the given positions, without any degeneracy test: a hinge of zero length gives
// non-finite heights. Used for rest angles, where the shape is taken as it stands.
DihedralMeasure dihedralRestAngle(const Vector3& x0, const Vector3& x1, const Vector3& x2, const Vector3& x3);
