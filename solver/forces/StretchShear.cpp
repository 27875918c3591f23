#include "solver/forces/StretchShear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "solver/forces/Matrix3Helpers.h"

namespace {

constexpr int kCorners = 3;
// The stretch of a triangle at rest measures as 1 give or take round-off. Counting that as strain would
// keep a cloth at rest from ever being still, and each step would solve for noise.
constexpr double kRoundOffStrain = 1e-12;

// The upper triangle of a symmetric 3x3 block: (0,0), (0,1), (0,2), (1,1), (1,2), (2,2).
struct SymmetricBlock {
    double v[6] = {};

    void addScaled(double s, const SymmetricBlock& a) {
#pragma GCC unroll 6
        for (int e = 0; e < 6; ++e) {
            v[e] += s * a.v[e];
        }
    }
    Matrix3 full() const {
        return {{v[0], v[1], v[2], v[1], v[3], v[4], v[2], v[4], v[5]}};
    }
};

// along (w w^T) + across I.
SymmetricBlock projectorBlock(double along, const Vector3& w, double across) {
    return {{along * (w.x * w.x) + across, along * (w.x * w.y), along * (w.x * w.z),
             along * (w.y * w.y) + across, along * (w.y * w.z), along * (w.z * w.z) + across}};
}

} // namespace

bool measureStretch(const Vector3 (&corners)[3], const double* R, double rubber, StretchMeasure& out) {
    const Vector3 e1 = corners[1] - corners[0];
    const Vector3 e2 = corners[2] - corners[0];
    const Vector3 wu = R[0] * e1 + R[2] * e2;
    const Vector3 wv = R[1] * e1 + R[3] * e2;
    const Vector3 directions[StretchMeasure::kDirections] = {wu, wv, wu + wv, wu - wv};
    StretchMeasure measure;
    for (int d = 0; d < StretchMeasure::kDirections; ++d) {
        measure.lengths[d] = length(directions[d]);
        if (measure.lengths[d] == 0.0) {
            return false;
        }
        measure.units[d] = (1.0 / measure.lengths[d]) * directions[d];
        const bool diagonal = d >= 2;
        double strain = (diagonal ? measure.lengths[d] / std::numbers::sqrt2 : measure.lengths[d]) - rubber;
        if (std::abs(strain) < kRoundOffStrain) {
            strain = 0.0;
        }
        measure.strains[d] = strain;
        measure.strainMeasure += strain * strain;
    }
    out = measure;
    return true;
}

bool stretchShear(const StretchTriangle& triangle, const JacobianWeights& weights, StretchShare& out) {
    const double* R = triangle.restInverse;
    const StretchMaterial& material = triangle.material;
    const double area = triangle.restArea;

    StretchMeasure measure;
    if (!measureStretch(triangle.corners, R, material.rubber, measure)) {
        return false;
    }
    // Each direction W = c_i x_i + c_j x_j + c_k x_k; every row of coefficients sums to zero.
    const double coefficients[StretchMeasure::kDirections][kCorners] = {
        {-(R[0] + R[2]), R[0], R[2]},
        {-(R[1] + R[3]), R[1], R[3]},
        {-(R[0] + R[2] + R[1] + R[3]), R[0] + R[1], R[2] + R[3]},
        {R[1] + R[3] - R[0] - R[2], R[0] - R[1], R[2] - R[3]},
    };

    const double damping = weights.damping * area * material.stretchDamp;
    out = StretchShare{};
    out.strain = measure.strainMeasure;
    ElementShare<3>& share = out.share;
    // Every block of the share is a sum of symmetric blocks: only its upper triangle is summed.
    SymmetricBlock diagonals[kCorners];
    SymmetricBlock pairs[ElementShare<3>::kPairCount];
    for (int d = 0; d < StretchMeasure::kDirections; ++d) {
        const bool diagonal = d >= 2;
        const Vector3& w = measure.units[d];
        const double strain = measure.strains[d];

        const bool compressed = strain < 0.0;
        const double k =
            area * (compressed && material.overrideCompression ? material.compression : material.stretch);
        const double forceSize = diagonal ? k * material.shear * strain : k * strain;
        for (int m = 0; m < kCorners; ++m) {
            share.force[m] += (-coefficients[d][m] * forceSize) * w;
        }

        // The diagonals' blocks leave the shear factor out, which keeps them at least as stiff as their
        // force for factors up to 1. A larger factor would make the force stiffer than the solve expects
        // and the step blow up, so there the blocks take it.
        const double blockStiffness = diagonal ? k * std::max(1.0, material.shear) : k;
        // sigma P = sigma (1 - g) w w^T + sigma g I, kept as its upper triangle.
        const double sigma = weights.stiffness * blockStiffness + damping;
        const double g = compressed ? 0.0 : strain / measure.lengths[d];
        const SymmetricBlock weighted = projectorBlock(sigma * (1.0 - g), w, sigma * g);

        for (int m = 0; m < kCorners; ++m) {
            const double cm = coefficients[d][m];
            diagonals[m].addScaled(cm * cm, weighted);
            for (int n = m + 1; n < kCorners; ++n) {
                pairs[ElementShare<3>::pairIndex(m, n)].addScaled(cm * coefficients[d][n], weighted);
            }
        }
    }
    for (int m = 0; m < kCorners; ++m) {
        share.diagonal[m] = diagonals[m].full();
    }
    for (int pair = 0; pair < ElementShare<3>::kPairCount; ++pair) {
        share.pairs[pair] = pairs[pair].full();
    }
    return true;
}
