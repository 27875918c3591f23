// The piercing test of the intersection analysis: strict, without tolerance, and silent on bad numbers.
#include "solver/collision/EdgeTriangleIntersection.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "solver/collision/PlaneWeights.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const Vector3 p0{0.0, 0.0, 0.0};
const Vector3 p1{1.0, 0.0, 0.0};
const Vector3 p2{0.0, 1.0, 0.0};

// Hands the tested function the normal cross(p0 - p2, p1 - p2), which for this corner order is (0,
// 0, 1). The normal must come from the same corners in the same order as the triangle, as the
// callers in this file compute it themselves.
bool pierces(const Vector3& q0, const Vector3& q1, EdgeTrianglePiercing& piercing) {
    return intersectEdgeTriangle(p0, p1, p2, q0, q1, cross(p0 - p2, p1 - p2), piercing);
}

TEST(EdgeTriangleIntersection, APiercingEdgeGivesItsPointWeightsAndParameter) {
    EdgeTrianglePiercing piercing;
    // The edge climbs from z = -1 to z = 3 and meets z = 0 after 1 of its 4 units, so the
    // parameter is 0.25. With the right angle at p0, the point's x and y are the weights of p1 and
    // p2, and p0 keeps 1 - 0.2 - 0.3 = 0.5.
    ASSERT_TRUE(pierces({0.2, 0.3, -1.0}, {0.2, 0.3, 3.0}, piercing));
    EXPECT_DOUBLE_EQ(piercing.edgeParameter, 0.25);
    EXPECT_DOUBLE_EQ(piercing.point.x, 0.2);
    EXPECT_DOUBLE_EQ(piercing.point.y, 0.3);
    EXPECT_DOUBLE_EQ(piercing.point.z, 0.0);
    EXPECT_NEAR(piercing.weight[0], 0.5, 1e-15);
    EXPECT_NEAR(piercing.weight[1], 0.2, 1e-15);
    EXPECT_NEAR(piercing.weight[2], 0.3, 1e-15);

    // The same edge the other way round, slanted.
    ASSERT_TRUE(pierces({0.4, 0.1, 2.0}, {0.0, 0.5, -2.0}, piercing));
    // z runs from 2 to -2, so the crossing is the edge's midpoint (0.2, 0.3, 0), the same point as
    // before.
    EXPECT_DOUBLE_EQ(piercing.edgeParameter, 0.5);
    EXPECT_NEAR(piercing.point.x, 0.2, 1e-15);
}

TEST(EdgeTriangleIntersection, TouchingFlatDegenerateAndNonFiniteCasesGiveNoPiercing) {
    struct Case {
        const char* name;
        Vector3 q0;
        Vector3 q1;
    };
    // The plane parameter and all three weights must lie strictly between 0 and 1. An endpoint on
    // the plane gives a parameter of 0 or 1, a border gives one zero weight, and (0.8, 0.8) gives
    // p0 the weight -0.6. An edge in the plane leaves a zero denominator.
    const Case cases[] = {
        {"in the triangle's plane", {0.1, 0.1, 0.0}, {0.3, 0.3, 0.0}},
        {"ends on the triangle", {0.2, 0.2, 0.0}, {0.2, 0.2, 1.0}},
        {"starts on the triangle", {0.2, 0.2, -1.0}, {0.2, 0.2, 0.0}},
        {"through the border p0-p1", {0.5, 0.0, -1.0}, {0.5, 0.0, 1.0}},
        {"through the border p1-p2", {0.5, 0.5, -1.0}, {0.5, 0.5, 1.0}},
        {"through a corner", {0.0, 0.0, -1.0}, {0.0, 0.0, 1.0}},
        {"outside the triangle", {0.8, 0.8, -1.0}, {0.8, 0.8, 1.0}},
        {"short of the plane", {0.2, 0.2, 0.5}, {0.2, 0.2, 1.0}},
        {"zero length", {0.2, 0.2, 0.0}, {0.2, 0.2, 0.0}},
        {"NaN", {kNaN, 0.2, -1.0}, {0.2, 0.2, 1.0}},
        {"infinite end", {0.2, 0.2, -kInf}, {0.2, 0.2, 1.0}},
        {"infinite both ways", {0.2, 0.2, -kInf}, {0.2, 0.2, kInf}},
    };
    for (const Case& c : cases) {
        EdgeTrianglePiercing piercing;
        EXPECT_FALSE(pierces(c.q0, c.q1, piercing)) << c.name;
    }

    // A triangle of no area has no inside.
    EdgeTrianglePiercing piercing;
    const Vector3 a{0.0, 0.0, 0.0}, b{1.0, 0.0, 0.0}, c{2.0, 0.0, 0.0};
    EXPECT_FALSE(
        intersectEdgeTriangle(a, b, c, {0.5, -1.0, 0.0}, {0.5, 1.0, 0.0}, cross(a - c, b - c), piercing));
    // The made-up normal (0, 1, 0) puts the crossing at parameter 0.5, so here the weights have to
    // reject the triangle and not a zero denominator.
    EXPECT_FALSE(
        intersectEdgeTriangle(a, b, c, {0.5, -1.0, 0.0}, {0.5, 1.0, 0.0}, {0.0, 1.0, 0.0}, piercing));
}

