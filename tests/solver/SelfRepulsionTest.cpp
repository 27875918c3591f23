/*
 * Checks the forces and matrix blocks of the vertex-face and edge-edge repulsion kernels against
 * closed formulas and a numeric gradient. Small wrappers give both kernels one signature, four
 * corners and four weights in and an ElementShare out, so that the tests can loop over a table of
 * them. Each table entry also has a function that turns the weights into signed factors gamma,
 * from which a test forms the offset d = sum gamma_i x_i and its expected values. The last test
 * replaces the random pairs with hand-made ones that touch, rest or have no area.
 */
#include "solver/forces/SelfRepulsion.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "solver/forces/Matrix3Helpers.h"
#include "tests/solver/ElementChecks.h"

namespace {

constexpr double kStiffness = 250.0;
constexpr double kRest = 0.05;
// The third number is the square of the second: 0.00667 squared is 4.44e-5.
const RepulsionCoefficients kCoefficients{kStiffness, 2.0 / 3.0 * 0.01, 4.0 / 9.0 * 1e-4, 0.3};

// The energy 1/2 k (|d| - r)^2 of the offset d = sum gamma_i x_i.
double springEnergy(const Corners<4>& x, const double (&gamma)[4]) {
    Vector3 d;
    for (int i = 0; i < 4; ++i) {
        d += gamma[i] * x[i];
    }
    // Negative when the pair is closer than its rest distance: at |d| = 0.03 the stretch is -0.02
    // and the energy 0.5 * 250 * 0.0004 = 0.05.
    const double stretch = length(d) - kRest;
    return 0.5 * kStiffness * stretch * stretch;
}

// One kernel under test. The gamma pointer also tells the two kinds apart: the tests compare it
// with vertexFaceGamma, and any other function is treated as an edge pair.
struct Kernel {
    const char* what;
    ElementShare<4> (*share)(const Corners<4>&, const double (&)[4]);
    // The weights of the corners in the offset d.
    void (*gamma)(const double (&)[4], double (&)[4]);
};

// Weights (w0, w1, w2) for the triangle's corners, the fourth entry unused.
ElementShare<4> vertexFaceDamped(const Corners<4>& x, const double (&w)[4]) {
    const double triangle[3] = {w[0], w[1], w[2]};
    ElementShare<4> share;
    vertexFaceRepulsion(x[0], x[1], x[2], triangle, x[3], kRest, kCoefficients, share);
    return share;
}
ElementShare<4> vertexFaceUndamped(const Corners<4>& x, const double (&w)[4]) {
    const double triangle[3] = {w[0], w[1], w[2]};
    ElementShare<4> share;
    vertexFaceRepulsionNoDamping(x[0], x[1], x[2], triangle, x[3], kRest, kCoefficients, share);
    return share;
}
// The offset runs from the weighted point of the triangle to the vertex. The factors sum to zero
// when the weights sum to one, which is what makes the four forces balance.
void vertexFaceGamma(const double (&w)[4], double (&gamma)[4]) {
    gamma[0] = -w[0];
    gamma[1] = -w[1];
    gamma[2] = -w[2];
    gamma[3] = 1.0;
}
// Weights (alpha0, alpha1) of the partner edge a, b and (beta0, beta1) of the edge c, d.
ElementShare<4> edgeEdgeDamped(const Corners<4>& x, const double (&w)[4]) {
    const double alpha[2] = {w[0], w[1]};
    const double beta[2] = {w[2], w[3]};
    ElementShare<4> share;
    edgeEdgeRepulsion(x[0], x[1], x[2], x[3], alpha, beta, kRest, kCoefficients, share);
    return share;
}
ElementShare<4> edgeEdgeUndamped(const Corners<4>& x, const double (&w)[4]) {
    const double alpha[2] = {w[0], w[1]};
    const double beta[2] = {w[2], w[3]};
    ElementShare<4> share;
    edgeEdgeRepulsionNoDamping(x[0], x[1], x[2], x[3], alpha, beta, kRest, kCoefficients, share);
    return share;
}
// The offset runs from the point on the edge c, d to the point on the edge a, b; each edge's
// weights must sum to one for the factors to cancel.
void edgeEdgeGamma(const double (&w)[4], double (&gamma)[4]) {
    gamma[0] = w[0];
    gamma[1] = w[1];
    gamma[2] = -w[2];
    gamma[3] = -w[3];
}

const Kernel kDamped[] = {{"vertex-face", vertexFaceDamped, vertexFaceGamma},
                          {"edge-edge", edgeEdgeDamped, edgeEdgeGamma}};
const Kernel kUndamped[] = {{"vertex-face", vertexFaceUndamped, vertexFaceGamma},
                            {"edge-edge", edgeEdgeUndamped, edgeEdgeGamma}};

// A triangle or an edge pair with the second part about 0.03 to 0.07 above the first: near a pair's rest
// distance.
Corners<4> nearPair(std::mt19937& random) {
    // The same corners serve both kernels: triangle 0, 1, 2 with vertex 3, or edge 0-1 with edge
    // 2-3.
    Corners<4> x = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0.3, 0.3, 0.05}};
    for (Vector3& corner : x) {
        corner += randomOffset(random, 0.02);
    }
    return x;
}

