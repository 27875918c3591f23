/*
 * Checks the bending of two triangles joined at a hinge against numeric derivatives and closed
 * formulas. Four corners go through dihedralAngleDerivatives, which yields the fold and the
 * directions of force, and then through bendElementShare, which turns them into forces and matrix
 * blocks. Corners 0 and 3 are the wing tips, 1 and 2 the ends of the hinge. The rest angle is
 * passed by reference and plastic flow may change it, so callers keep it in a variable and must
 * expect a different value after the call.
 */
#include "solver/forces/Bending.h"

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ElementChecks.h"
#include "solver/forces/Matrix3Helpers.h"

namespace {

using Hinge = Corners<4>;

// Areas and mean edge length are fixed inputs, not measured from the corners, so moving a corner
// in a numeric derivative leaves them constant.
constexpr double kArea1 = 0.4;
constexpr double kArea2 = 0.3;
constexpr double kMeanEdgeLength = 1.0;

DihedralDerivatives derivativesOf(const Hinge& x) {
    DihedralDerivatives out;
    dihedralAngleDerivatives(kArea1, kArea2, kMeanEdgeLength, x[0], x[1], x[2], x[3], out);
    return out;
}

double angleOf(const Hinge& x) {
    return derivativesOf(x).fold.angle;
}

Vector3 rotatedAboutX(const Vector3& p, double angle) {
    // Positive angles turn +y towards +z: (0.7, 1.1, 0) turned by pi/2 becomes (0.7, 0, 1.1).
    return {p.x, std::cos(angle) * p.y - std::sin(angle) * p.z,
            std::sin(angle) * p.y + std::cos(angle) * p.z};
}

// A hinge along the x axis from (0,0,0) to (1,0,0), the first wing tip at height `height1` on one side
// and the second at `height2` on the other, turned about the hinge by `fold`. A fold of 0 is a flat pair
// of consistently oriented triangles.
Hinge foldedHinge(double height1, double height2, double fold) {
    return {Vector3{0.4, -height1, 0.0}, Vector3{0.0, 0.0, 0.0}, Vector3{1.0, 0.0, 0.0},
            rotatedAboutX({0.7, height2, 0.0}, fold)};
}

Hinge randomHinge(std::mt19937& random) {
    // Folds of 0.3 to 2.6 either way stop short of pi, where a signed angle jumps and numeric
    // differences would be meaningless.
    std::uniform_real_distribution<double> fold(0.3, 2.6);
    std::uniform_int_distribution<int> side(0, 1);
    Hinge x = foldedHinge(0.8, 1.1, side(random) == 0 ? fold(random) : -fold(random));
    for (Vector3& corner : x) {
        corner += randomOffset(random, 0.1);
    }
    return x;
}

Hinge numericDirections(const Hinge& x) {
    const Hinge gradient = numericGradient<4>(angleOf, x, 1e-6);
    // The directions point where the angle falls fastest, so an angle above its target gives a
    // force that reduces it.
    return {-gradient[0], -gradient[1], -gradient[2], -gradient[3]};
}

BendMaterial elasticMaterial() {
    BendMaterial material;
    material.bend = 2.5;
    material.bendDamp = 0.7;
    material.bendYield = 0.2;
    return material;
}

ElementShare<4> shareOf(const Hinge& x, const BendMaterial& material, double& restAngle,
                        JacobianWeights weights = {1.0, 0.0}) {
    ElementShare<4> share;
    bendElementShare(derivativesOf(x), kArea1, kArea2, material, weights, restAngle, share);
    return share;
}

} // namespace

TEST(BendingTest, DirectionsAreTheNegativeAngleGradientWithoutNetForceOrTorque) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 50; ++trial) {
        const Hinge x = randomHinge(random);
        const DihedralDerivatives derivatives = derivativesOf(x);
        const Hinge expected = numericDirections(x);
        // Moving or turning the whole element leaves its angle alone, so the directions and their
        // moments about the origin each sum to zero.
        Vector3 sum;
        Vector3 torque;
        for (int m = 0; m < 4; ++m) {
            expectNear(derivatives.directions[m], expected[m], 1e-7,
                       "trial " + std::to_string(trial) + " corner " + std::to_string(m));
            sum += derivatives.directions[m];
            torque += cross(x[m], derivatives.directions[m]);
        }
        expectNear(sum, {}, 1e-12, "sum");
        expectNear(torque, {}, 1e-12, "torque");
    }
}

