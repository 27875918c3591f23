/*
 * Checks the binding of a point to a triangle through two weights, b0 for the first corner and b1
 * for the second, with the third corner taking 1 - b0 - b1. pointFromWeights and
 * barycentricWeights are tested as inverses on sound triangles, and triangles without area must
 * still give finite weights.
 */
#include "nodes/constraints/BarycentricBinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using weftrix::BarycentricWeights;
using weftrix::barycentricWeights;
using weftrix::pointFromWeights;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The corners lie at unequal distances on different axes, so weights given to the wrong corner
// rebuild a different point.
const Vector3 kP0{1.0, 0.0, 0.0};
const Vector3 kP1{0.0, 2.0, 0.0};
const Vector3 kP2{0.0, 0.0, 0.5};

TEST(BarycentricBindingTest, WeightsRebuildPointsOfTheTriangle) {
    // The list covers two corners, the third as {0, 0}, an edge point and inner points.
    const BarycentricWeights cases[] = {{1, 0}, {0, 1}, {0, 0}, {0.25, 0.5}, {0.5, 0.5}, {1.0 / 3, 1.0 / 3}};
    for (const auto& expected : cases) {
        const Vector3 point = pointFromWeights(kP0, kP1, kP2, expected);
        const BarycentricWeights weights = barycentricWeights(kP0, kP1, kP2, point);
        EXPECT_NEAR(weights.b0, expected.b0, 1e-14);
        EXPECT_NEAR(weights.b1, expected.b1, 1e-14);
    }
}

TEST(BarycentricBindingTest, APointOffThePlaneGetsTheWeightsOfItsProjection) {
    const Vector3 normal = cross(kP0 - kP2, kP1 - kP2);
    const Vector3 inPlane = pointFromWeights(kP0, kP1, kP2, {0.2, 0.3});
    // An offset along the normal does not move the projection, so the weights must stay 0.2 and
    // 0.3.
    const BarycentricWeights weights = barycentricWeights(kP0, kP1, kP2, inPlane + 0.7 * normal);
    EXPECT_NEAR(weights.b0, 0.2, 1e-14);
    EXPECT_NEAR(weights.b1, 0.3, 1e-14);
}

// Triangles without area bind to the corner nearest the point, never to a value that is not a number.
TEST(BarycentricBindingTest, ATriangleWithoutAreaBindsToItsNearestCorner) {
    struct Case {
        const char* name;
        Vector3 p0, p1, p2, point;
        BarycentricWeights expected;
    };
    const Case cases[] = {
        {"collinear, near t0", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.1, 0, 0}, {1, 0}},
        {"collinear, near t1", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.9, 0, 0}, {0, 1}},
        {"collinear, near t2", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1.9, 0, 0}, {0, 0}},
        {"two corners at one place", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0.2, 0, 0}, {1, 0}},
        {"all corners at one place", {3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {1, 0}},
        {"a sliver below rounding", {0, 0, 0}, {1, 1e-13, 0}, {2, 0, 0}, {2, 0, 0}, {0, 0}},
        {"a corner at infinity", {kInf, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0.9, 0}, {0, 1}},
        {"a point that is not a number", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {kNaN, 0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        const BarycentricWeights weights = barycentricWeights(c.p0, c.p1, c.p2, c.point);
        // A corner's weights are exactly 0 or 1, so no tolerance is needed. When corners coincide,
        // the first one wins.
        EXPECT_EQ(weights.b0, c.expected.b0) << c.name;
        EXPECT_EQ(weights.b1, c.expected.b1) << c.name;
    }
}

// The height of 1e-3 is small but far above the 1e-13 of the sliver, so no corner is chosen; the
// wider tolerance allows for digits lost in so thin a shape.
TEST(BarycentricBindingTest, AThinButRealTriangleKeepsItsExactWeights) {
    const Vector3 p0{0, 0, 0};
    const Vector3 p1{1, 1e-3, 0};
    const Vector3 p2{2, 0, 0};
    const BarycentricWeights weights =
        barycentricWeights(p0, p1, p2, pointFromWeights(p0, p1, p2, {0.3, 0.6}));
    EXPECT_NEAR(weights.b0, 0.3, 1e-9);
    EXPECT_NEAR(weights.b1, 0.6, 1e-9);
}

} // namespace
