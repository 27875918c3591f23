#include "solver/forces/StretchShear.h"

#include <numbers>

#include "solver/forces/Matrix3Helpers.h"

namespace {

constexpr int kDirections = 4;
constexpr int kCorners = 3;

} // namespace

bool stretchShear(const StretchTriangle& triangle, const JacobianWeights& weights, StretchShare& out) {
    const double* R = triangle.restInverse;
    const StretchMaterial& material = triangle.material;
    const double area = triangle.restArea;

    // Each direction W = c_i x_i + c_j x_j + c_k x_k; every row of coefficients sums to zero.
    const double coefficients[kDirections][kCorners] = {
        {-(R[0] + R[2]), R[0], R[2]},
        {-(R[1] + R[3]), R[1], R[3]},
        {-(R[0] + R[2] + R[1] + R[3]), R[0] + R[1], R[2] + R[3]},
        {R[1] + R[3] - R[0] - R[2], R[0] - R[1], R[2] - R[3]},
    };
    const Vector3 e1 = triangle.corners[1] - triangle.corners[0];
    const Vector3 e2 = triangle.corners[2] - triangle.corners[0];
    const Vector3 wu = R[0] * e1 + R[2] * e2;
    const Vector3 wv = R[1] * e1 + R[3] * e2;
    const Vector3 directions[kDirections] = {wu, wv, wu + wv, wu - wv};

    double lengths[kDirections];
    for (int d = 0; d < kDirections; ++d) {
        lengths[d] = length(directions[d]);
        if (lengths[d] == 0.0) {
            return false;
        }
    }

    const double damping = weights.damping * area * material.stretchDamp;
    out = StretchShare{};
    ElementShare<3>& share = out.share;
    for (int d = 0; d < kDirections; ++d) {
        const bool diagonal = d >= 2;
        const Vector3 w = (1.0 / lengths[d]) * directions[d];
        const double strain = (diagonal ? lengths[d] / std::numbers::sqrt2 : lengths[d]) - material.rubber;
        out.strain += strain * strain;

        const bool compressed = strain < 0.0;
        const double k =
            area * (compressed && material.overrideCompression ? material.compression : material.stretch);
        const double forceSize = diagonal ? k * material.shear * strain : k * strain;
        for (int m = 0; m < kCorners; ++m) {
            share.force[m] += (-coefficients[d][m] * forceSize) * w;
        }

        // sigma P = sigma (1 - g) w w^T + sigma g I.
        const double sigma = weights.stiffness * k + damping;
        const double g = compressed ? 0.0 : strain / lengths[d];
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
