#include "solver/forces/StretchShear.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "ElementChecks.h"
#include "solver/forces/Matrix3Helpers.h"

namespace {

using Triangle = Corners<3>;

// A triangle's rest shape in the plane, and the rest data set-up derives from it.
struct RestTriangle {
    double u[3];
    double v[3];
    double restInverse[4];
    double restArea;

    RestTriangle(double u0, double v0, double u1, double v1, double u2, double v2)
        : u{u0, u1, u2}, v{v0, v1, v2} {
        const double r00 = u1 - u0, r01 = u2 - u0, r10 = v1 - v0, r11 = v2 - v0;
        const double det = r00 * r11 - r01 * r10;
        restInverse[0] = r11 / det;
        restInverse[1] = -r01 / det;
        restInverse[2] = -r10 / det;
        restInverse[3] = r00 / det;
        restArea = std::abs(det) / 2.0;
    }

    // The rest shape mapped into space by x = origin + (a u + b v) along the given frame axes.
    Triangle placed(const Vector3& origin, const Vector3& axisU, const Vector3& axisV) const {
        Triangle x;
        for (int corner = 0; corner < 3; ++corner) {
            x[corner] = origin + u[corner] * axisU + v[corner] * axisV;
        }
        return x;
    }
};

const RestTriangle kRest(0.1, 0.2, 1.3, 0.1, 0.4, 0.9);

StretchTriangle stretchTriangle(const Triangle& x, const RestTriangle& rest,
                                const StretchMaterial& material) {
    StretchTriangle triangle;
    for (int corner = 0; corner < 3; ++corner) {
        triangle.corners[corner] = x[corner];
    }
    triangle.restInverse = rest.restInverse;
    triangle.restArea = rest.restArea;
    triangle.material = material;
    return triangle;
}

StretchShare shareOf(const Triangle& x, const StretchMaterial& material,
                     JacobianWeights weights = {1.0, 0.0}) {
    StretchShare share;
    EXPECT_TRUE(stretchShear(stretchTriangle(x, kRest, material), weights, share));
    return share;
}

// One measured direction as an independent reading of the model: the deformation gradient applied to a
// rest axis, with its strain scale a (1 along the rest axes, 1/sqrt 2 along the diagonals) and the factor
// phi of its force (1, or the shear factor on the diagonals).
struct Direction {
    double c[3];
    Vector3 w;
    double length;
    double strain;
    double a;
    double phi;
    double k;
    // The factor of k in the blocks: 1, or on the diagonals a shear factor above 1.
    double blockScale;
};

std::array<Direction, 4> directionsOf(const Triangle& x, const RestTriangle& rest,
                                      const StretchMaterial& material) {
    const double axes[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const double* R = rest.restInverse;
    std::array<Direction, 4> directions;
    for (int d = 0; d < 4; ++d) {
        Direction& direction = directions[d];
        // W = [x_j - x_i, x_k - x_i] R axis.
        const double cj = R[0] * axes[d][0] + R[1] * axes[d][1];
        const double ck = R[2] * axes[d][0] + R[3] * axes[d][1];
        direction.c[0] = -(cj + ck);
        direction.c[1] = cj;
        direction.c[2] = ck;
        const Vector3 W = cj * (x[1] - x[0]) + ck * (x[2] - x[0]);
        direction.length = length(W);
        direction.w = (1.0 / direction.length) * W;
        direction.a = d < 2 ? 1.0 : 1.0 / std::numbers::sqrt2;
        direction.phi = d < 2 ? 1.0 : material.shear;
        direction.blockScale = d < 2 ? 1.0 : std::max(1.0, material.shear);
        direction.strain = direction.a * direction.length - material.rubber;
        const bool useCompression = direction.strain < 0.0 && material.overrideCompression;
        direction.k = rest.restArea * (useCompression ? material.compression : material.stretch);
    }
    return directions;
}

// The elastic energy whose negative gradient the forces are: phi k s^2 / (2 a) per direction.
double energy(const Triangle& x, const StretchMaterial& material) {
    double total = 0.0;
    for (const Direction& d : directionsOf(x, kRest, material)) {
        total += d.phi * d.k * d.strain * d.strain / (2.0 * d.a);
    }
    return total;
}

Triangle forces(const Triangle& x, const StretchMaterial& material) {
    const StretchShare share = shareOf(x, material);
    return {share.share.force[0], share.share.force[1], share.share.force[2]};
}

Matrix3 projector(const Vector3& w, double transverse) {
    Matrix3 p;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            p(row, column) = (1.0 - transverse) * w[row] * w[column] + (row == column ? transverse : 0.0);
        }
    }
    return p;
}

