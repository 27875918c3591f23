#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/Vector3.h"

// How an element term weighs its two Jacobians in the system matrix: it adds
// stiffness x (-df/dx) + damping x (-df/dv). The step uses (4h^2/9) x consistentDampingFactor and 2h/3;
// the weights (1, 0) give the term's -df/dx alone.
struct JacobianWeights {
    double stiffness = 0.0;
    double damping = 0.0;
};

// What one element of `Corners` vertices adds to the system: the force on each corner, the diagonal block
// of each corner and the block of each corner pair. Pairs are in the order (0, 1), (0, 2), ..., (0, n-1),
// (1, 2), ..., and each pair's block has the first corner as its row.
template <int Corners> struct ElementShare {
    static constexpr int kPairCount = Corners * (Corners - 1) / 2;

    Vector3 force[Corners];
    Matrix3 diagonal[Corners];
    Matrix3 pairs[kPairCount];

    // Index into `pairs` of the corners a < b.
    static constexpr int pairIndex(int a, int b) { return a * (2 * Corners - a - 1) / 2 + (b - a - 1); }
};