// The test as a plain division and weight check, without any early exit.
bool piercesByDivision(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& q0,
                       const Vector3& q1) {
    const Vector3 n = cross(a - c, b - c);
    const double den = dot(n, q1 - q0);
    // A zero denominator becomes -1, which the range check below turns away. That check is written
    // as a negation so that a NaN parameter is refused too.
    const double u = den != 0.0 ? dot(n, a - q0) / den : -1.0;
    if (!(u > 0.0 && u < 1.0)) {
        return false;
    }
    const auto [w0, w1, w2] = planeWeights(a, b, c, q0 + u * (q1 - q0));
    return w0 > 0.0 && w0 < 1.0 && w1 > 0.0 && w1 < 1.0 && w2 > 0.0 && w2 < 1.0;
}

TEST(EdgeTriangleIntersection, DecidesAsThePlainDivisionDoesDownToTheLastBit) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const auto point = [&] { return Vector3{unit(random), unit(random), unit(random)}; };
    // Offsets off the plane from ordinary down to subnormal, so that the quotient rounds to 0 or 1 and the
    // two dot products barely differ.
    const double offsets[] = {1.0, 1e-8, 1e-16, 1e-300, 4.9e-324, 0.0};
    // Counts the cases in which both methods report a piercing, not the cases in which they agree.
    int agreed = 0;
    for (int k = 0; k < 20000; ++k) {
        const Vector3 a = point(), b = point(), c = point();
        const Vector3 n = cross(a - c, b - c);
        const Vector3 inside = 0.3 * a + 0.3 * b + 0.4 * c;
        // The two indices run through all 36 pairs of offsets in 36 consecutive cases. The factor
        // lies between 0 and 2, so `below` is never positive and `above` never negative, which
        // puts the ends on opposite sides before the small random shift.
        const double below = -offsets[k % 6] * (1.0 + unit(random));
        const double above = offsets[(k / 6) % 6] * (1.0 + unit(random));
        const Vector3 q0 = k % 3 == 0 ? point() : inside + below * n + 0.01 * point();
        const Vector3 q1 = k % 5 == 0 ? point() : inside + above * n + 0.01 * point();
        EdgeTrianglePiercing piercing;
        const bool found = intersectEdgeTriangle(a, b, c, q0, q1, n, piercing);
        ASSERT_EQ(found, piercesByDivision(a, b, c, q0, q1)) << "case " << k;
        agreed += found;
    }
    // Both outcomes came up often.
    EXPECT_GT(agreed, 2000);
    EXPECT_LT(agreed, 18000);
}

} // namespace