// Where the matrix departs from the exact -df/dx on purpose, block (m, n): along each diagonal the
// longitudinal stiffness is k instead of phi k a, and the sideways stiffness s / l of a compressed
// direction is dropped (and a stretched diagonal's is k s / l instead of phi k s / l).
Matrix3 deliberateDeparture(const Triangle& x, const StretchMaterial& material, int m, int n) {
    Matrix3 departure;
    for (const Direction& d : directionsOf(x, kRest, material)) {
        const double kept = d.strain >= 0.0 ? d.strain / d.length : 0.0;
        const double exact = d.phi * d.strain / d.length;
        const Matrix3 longitudinal = projector(d.w, 0.0);
        const Matrix3 sideways = projector(d.w, 1.0);
        for (int i = 0; i < 9; ++i) {
            departure.m[i] += d.c[m] * d.c[n] * d.k *
                              ((d.blockScale - d.phi * d.a) * longitudinal.m[i] +
                               (d.blockScale * kept - exact) * (sideways.m[i] - longitudinal.m[i]));
        }
    }
    return departure;
}

struct DeformationCase {
    const char* name;
    // Scales of the rest shape along the two frame axes, and a shear of the second axis into the first.
    double scaleU;
    double scaleV;
    double skew;
    double rubber;
    bool overrideCompression;
    // Above 1 the diagonals' blocks take the shear factor.
    double shear = 0.6;
};

const DeformationCase kDeformations[] = {
    {"StretchedEverywhere", 1.3, 1.2, 0.1, 0.5, false},
    {"StretchedAndSheared", 1.1, 0.95, 0.4, 1.0, false},
    {"CompressedEverywhere", 0.7, 0.8, 0.05, 1.0, false},
    {"CompressedWithItsOwnStiffness", 0.7, 0.8, 0.05, 1.0, true},
    {"MixedWithOverride", 1.25, 0.75, 0.2, 1.0, true},
    {"RubberShrinking", 1.0, 1.0, 0.0, 0.8, true},
    {"StiffShear", 1.1, 0.95, 0.4, 1.0, false, 3.0},
};

StretchMaterial materialFor(const DeformationCase& deformation) {
    StretchMaterial material;
    material.stretch = 50.0;
    material.compression = 7.0;
    material.overrideCompression = deformation.overrideCompression;
    material.stretchDamp = 0.3;
    material.shear = deformation.shear;
    material.rubber = deformation.rubber;
    return material;
}

Triangle deformed(const DeformationCase& deformation, std::mt19937& random) {
    // A random rotation of the deformed frame, plus a small random push of each corner.
    const Vector3 axisU = deformation.scaleU * Vector3{0.8, 0.6, 0.0};
    const Vector3 axisV =
        deformation.scaleV * Vector3{-0.36, 0.48, 0.8} + deformation.skew * Vector3{0.8, 0.6, 0.0};
    Triangle x = kRest.placed({0.3, -0.2, 0.5}, axisU, axisV);
    for (Vector3& corner : x) {
        corner += randomOffset(random, 0.01);
    }
    return x;
}

} // namespace

// One deformation case: its material and a randomly pushed deformed triangle.
class StretchShearDeformationTest : public testing::TestWithParam<DeformationCase> {
protected:
    StretchShearDeformationTest() : material(materialFor(GetParam())), x(deformed(GetParam(), random)) {}

    std::mt19937 random{7};
    const StretchMaterial material;
    const Triangle x;
};

TEST_P(StretchShearDeformationTest, ForcesAreTheNegativeEnergyGradientAndSumToZero) {
    const Triangle gradient =
        numericGradient<3>([&](const Triangle& y) { return energy(y, material); }, x, 1e-6);
    const Triangle f = forces(x, material);
    Vector3 sum;
    for (int corner = 0; corner < 3; ++corner) {
        expectNear(f[corner], -gradient[corner], 1e-6, "corner " + std::to_string(corner));
        sum += f[corner];
    }
    expectNear(sum, {}, 1e-12, "sum of forces");
}

