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
        // sigma P = sigma (1 - g) w w^T + sigma g I.
        const double sigma = weights.stiffness * blockStiffness + damping;
        const double g = compressed ? 0.0 : strain / measure.lengths[d];
        Matrix3 weighted = matrix3Scale(sigma * (1.0 - g), outerProduct(w, w));
        matrix3AddTo(weighted, scaledIdentity(sigma * g));

        for (int m = 0; m < kCorners; ++m) {
            const double cm = coefficients[d][m];
            matrix3AddTo(share.diagonal[m], matrix3Scale(cm * cm, weighted));
            for (int n = m + 1; n < kCorners; ++n) {
                matrix3AddTo(share.pairs[ElementShare<3>::pairIndex(m, n)],
                             matrix3Scale(cm * coefficients[d][n], weighted));
            }
        }
    }
    return true;
}