TEST(BendingTest, AngleIsSignedByTheFoldAndFlatPairsHaveTheirWingSpan) {
    for (const double fold : {0.0, 0.5, -0.5, 2.0, -2.0}) {
        const DihedralDerivatives derivatives = derivativesOf(foldedHinge(0.8, 1.1, fold));
        EXPECT_NEAR(std::abs(derivatives.fold.angle), std::abs(fold), 1e-12) << fold;
        EXPECT_NEAR(derivatives.fold.height1, 0.8, 1e-12);
        EXPECT_NEAR(derivatives.fold.height2, 1.1, 1e-12);
        // This is the law of cosines on the two heights, so the 0.3 offset of the tips along the
        // hinge is left out. A flat pair gives sqrt(3.61) = 1.9 = 0.8 + 1.1.
        EXPECT_NEAR(derivatives.fold.tipDistance, std::sqrt(0.64 + 1.21 + 2.0 * 0.88 * std::cos(fold)),
                    1e-12);
    }
    // Folding the other way turns the sign.
    EXPECT_LT(angleOf(foldedHinge(0.8, 1.1, 0.5)) * angleOf(foldedHinge(0.8, 1.1, -0.5)), 0.0);
}

TEST(BendingTest, BlocksAreTheGaussNewtonProductsOfTheDirections) {
    std::mt19937 random(9);
    for (int trial = 0; trial < 10; ++trial) {
        const Hinge x = randomHinge(random);
        const DihedralDerivatives derivatives = derivativesOf(x);
        const Hinge d = numericDirections(x);
        for (int m = 0; m < 4; ++m) {
            // The second derivatives of the angle are left out, so a block is minus the product of
            // two directions. Blocks with m <= n are compared.
            expectNear(derivatives.block(m, m), matrix3Scale(-1.0, outerProduct(d[m], d[m])), 1e-6, "Bmm");
            for (int n = m + 1; n < 4; ++n) {
                expectNear(derivatives.block(m, n), matrix3Scale(-1.0, outerProduct(d[m], d[n])), 1e-6,
                           "Bmn");
            }
        }
        double restAngle = 0.1;
        expectInternalMatrix(shareOf(x, elasticMaterial(), restAngle, {0.3, 0.2}), 1e-9);
    }
}

TEST(BendingTest, SymmetricFoldPullsWithTheArcLengthStiffness) {
    // Equal wings of height H folded to theta: the wing-tip distance corrected to the arc length is
    // H theta / sin(theta / 2), so k_b = 4 (A1 + A2) sin^2(theta / 2) / (H theta)^2.
    const double height = 0.9;
    BendMaterial material = elasticMaterial();
    material.wrinkleOffset = 0.15;
    for (const double fold : {0.4, -1.1, 2.5}) {
        const Hinge x = foldedHinge(height, height, fold);
        const double angle = angleOf(x);
        double restAngle = 0.3 * angle;
        const ElementShare<4> share = shareOf(x, material, restAngle);
        const double half = std::sin(angle / 2.0);
        // For an angle of 0.4 the corrected distance is 0.36 / sin(0.2) = 1.812, so the stiffness
        // is 2.8 / 3.284 = 0.853. The drive is 0.4 - 0.12 - 0.15 = 0.13, and the force size 2.5 *
        // 0.853 * 0.13 = 0.277.
        const double stiffness = 4.0 * (kArea1 + kArea2) * half * half / (height * angle * height * angle);
        const double forceSize = material.bend * stiffness * (angle - restAngle - material.wrinkleOffset);
        const Hinge d = numericDirections(x);
        for (int m = 0; m < 4; ++m) {
            expectNear(share.force[m], forceSize * d[m], 1e-8, "fold " + std::to_string(fold));
        }
    }
}