TEST_P(StretchShearDeformationTest, StiffnessIsTheForceJacobianUpToItsDeliberateSimplifications) {
    const auto jacobian = numericJacobian<3>([&](const Triangle& y) { return forces(y, material); }, x, 1e-6);
    const StretchShare share = shareOf(x, material);
    for (int m = 0; m < 3; ++m) {
        for (int n = m; n < 3; ++n) {
            const Matrix3& block =
                m == n ? share.share.diagonal[m] : share.share.pairs[ElementShare<3>::pairIndex(m, n)];
            Matrix3 expected = matrix3Scale(-1.0, jacobian[m][n]);
            matrix3AddTo(expected, deliberateDeparture(x, material, m, n));
            expectNear(block, expected, 1e-5, "block " + std::to_string(m) + std::to_string(n));
        }
    }
    expectInternalMatrix(share.share, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Deformations, StretchShearDeformationTest, testing::ValuesIn(kDeformations),
                         [](const testing::TestParamInfo<DeformationCase>& info) { return info.param.name; });

TEST(StretchShearTest, MatrixShareWeighsStiffnessAndDampingWithTheSameProjectors) {
    std::mt19937 random(3);
    const DeformationCase& deformation = kDeformations[1];
    StretchMaterial material = materialFor(deformation);
    const Triangle x = deformed(deformation, random);
    const StretchShare stiffness = shareOf(x, material, {1.0, 0.0});
    const StretchShare damping = shareOf(x, material, {0.0, 1.0});
    const StretchShare step = shareOf(x, material, {0.25, 0.125});
    const double dampingPerStiffness = material.stretchDamp / material.stretch;
    for (int m = 0; m < 3; ++m) {
        Matrix3 expected = matrix3Scale(0.25, stiffness.share.diagonal[m]);
        matrix3AddTo(expected, matrix3Scale(0.125, damping.share.diagonal[m]));
        expectNear(step.share.diagonal[m], expected, 1e-12, "weighted diagonal");
        expectNear(damping.share.diagonal[m], matrix3Scale(dampingPerStiffness, stiffness.share.diagonal[m]),
                   1e-12, "damping diagonal");
        expectNear(step.share.force[m], stiffness.share.force[m], 0.0,
                   "force does not depend on the weights");
    }
    for (int pair = 0; pair < 3; ++pair) {
        expectNear(damping.share.pairs[pair], matrix3Scale(dampingPerStiffness, stiffness.share.pairs[pair]),
                   1e-12, "damping pair");
    }
}

TEST(StretchShearTest, RestShapeHasNoStrainNoForceAndOnlyInPlaneStiffness) {
    StretchMaterial material = materialFor(kDeformations[0]);
    material.rubber = 1.0;
    const Vector3 axisU{0.0, 0.6, 0.8};
    const Vector3 axisV{1.0, 0.0, 0.0};
    const Vector3 normal = cross(axisU, axisV);
    const Triangle x = kRest.placed({2.0, 1.0, -1.0}, axisU, axisV);
    const StretchShare share = shareOf(x, material);
    EXPECT_NEAR(share.strain, 0.0, 1e-24);
    for (int m = 0; m < 3; ++m) {
        expectNear(share.share.force[m], {}, 1e-13, "force");
        // Only w w^T of in-plane directions: no resistance to moving one corner out of the plane.
        expectNear(times(share.share.diagonal[m], normal), {}, 1e-12, "diagonal block on the normal");
    }
    for (const Matrix3& block : share.share.pairs) {
        expectNear(times(block, normal), {}, 1e-12, "pair block on the normal");
    }
}

TEST(StretchShearTest, CompressedClothKeepsNoSidewaysStiffnessStretchedClothDoes) {
    const StretchMaterial material = materialFor(kDeformations[2]);
    const Vector3 axisU{1.0, 0.0, 0.0};
    const Vector3 axisV{0.0, 0.0, 1.0};
    const Vector3 normal{0.0, 1.0, 0.0};
    const StretchShare compressed = shareOf(kRest.placed({}, 0.8 * axisU, 0.8 * axisV), material);
    const StretchShare stretched = shareOf(kRest.placed({}, 1.2 * axisU, 1.2 * axisV), material);
    for (int m = 0; m < 3; ++m) {
        expectNear(times(compressed.share.diagonal[m], normal), {}, 1e-12, "compressed");
        EXPECT_GT(dot(normal, times(stretched.share.diagonal[m], normal)), 1.0) << "stretched corner " << m;
    }
}

TEST(StretchShearTest, StrainIsTheSumOfTheFourSquaredStrains) {
    StretchMaterial material = materialFor(kDeformations[0]);
    // Uniform scale 1.5 with rubber 0.9: each axis has 1.5 - 0.9, each diagonal 1.5 - 0.9 as well.
    material.rubber = 0.9;
    const StretchShare scaled = shareOf(kRest.placed({}, {1.5, 0.0, 0.0}, {0.0, 1.5, 0.0}), material);
    EXPECT_NEAR(scaled.strain, 4.0 * 0.6 * 0.6, 1e-12);
    // With rubber below 1 the undeformed triangle is under tension: it pulls itself smaller.
    const StretchShare rest = shareOf(kRest.placed({}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}), material);
    EXPECT_NEAR(rest.strain, 4.0 * 0.1 * 0.1, 1e-12);
    const Vector3 centre = (1.0 / 3.0) * Vector3{kRest.u[0] + kRest.u[1] + kRest.u[2],
                                                 kRest.v[0] + kRest.v[1] + kRest.v[2], 0.0};
    for (int m = 0; m < 3; ++m) {
        const Vector3 outward = Vector3{kRest.u[m], kRest.v[m], 0.0} - centre;
        EXPECT_LT(dot(rest.share.force[m], outward), 0.0) << "corner " << m << " is pulled inwards";
    }
}

TEST(StretchShearTest, CollapsedTriangleIsRefused) {
    const StretchMaterial material = materialFor(kDeformations[0]);
    // With a rest triangle along the axes, W_u is the edge from corner i to corner j alone.
    const RestTriangle axisAligned(0.0, 0.0, 1.0, 0.0, 0.0, 1.0);
    const Vector3 p{1.0, 2.0, 3.0};
    const Triangle point = {p, p, p};
    const Triangle firstEdgeCollapsed = {p, p, p + Vector3{0.0, 1.0, 0.0}};
    for (const Triangle& x : {point, firstEdgeCollapsed}) {
        StretchShare share;
        share.strain = -1.0;
        EXPECT_FALSE(stretchShear(stretchTriangle(x, axisAligned, material), {1.0, 1.0}, share));
        EXPECT_EQ(share.strain, -1.0) << "the output is left alone";
    }
}
