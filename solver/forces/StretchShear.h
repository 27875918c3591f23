#pragma once

#include "solver/forces/ElementShare.h"
#include "solver/forces/Vector3.h"

// The in-plane material of one triangle.
struct StretchMaterial {
    double stretch = 0.0;
    double compression = 0.0;
    // A compressed direction resists with `compression` instead of `stretch`.
    bool overrideCompression = false;
    double stretchDamp = 0.0;
    // Factor of the two diagonal (shear) forces.
    double shear = 0.0;
    // Rest stretch ratio: 1 keeps the rest size, less makes the triangle pull itself smaller.
    double rubber = 1.0;
};

// One triangle as the stretch term sees it: its corners i, j, k in stored order, the inverse R of its 2x2
// rest metric row by row (R00, R01, R10, R11), its rest area and its material.
struct StretchTriangle {
    Vector3 corners[3];
    const double* restInverse = nullptr;
    double restArea = 0.0;
    StretchMaterial material;
};

// The four stretch directions of a triangle: u, v and the diagonals u + v and u - v of its deformation
// gradient, with their lengths, unit vectors and strains, and the sum of the four squared strains.
struct StretchMeasure {
    static constexpr int kDirections = 4;
    double lengths[kDirections] = {};
    Vector3 units[kDirections];
    double strains[kDirections] = {};
    double strainMeasure = 0.0;
};

// Measures the triangle with corners i, j, k at the given positions against its rest inverse R (row by
// row). Returns false, leaving `out` untouched, when a direction has length zero (a collapsed triangle).
bool measureStretch(const Vector3 (&corners)[3], const double* restInverse, double rubber,
                    StretchMeasure& out);

struct StretchShare {
    ElementShare<3> share;
    // Sum of the four squared strains, added to each corner's strain output.
    double strain = 0.0;
};

// Stretch along the rest axes u and v of the deformation gradient [x_j - x_i, x_k - x_i] R, and shear
// measured as stretch along the two diagonals u + v and u - v. Each direction d with length l_d has the
// strain s_d = l_d - rubber (l_d / sqrt 2 - rubber on the diagonals); a stretched direction pulls with
// restArea x stretch x s_d, a compressed one with the same or, when overridden, restArea x compression
// x s_d; the diagonal forces carry the shear factor. The matrix share of a direction is
// (stiffness x k_d + damping x restArea x stretchDamp) P_d, with P_d = w w^T + g (I - w w^T),
// g = s_d / l_d when stretched and 0 when compressed, so compressed cloth keeps no sideways stiffness and
// can buckle. The diagonal blocks use k_d without the shear factor.
//
// Returns false, leaving `out` untouched, when one of the four directions has length zero (a collapsed
// triangle).
bool stretchShear(const StretchTriangle& triangle, const JacobianWeights& weights, StretchShare& out);
