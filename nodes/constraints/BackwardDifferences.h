#pragma once

#include "solver/forces/Vector3.h"

// Velocity and acceleration of a moving point from three samples one time step apart. Host-free.
namespace weftrix {

struct Kinematics {
    Vector3 velocity;
    Vector3 acceleration;
};

// From the positions now (p0), one step earlier (p1) and two steps earlier (p2), with the step dt:
// velocity (p0 - p1) / dt and acceleration (p0 - 2 p1 + p2) / dt^2.
Kinematics backwardDifferences(const Vector3& p0, const Vector3& p1, const Vector3& p2, double dt);

} // namespace weftrix
