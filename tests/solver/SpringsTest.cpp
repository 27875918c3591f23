/*
 * Compares spring forces and Jacobian blocks with references worked out separately: hand-set
 * projector factors, energy gradients and differences of the forces themselves. The helpers supply
 * the energy and the full stiffness; the tests step the corner positions numerically, so a sign or
 * factor error in either the force or the blocks shows up. Stretched springs must match the full
 * derivative, while compressed ones must match just the part along the spring. The remaining cases
 * cover zero lengths, missing stiffness and damping, first for two-ended springs and then for a
 * spring that ties a vertex to a point of a triangle.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ElementChecks.h"
#include "solver/forces/Matrix3Helpers.h"
#include "solver/forces/Springs.h"

namespace {

// Block weights that leave the stiffness part alone: the blocks are then -df/dx.
constexpr JacobianWeights kStiffnessOnly{1.0, 0.0};

// The reference potential: its negative gradient is the expected force. With stiffness 30, length
// 0.9 and rest length 0.5 it gives 0.5 * 30 * 0.4 * 0.4 = 2.4.
double springEnergy(double stiffness, double length, double restLength) {
    return 0.5 * stiffness * (length - restLength) * (length - restLength);
}

// The exact stiffness of a spring, k (n n^T + (1 - R/L)(I - n n^T)), which the blocks must equal where
// they are exact and from which the compressed spring drops the sideways part.
Matrix3 exactSpringStiffness(double stiffness, const Vector3& offset, double restLength) {
    // The offset must not be zero, since both n and R/L divide by its length. For k = 7, L = 0.9
    // and R = 1.5 the sideways factor is 7 * (1 - 1.5 / 0.9), about -4.67, which is the negative
    // part a compressed block leaves out.
    const double currentLength = length(offset);
    const Vector3 n = (1.0 / currentLength) * offset;
    Matrix3 across = scaledIdentity(1.0);
    matrix3AddTo(across, matrix3Scale(-1.0, outerProduct(n, n)));
    Matrix3 exact = matrix3Scale(stiffness, outerProduct(n, n));
    matrix3AddTo(exact, matrix3Scale(stiffness * (1.0 - restLength / currentLength), across));
    return exact;
}

// Blocks hold -df/dx while numericJacobian differentiates the force, so one side has to change
// sign before the two are compared.
Matrix3 negated(const Matrix3& m) {
    return matrix3Scale(-1.0, m);
}

} // namespace

TEST(SpringsTest, ProjectorResistsWhatTheSpringsStateResists) {
    // The three vectors are orthonormal, so the products with them fix the whole projector: its
    // factor along the spring and its factor in both sideways directions.
    const Vector3 n{0.6, 0.0, 0.8};
    const Vector3 across{0.8, 0.0, -0.6};
    const Vector3 normal{0.0, 1.0, 0.0};
    struct Case {
        const char* name;
        double length;
        double restLength;
        double alongFactor;  // P n = alongFactor n
        double acrossFactor; // P t = acrossFactor t for t across n
    };
    // The sideways factor is 1 - R/L, held at zero from below: 1 - 0.5/2 = 0.75 when stretched, 1
    // + 2/2 = 2 for the negative rest length, and 1 - 2/1 = -1 becomes 0 when compressed.
    const Case cases[] = {
        {"zero rest length", 2.0, 0.0, 1.0, 1.0},
        {"stretched", 2.0, 0.5, 1.0, 0.75},
        {"at rest length", 2.0, 2.0, 1.0, 0.0},
        {"compressed", 1.0, 2.0, 1.0, 0.0},
        {"stretched, negative rest length", 2.0, -2.0, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        const Matrix3 p = springProjector(n, c.length, c.restLength);
        expectNear(times(p, n), c.alongFactor * n, 1e-15, c.name);
        expectNear(times(p, across), c.acrossFactor * across, 1e-15, c.name);
        expectNear(times(p, normal), c.acrossFactor * normal, 1e-15, c.name);
    }
    // A spring of no length has no direction: with a negative rest length the sideways part 1 - R/L would be
    // infinite, and with a positive one there is nothing to resist.
    for (const double restLength : {-0.5, 0.5}) {
        // The zero vector stands for the missing direction. The tolerance of 0 demands an exactly
        // zero matrix, which also rules out NaN from a division by the length.
        const Matrix3 p = springProjector(Vector3{}, 0.0, restLength);
        expectNear(p, Matrix3{}, 0.0, "no length, rest length " + std::to_string(restLength));
    }
}

TEST(SpringsTest, ForceIsMinusTheEnergyGradientAndBlocksTheForceJacobian) {
    struct Case {
        const char* name;
        double currentLength;
        double restLength;
        bool exact; // the blocks are the whole -df/dx
    };
    const Case cases[] = {
        {"zero rest length", 0.9, 0.0, true},
        {"stretched", 0.9, 0.5, true},
        {"compressed", 0.9, 1.5, false},
    };
    // 1 + 4 + 9 = 14, so this is a unit vector. It has no zero component, so all nine entries of
    // the outer product are exercised.
    const Vector3 direction = (1.0 / std::sqrt(14.0)) * Vector3{1.0, -2.0, 3.0};
    // The two stiffnesses differ, so picking the wrong one for a case fails the force check.
    const SpringMaterial material{30.0, 7.0, 0.0, 0.0};
    for (const Case& c : cases) {
        SpringMaterial spring = material;
        spring.restLength = c.restLength;
        // Repeats the choice the spring has to make: 0.9 against a rest length of 1.5 is
        // compression and takes 7, the other two cases take 30.
        const double stiffness =
            c.currentLength >= c.restLength ? spring.stretchStiffness : spring.compressionStiffness;
        const Corners<2> x = {Vector3{0.1, 0.2, -0.3}, Vector3{0.1, 0.2, -0.3} + c.currentLength * direction};
        const auto forces = [&](const Corners<2>& at) {
            ElementShare<2> share;
            EXPECT_EQ(springShare(at[0], at[1], spring, kStiffnessOnly, share), SpringEffect::kFull);
            return Corners<2>{share.force[0], share.force[1]};
        };
        // The stiffness is fixed outside the lambda. That is valid because the 1e-6 steps cannot
        // cross the rest length, which is at least 0.4 away in these cases.
        const auto energy = [&](const Corners<2>& at) {
            return springEnergy(stiffness, length(at[1] - at[0]), c.restLength);
        };
        const Corners<2> gradient = numericGradient<2>(energy, x, 1e-6);
        const Corners<2> force = forces(x);
        for (int end = 0; end < 2; ++end) {
            expectNear(force[end], -gradient[end], 1e-7, std::string(c.name) + " force");
        }
        // The two end forces must cancel, or the spring would push the cloth as a whole.
        expectNear(force[0] + force[1], {}, 1e-14, std::string(c.name) + " reaction");

        ElementShare<2> share;
        springShare(x[0], x[1], spring, kStiffnessOnly, share);
        const auto jacobian = numericJacobian<2>(forces, x, 1e-6);
        const Matrix3 along = matrix3Scale(stiffness, outerProduct(direction, direction));
        for (int m = 0; m < 2; ++m) {
            const Matrix3 expectedDiagonal = c.exact ? negated(jacobian[m][m]) : along;
            expectNear(share.diagonal[m], expectedDiagonal, 1e-6, std::string(c.name) + " diagonal");
        }
        // The off-diagonal block couples the two ends, so it is the negative of the diagonal one:
        // moving the far end pulls this end after it.
        expectNear(share.pairs[0], c.exact ? negated(jacobian[0][1]) : negated(along), 1e-6,
                   std::string(c.name) + " pair");
        // The compressed block drops exactly the negative sideways part of the exact stiffness.
        expectNear(exactSpringStiffness(stiffness, x[1] - x[0], c.restLength), negated(jacobian[0][0]), 1e-6,
                   std::string(c.name) + " exact stiffness");
        expectInternalMatrix(share, 1e-12);
    }
}

TEST(SpringsTest, RecordsThatMarkOrDoNothing) {
    const Vector3 origin{};
    const Vector3 apart{0.0, 1.0, 0.0};
    struct Case {
        const char* name;
        Vector3 end2;
        SpringMaterial material;
        SpringEffect effect;
    };
    // Material values are stretch stiffness, compression stiffness, damping and rest length. A
    // zero rest length counts as a full spring even with coincident ends or no stiffness, whereas
    // a positive one needs a direction and a stiffness on the side in use.
    const Case cases[] = {
        {"negative rest length", apart, {5.0, 5.0, 1.0, -1.0}, SpringEffect::kMarkOnly},
        {"coincident ends with a rest length", origin, {5.0, 5.0, 1.0, 0.5}, SpringEffect::kNone},
        {"compressed without compression stiffness", apart, {5.0, 0.0, 1.0, 2.0}, SpringEffect::kNone},
        {"stretched without stretch stiffness", apart, {0.0, 5.0, 1.0, 0.5}, SpringEffect::kNone},
        {"zero length without stiffness", apart, {0.0, 0.0, 1.0, 0.0}, SpringEffect::kFull},
        {"coincident ends, zero length", origin, {5.0, 5.0, 1.0, 0.0}, SpringEffect::kFull},
    };
    for (const Case& c : cases) {
        ElementShare<2> share;
        EXPECT_EQ(springShare(origin, c.end2, c.material, {0.25, 0.5}, share), c.effect) << c.name;
    }
}

TEST(SpringsTest, BlockWeighsStiffnessAndDampingOverTheProjector) {
    // c_J = stiffness weight x k + damping weight x c, over n n^T for a spring at its rest length.
    const SpringMaterial material{6.0, 2.0, 0.5, 2.0};
    ElementShare<2> share;
    ASSERT_EQ(springShare({}, {0.0, 0.0, 2.0}, material, {0.25, 0.1}, share), SpringEffect::kFull);
    expectNear(share.force[0], {}, 0.0, "force at rest length");
    Matrix3 expected;
    // At the rest length the stretch stiffness applies: 0.25 * 6 + 0.1 * 0.5 = 1.55. The
    // compression stiffness 2 would give 0.55. The sideways factor 1 - 2/2 is zero, which leaves
    // the z entry alone.
    expected(2, 2) = 0.25 * 6.0 + 0.1 * 0.5;
    expectNear(share.diagonal[0], expected, 1e-15, "diagonal");
    expectNear(share.pairs[0], negated(expected), 1e-15, "pair");
}

TEST(SpringsTest, AttachSpringIsASpringToAPointOfTheTriangle) {
    struct Case {
        const char* name;
        double restLength;
        bool exact;
    };
    // Unlike the two-ended spring, which merely marks on a negative rest length, the attached
    // spring exerts its force there and its blocks are exact.
    const Case cases[] = {
        {"zero rest length", 0.0, true},
        {"stretched", 0.4, true},
        {"negative rest length", -0.3, true},
        {"compressed", 3.0, false},
    };
    const double baryB = 0.2;
    const double baryC = 0.5;
    // The target is (0.56, 0.02, 0.27), about 1.30 from the attached vertex. A rest length of 0.4
    // is therefore stretched and 3.0 compressed.
    const Corners<4> x = {Vector3{0.3, 1.1, -0.4}, Vector3{0.0, 0.0, 0.0}, Vector3{1.0, 0.1, 0.0},
                          Vector3{0.2, -0.1, 0.9}};
    const double stiffness = 12.0;
    for (const Case& c : cases) {
        const AttachSpringMaterial material{stiffness, 0.0, c.restLength};
        const auto target = [&](const Corners<4>& at) {
            return baryB * at[1] + baryC * at[2] + (1.0 - baryB - baryC) * at[3];
        };
        const auto share = [&](const Corners<4>& at) {
            const Vector3 corners[4] = {at[0], at[1], at[2], at[3]};
            return attachSpringShare(corners, baryB, baryC, material, kStiffnessOnly);
        };
        const auto forces = [&](const Corners<4>& at) {
            const ElementShare<4> s = share(at);
            return Corners<4>{s.force[0], s.force[1], s.force[2], s.force[3]};
        };
        const auto energy = [&](const Corners<4>& at) {
            return springEnergy(stiffness, length(target(at) - at[0]), c.restLength);
        };
        const Corners<4> gradient = numericGradient<4>(energy, x, 1e-6);
        const ElementShare<4> s = share(x);
        for (int m = 0; m < 4; ++m) {
            expectNear(s.force[m], -gradient[m], 1e-6, std::string(c.name) + " force");
        }
        const auto jacobian = numericJacobian<4>(forces, x, 1e-6);
        const Vector3 offset = target(x) - x[0];
        const Vector3 n = (1.0 / length(offset)) * offset;
        // Derivatives of x0 minus the target with respect to the four corners: 1, -0.2, -0.5,
        // -0.3. They sum to zero, so moving all corners together changes nothing. A compressed
        // block is g[m] g[k] k n n^T, for example -0.5 * 12 = -6 times n n^T between the vertex
        // and the second triangle corner.
        const double g[4] = {1.0, -baryB, -baryC, -(1.0 - baryB - baryC)};
        for (int m = 0; m < 4; ++m) {
            // Starting at m visits the diagonal and the upper pairs, since a pair is stored once
            // for m < k.
            for (int k = m; k < 4; ++k) {
                const Matrix3& block = m == k ? s.diagonal[m] : s.pairs[ElementShare<4>::pairIndex(m, k)];
                const Matrix3 expected = c.exact ? negated(jacobian[m][k])
                                                 : matrix3Scale(g[m] * g[k] * stiffness, outerProduct(n, n));
                expectNear(block, expected, 1e-5,
                           std::string(c.name) + " block " + std::to_string(m) + std::to_string(k));
            }
        }
        expectInternalMatrix(s, 1e-12);
    }
}

TEST(SpringsTest, AttachSpringAtItsTargetStaysFinite) {
    // These coordinates and weights are exact in binary, so the offset comes out as exactly zero
    // and the force can be compared with a tolerance of 0.
    const Vector3 corners[4] = {Vector3{0.5, 0.25, 0.0}, Vector3{0.0, 0.0, 0.0}, Vector3{1.0, 0.0, 0.0},
                                Vector3{0.0, 1.0, 0.0}};
    for (const double restLength : {-0.5, 0.0, 0.5}) {
        // The target 0.25 x1 + 0.5 x2 + 0.25 x3 is the attached vertex itself.
        const ElementShare<4> share =
            attachSpringShare(corners, 0.25, 0.5, {10.0, 1.0, restLength}, {0.3, 0.1});
        for (int m = 0; m < 4; ++m) {
            expectNear(share.force[m], {}, 0.0, "force at the target");
            // Normalising a zero offset would put NaN or infinity into the blocks. The damping
            // weight is nonzero here, so the damping part is covered as well.
            for (const double value : share.diagonal[m].m) {
                EXPECT_TRUE(std::isfinite(value)) << "rest length " << restLength;
            }
        }
    }
}