TEST(BendingTest, FlatPairAtRestHasNoForceAndStraightWingStiffness) {
    const Hinge x = foldedHinge(0.8, 1.1, 0.0);
    const BendMaterial material = elasticMaterial();
    double restAngle = 0.0;
    const JacobianWeights weights{0.01, 0.1};
    const ElementShare<4> share = shareOf(x, material, restAngle, weights);
    const DihedralDerivatives derivatives = derivativesOf(x);
    // The arc length formula would be 0 / 0 for a flat pair; its limit is the straight span 0.8 +
    // 1.1 = 1.9, which gives 2.8 / 3.61 = 0.776.
    const double stiffness = 4.0 * (kArea1 + kArea2) / (1.9 * 1.9);
    const double beta = weights.stiffness * stiffness * material.bend +
                        weights.damping * (kArea1 + kArea2) * material.bendDamp;
    const Vector3* d = derivatives.directions;
    for (int m = 0; m < 4; ++m) {
        expectNear(share.force[m], {}, 0.0, "force");
        expectNear(share.diagonal[m], matrix3Scale(beta, outerProduct(d[m], d[m])), 1e-12, "diagonal");
    }
    expectNear(share.pairs[ElementShare<4>::pairIndex(0, 3)], matrix3Scale(beta, outerProduct(d[0], d[3])),
               1e-12, "wing tips");
}

TEST(BendingTest, DegenerateElementTiesItsCornersWithoutForceOrPlasticFlow) {
    const Hinge folded = foldedHinge(0.8, 1.1, 1.0);
    Hinge collapsedWing = folded;
    collapsedWing[0] = {0.4, 0.0, 0.0}; // on the hinge line
    Hinge shortHinge = folded;
    shortHinge[2] = {1e-4, 0.0, 0.0};
    BendMaterial material = elasticMaterial();
    // Full plasticity without a yield would carry the rest angle all the way to the reported angle
    // of 0. Keeping 0.5 below shows that this zero is not taken for a real fold.
    material.bendPlasticity = 1.0;
    material.bendYield = 0.0;
    const JacobianWeights weights{0.01, 0.1};
    const double alpha = 1.0 / std::sqrt(kArea1 * kArea2);
    const double beta =
        weights.stiffness * material.bend + weights.damping * (kArea1 + kArea2) * material.bendDamp;
    for (const Hinge& x : {collapsedWing, shortHinge}) {
        const DihedralDerivatives derivatives = derivativesOf(x);
        EXPECT_EQ(derivatives.fold.angle, 0.0);
        EXPECT_EQ(derivatives.fold.tipDistance, 0.0);
        double restAngle = 0.5;
        const ElementShare<4> share = shareOf(x, material, restAngle, weights);
        EXPECT_EQ(restAngle, 0.5);
        for (int m = 0; m < 4; ++m) {
            expectNear(derivatives.directions[m], {}, 0.0, "direction");
            expectNear(share.force[m], {}, 0.0, "force");
            // The diagonal's 3 alpha beta and the -alpha beta of the three other corners cancel in
            // each row, so moving all corners together meets no resistance.
            expectNear(share.diagonal[m], scaledIdentity(3.0 * alpha * beta), 1e-12, "diagonal");
        }
        for (const Matrix3& pair : share.pairs) {
            expectNear(pair, scaledIdentity(-alpha * beta), 1e-12, "pair");
        }
        expectInternalMatrix(share, 1e-12);
    }
}

