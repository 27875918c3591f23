#pragma once

#include <span>

#include "solver/forces/Vector3.h"

// The rigid motion that carries a group of equally weighted points from their start positions as close
// to their end positions as one body can: the mean translation, and the rotation by the angular velocity
// that carries the group's angular momentum about its centre. Applied to every start position, it keeps
// all the distances between the points.
struct RigidMotion {
    Vector3 centre;
    Vector3 translation;
    // Unit axis and angle; an angle of 0 is a pure translation.
    Vector3 axis;
    double angle = 0.0;

    Vector3 apply(const Vector3& start) const;
};

// A group whose inertia tensor has no inverse (points on one line through the centre, or one point) and a
// group without relative motion move by the mean translation alone.
RigidMotion rigidMotionOf(std::span<const Vector3> starts, std::span<const Vector3> ends);