// Draws positive weights that sum to one, over the triangle or over each edge. For a triangle the
// second weight is a share of what the first leaves: a = 0.4 and a draw of 0.5 give 0.4, 0.3 and
// 0.3.
void randomWeights(std::mt19937& random, const Kernel& kernel, double (&w)[4]) {
    std::uniform_real_distribution<double> unit(0.1, 0.9);
    if (kernel.gamma == vertexFaceGamma) {
        const double a = unit(random);
        const double b = (1.0 - a) * unit(random);
        w[0] = a;
        w[1] = b;
        w[2] = 1.0 - a - b;
        w[3] = 0.0;
    } else {
        w[0] = unit(random);
        w[1] = 1.0 - w[0];
        w[2] = unit(random);
        w[3] = 1.0 - w[2];
    }
}

TEST(SelfRepulsion, DampedForcesAreTheGradientOfTheSpringEnergyAndSumToZero) {
    std::mt19937 random(5);
    for (const Kernel& kernel : kDamped) {
        for (int trial = 0; trial < 20; ++trial) {
            const Corners<4> x = nearPair(random);
            double w[4];
            randomWeights(random, kernel, w);
            double gamma[4];
            kernel.gamma(w, gamma);
            const ElementShare<4> share = kernel.share(x, w);
            // The weights are held fixed while the corners move, so the gradient is that of the
            // spring alone. Its numeric error needs the tolerance of 1e-6; the balance of the
            // forces does not depend on it and is held to 1e-12.
            const Corners<4> gradient =
                numericGradient<4>([&](const Corners<4>& y) { return springEnergy(y, gamma); }, x, 1e-6);
            Vector3 sum;
            for (int i = 0; i < 4; ++i) {
                expectNear(share.force[i], -1.0 * gradient[i], 1e-6, kernel.what);
                sum += share.force[i];
            }
            expectNear(sum, {}, 1e-12, std::string(kernel.what) + " momentum");
        }
    }
}

TEST(SelfRepulsion, ClampedWeightsLeaveOnlyARoundOffOfMomentum) {
    // A clamped weight leaves the triangle's weights summing to 1 + 1e-10: the forces then miss balance by
    // that fraction of the pull.
    const Corners<4> x = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0.5, 0.0, 0.02}};
    // The extra 1e-10 sits on the corner at the origin, so the offset stays (0, 0, 0.02).
    const double w[4] = {0.5 + 1e-10, 0.5, 0.0, 0.0};
    const ElementShare<4> share = vertexFaceDamped(x, w);
    Vector3 sum;
    for (const Vector3& f : share.force) {
        sum += f;
    }
    // The pull is 250 * 0.03 = 7.5, so an imbalance of about 7.5e-10 is expected and 1.5e-9
    // allowed. The check on the vertex's force keeps a kernel that returns no force at all from
    // passing.
    const double pull = kStiffness * std::abs(0.02 - kRest);
    EXPECT_LE(length(sum), 2e-10 * pull);
    EXPECT_GT(length(share.force[3]), 0.5 * pull);
}

TEST(SelfRepulsion, BlocksFollowTheNormalAndFrictionCoefficients) {
    std::mt19937 random(8);
    const double h2 = kCoefficients.stiffnessCoefficient;
    const double h1 = kCoefficients.dampingCoefficient;
    for (const Kernel& kernel : kDamped) {
        const Corners<4> x = nearPair(random);
        double w[4];
        randomWeights(random, kernel, w);
        double gamma[4];
        kernel.gamma(w, gamma);
        Vector3 d;
        for (int i = 0; i < 4; ++i) {
            d += gamma[i] * x[i];
        }
        // The vertex-face blocks use the triangle's normal, not the direction of d: with random
        // weights the two differ.
        const Vector3 n =
            kernel.gamma == vertexFaceGamma ? unitTriangleNormal(x[0], x[1], x[2]) : (1.0 / length(d)) * d;
        const double cn = kStiffness * h2 + 0.01 * h1;
        // Friction grows with the compression: at |d| = 0.03 this is 0.3 * 0.00667 * 0.02 = 4e-5.
        // It is zero at the rest distance and negative beyond it, with no clamp in the expected
        // value.
        const double ct = kCoefficients.meanFriction * h1 * (kRest - length(d));
        Matrix3 expected = scaledIdentity(ct);
        // Adding cn - ct along n leaves cn along the normal and ct across it.
        matrix3AddTo(expected, matrix3Scale(cn - ct, outerProduct(n, n)));
        const ElementShare<4> share = kernel.share(x, w);
        for (int i = 0; i < 4; ++i) {
            // With triangle weights 0.4, 0.3 and 0.3 the vertex's own block has factor 1, the
            // block of corners 0 and 1 has 0.12, and that of corner 0 and the vertex -0.4.
            expectNear(share.diagonal[i], matrix3Scale(gamma[i] * gamma[i], expected), 1e-15, kernel.what);
            for (int j = i + 1; j < 4; ++j) {
                expectNear(share.pairs[ElementShare<4>::pairIndex(i, j)],
                           matrix3Scale(gamma[i] * gamma[j], expected), 1e-15, kernel.what);
            }
        }
    }
}