TEST(BendingTest, PlasticFlowMovesTheRestAngleTowardsTheAngle) {
    struct Case {
        const char* name;
        double angle, restAngle, yield, plasticity, expected;
    };
    // The part of the deviation beyond the yield is multiplied by the plasticity and added to the
    // rest angle. For full flow 1.5 - 0.1 = 1.4 exceeds 0.25 by 1.15 and gives 1.25; the other way
    // -1.6 exceeds it by 1.35 and gives -1.25. In the last case an unclamped yield of -0.3 would
    // move a rest angle that already fits.
    const Case cases[] = {
        {"within the yield", 0.3, 0.1, 0.25, 1.0, 0.1},
        {"at the yield", 0.35, 0.1, 0.25, 1.0, 0.1},
        {"full flow ends at the yield", 1.5, 0.1, 0.25, 1.0, 1.25},
        {"full flow the other way", -1.5, 0.1, 0.25, 1.0, -1.25},
        {"half flow", 1.5, 0.1, 0.25, 0.5, 0.1 + 0.5 * 1.15},
        {"no plasticity", 1.5, 0.1, 0.25, 0.0, 0.1},
        {"negative plasticity", 1.5, 0.1, 0.25, -1.0, 0.1},
        {"zero yield follows the angle", 1.5, 0.1, 0.0, 1.0, 1.5},
        {"negative yield counts as zero", 1.5, 0.1, -0.3, 1.0, 1.5},
        {"negative yield without excess", 0.1, 0.1, -0.3, 1.0, 0.1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(plasticRestAngle(c.angle, c.restAngle, c.yield, c.plasticity), c.expected, 1e-15)
            << c.name;
    }
}

TEST(BendingTest, LargeFoldLeavesTheRestAngleAtTheYieldAndPullsFromThere) {
    BendMaterial material = elasticMaterial();
    material.bendPlasticity = 1.0;
    material.bendYield = 0.2;
    for (const double fold : {2.0, -2.0}) {
        const Hinge x = foldedHinge(0.8, 1.1, fold);
        const double angle = angleOf(x);
        double restAngle = 0.0;
        const ElementShare<4> share = shareOf(x, material, restAngle);
        EXPECT_NEAR(std::abs(angle - restAngle), material.bendYield, 1e-14);
        // The rest angle trails the angle by the yield: an angle of 2.0 leaves it at 1.8, one of
        // -2.0 at -1.8.
        EXPECT_NEAR(restAngle, angle - std::copysign(material.bendYield, angle), 1e-14);
        // The force is that of a fold by the yield alone.
        double elasticRest = restAngle;
        BendMaterial elastic = material;
        elastic.bendPlasticity = 0.0;
        // This copy starts from the rest angle after flow and cannot flow itself, so equal forces
        // show that flow takes place before the force is computed.
        const ElementShare<4> expected = shareOf(x, elastic, elasticRest);
        for (int m = 0; m < 4; ++m) {
            expectNear(share.force[m], expected.force[m], 1e-12, "force");
        }
        // The next step finds the element at its yield and leaves it there.
        const double kept = restAngle;
        shareOf(x, material, restAngle);
        // Compared exactly, since a rounding remainder taken as excess would let the rest angle
        // creep with every step.
        EXPECT_EQ(restAngle, kept);
    }
}

TEST(BendingTest, WrinkleOffsetShiftsTheTargetButNotTheRestAngle) {
    BendMaterial material = elasticMaterial();
    material.wrinkleOffset = 0.4;
    const Hinge x = foldedHinge(0.8, 1.1, 0.9);
    const double angle = angleOf(x);

    // At rest angle + offset the element is in balance.
    double restAngle = angle - material.wrinkleOffset;
    ElementShare<4> share = shareOf(x, material, restAngle);
    EXPECT_EQ(restAngle, angle - material.wrinkleOffset);
    for (int m = 0; m < 4; ++m) {
        expectNear(share.force[m], {}, 1e-14, "balanced");
    }

    // The offset acts as a rest angle moved by the offset, without being stored.
    BendMaterial plain = material;
    plain.wrinkleOffset = 0.0;
    restAngle = 0.1;
    double shiftedRest = 0.1 + material.wrinkleOffset;
    share = shareOf(x, material, restAngle);
    const ElementShare<4> shifted = shareOf(x, plain, shiftedRest);
    EXPECT_EQ(restAngle, 0.1);
    for (int m = 0; m < 4; ++m) {
        expectNear(share.force[m], shifted.force[m], 1e-14, "shifted");
    }

    // Plastic flow measures the excess from the rest angle, not from the offset target.
    material.bendPlasticity = 1.0;
    restAngle = 0.0;
    // From rest angle 0 an angle of 0.9 exceeds the yield by 0.7, which becomes the new rest
    // angle; measured from the offset target the excess would be 0.3.
    shareOf(x, material, restAngle);
    EXPECT_NEAR(restAngle, angle - std::copysign(material.bendYield, angle), 1e-14);
}
