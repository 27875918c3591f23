#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/Vector3.h"

// What the air does to the three corners of one triangle: a force on each, and one diagonal block that
// each corner receives.
struct AirShare {
    Vector3 force[3];
    Matrix3 block;
};

// The air on a triangle of unit normal n, rest area A and drag coefficient c. Corner i, moving at v_i in
// wind w_i, feels the drag -c A (v_i . n) n and the wind c f A (w_i . n) n, f the triangle's wind factor:
// together c A ((f w_i - v_i) . n) n. Every corner takes the whole area. The block is
// dampingWeight x c A (I + n n^T): the drag's own c A n n^T, and c A in every direction besides, which
// also damps the cloth's motion within its plane.
AirShare airShare(const Vector3& normal, double restArea, double drag, double windFactor,
                  const Vector3 (&velocities)[3], const Vector3 (&winds)[3], double dampingWeight);