TEST(SelfRepulsion, PullBackSpringsPullThreeTimesAsHardTowardsTheOtherSide) {
    std::mt19937 random(11);
    for (const Kernel& kernel : kUndamped) {
        const Corners<4> x = nearPair(random);
        double w[4];
        randomWeights(random, kernel, w);
        double gamma[4];
        kernel.gamma(w, gamma);
        Vector3 d;
        for (int i = 0; i < 4; ++i) {
            d += gamma[i] * x[i];
        }
        const ElementShare<4> share = kernel.share(x, w);
        const Vector3 nd = (1.0 / length(d)) * d;
        // The spring's target lies the rest distance beyond the other side, so the two lengths
        // add: at |d| = 0.05 the pull is 3 * 250 * 0.1 = 75, where the damped kernels give none.
        const double pull = 3.0 * kStiffness * (length(d) + kRest);
        Vector3 sum;
        for (int i = 0; i < 4; ++i) {
            expectNear(share.force[i], (-gamma[i] * pull) * nd, 1e-12, kernel.what);
            sum += share.force[i];
        }
        expectNear(sum, {}, 1e-11, kernel.what);
        const Vector3 n = kernel.gamma == vertexFaceGamma ? unitTriangleNormal(x[0], x[1], x[2]) : nd;
        // Only the stiffness term along n is expected here, without the damping and friction parts
        // of the damped kernels.
        const Matrix3 expected =
            matrix3Scale(3.0 * kStiffness * kCoefficients.stiffnessCoefficient, outerProduct(n, n));
        expectNear(share.pairs[ElementShare<4>::pairIndex(0, 3)], matrix3Scale(gamma[0] * gamma[3], expected),
                   1e-15, kernel.what);
    }
}

TEST(SelfRepulsion, DegenerateGeometry) {
    const double w[4] = {0.5, 0.5, 0.5, 0.5};
    // Parallel edges that touch: no direction, so every direction resists.
    const Corners<4> touching = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 0}, Vector3{1, 0, 0}};
    // Both edge midpoints coincide and the edges' cross product is zero, so neither gives a
    // normal. The identity takes the place of n n^T, which leaves cn in every direction, times 0.5
    // * 0.5 for the corner's weight.
    const ElementShare<4> parallel = edgeEdgeDamped(touching, w);
    const double cn =
        kStiffness * kCoefficients.stiffnessCoefficient + 0.01 * kCoefficients.dampingCoefficient;
    expectNear(parallel.diagonal[0], scaledIdentity(0.25 * cn), 1e-18, "identity projector");
    for (const Vector3& f : parallel.force) {
        expectNear(f, {}, 0.0, "no direction, no force");
    }
    // Crossing edges that touch: the normal of the two edges.
    const Corners<4> crossing = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.5, -0.5, 0},
                                 Vector3{0.5, 0.5, 0}};
    // The offset is zero again, but the edges run along x and y, so their cross product supplies z
    // as the normal.
    const ElementShare<4> crossed = edgeEdgeDamped(crossing, w);
    EXPECT_NEAR(crossed.diagonal[0](2, 2), 0.25 * cn, 1e-18);
    // A pair exactly at its rest distance: no force, the normal block alone.
    const Corners<4> atRest = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0},
                               Vector3{0.25, 0.25, kRest}};
    const double triangle[4] = {0.5, 0.25, 0.25, 0.0};
    // The weighted point is (0.25, 0.25, 0), exactly 0.05 below the vertex; zero compression
    // removes the friction part too.
    const ElementShare<4> resting = vertexFaceDamped(atRest, triangle);
    expectNear(resting.force[3], {}, 1e-12, "at rest");
    expectNear(resting.diagonal[3], matrix3Scale(cn, outerProduct({0, 0, 1}, {0, 0, 1})), 1e-15, "at rest");
    // A triangle of no area: a zero normal, the blocks keep only the friction part.
    const Corners<4> flat = {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{2, 0, 0}, Vector3{0.75, 0, 0.02}};
    // The offset is still (0, 0, 0.02), but with n zero the term in cn - ct vanishes and ct times
    // the identity remains.
    const ElementShare<4> collapsed = vertexFaceDamped(flat, triangle);
    const double ct = kCoefficients.meanFriction * kCoefficients.dampingCoefficient * (kRest - 0.02);
    EXPECT_NEAR(collapsed.diagonal[3](0, 0), ct, 1e-12);
    EXPECT_NEAR(collapsed.diagonal[3](0, 1), 0.0, 1e-18);
    EXPECT_EQ(length(unitTriangleNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0})), 0.0);
}

} // namespace
