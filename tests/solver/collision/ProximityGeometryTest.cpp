/*
 * Checks when a vertex and a triangle, or two edges, count as near, and which weights, parameters
 * and rest distance come with the answer. Tables of hand-worked rows drive the two main tests,
 * each row naming itself in a failure message. Further tests feed NaN and infinity through the
 * same calls and expect a plain refusal. The last test takes the clamping of two closest points by
 * itself, on segments measured beforehand. The tests share nothing but the two constants, so they
 * can run in any order.
 */
#include "solver/collision/ProximityGeometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kThickness = 0.1;
// Slack on the triangle weights: -0.5e-10 lies within it and becomes 0, while -1e-9 is ten times
// beyond it and is refused.
constexpr double kTolerance = 1e-10;

struct VertexCase {
    const char* what;
    Vector3 vertex;
    // Factor of corner 0; the other two corners and the vertex have factor 1 in every row.
    double f0;
    bool near;
    double weights[3];
    // Half the thickness times the sum of the two sides' factors. With f0 = 2 and weights 0.5,
    // 0.25, 0.25 the triangle's factor is 1.5, so rest is 0.05 x (1.5 + 1) = 0.125 and a height of
    // 0.12 is near, though it would not be at 0.1.
    double rest;
};

TEST(VertexTriangleProximity, AcceptsProjectionsInsideUpToTheToleranceAndWithinTheRestDistance) {
    const Vector3 p0{0, 0, 0};
    const Vector3 p1{1, 0, 0};
    const Vector3 p2{0, 1, 0};
    const VertexCase cases[] = {
        {"inside, above", {0.25, 0.25, 0.05}, 1, true, {0.5, 0.25, 0.25}, 0.1},
        {"inside, below", {0.25, 0.25, -0.05}, 1, true, {0.5, 0.25, 0.25}, 0.1},
        {"on an edge", {0.5, 0.0, 0.05}, 1, true, {0.5, 0.5, 0.0}, 0.1},
        // The clamp leaves the weights summing to 1 + 0.5e-10.
        {"weight -0.5e-10 clamped",
         {0.5, -0.5e-10, 0.05},
         1,
         true,
         {0.5 + 0.5e-10, 0.5, 0.0},
         0.1 + 0.25e-11},
        {"weight -1e-9", {0.5, -1e-9, 0.05}, 1, false, {}, 0.0},
        {"beyond the rest distance", {0.25, 0.25, 0.1001}, 1, false, {}, 0.1},
        {"outside the triangle", {0.8, 0.8, 0.01}, 1, false, {}, 0.0},
        {"factor of corner 0 interpolated", {0.25, 0.25, 0.12}, 2, true, {0.5, 0.25, 0.25}, 0.125},
    };
    for (const VertexCase& c : cases) {
        // Starting at -1 makes a weight that was never written fail the check for non-negative
        // weights below.
        double weights[3] = {-1, -1, -1};
        double rest = 0.0;
        EXPECT_EQ(vertexTriangleProximity(p0, p1, p2, c.f0, 1, 1, c.vertex, 1, kThickness, kTolerance,
                                          weights, rest),
                  c.near)
            << c.what;
        if (c.near) {
            for (int k = 0; k < 3; ++k) {
                // The bound is far below the 0.5e-10 of the clamped row, so scaling its weights
                // back to a sum of 1 would show as a failure.
                EXPECT_NEAR(weights[k], c.weights[k], 1e-15) << c.what << " weight " << k;
                EXPECT_GE(weights[k], 0.0) << c.what;
            }
            EXPECT_NEAR(rest, c.rest, 1e-15) << c.what;
        }
    }
}

TEST(VertexTriangleProximity, DegenerateOrNonFiniteInputIsNeverNear) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Vector3 p0{0, 0, 0};
    const Vector3 p1{1, 0, 0};
    const Vector3 p2{0, 1, 0};
    // An ordered comparison with NaN is false, so a test phrased as "refuse if too far" would let
    // these through. Infinities lead to the same place, since infinity times zero is NaN.
    const Vector3 bad[] = {{nan, 0, 0}, {inf, 0.2, 0.01}, {0.2, -inf, 0.0}};
    for (const Vector3& v : bad) {
        double weights[3];
        double rest = 0.0;
        EXPECT_FALSE(
            vertexTriangleProximity(p0, p1, p2, 1, 1, 1, v, 1, kThickness, kTolerance, weights, rest))
            << v.x << " " << v.y;
        // The same bad point as a corner spoils the triangle's own edges, while the vertex is
        // finite and lies in the plane of the other corners.
        EXPECT_FALSE(vertexTriangleProximity(v, p1, p2, 1, 1, 1, {0.2, 0.2, 0}, 1, kThickness, kTolerance,
                                             weights, rest));
    }
}

struct EdgeCase {
    const char* what;
    FactoredSegment a;
    FactoredSegment b;
    bool near;
    double s;
    double t;
    double rest;
};

// With the default factors both edges interpolate to 1 wherever they meet, giving the usual rest
// distance 0.05 x (1 + 1) = 0.1.
FactoredSegment segment(Vector3 start, Vector3 end, double f0 = 1.0, double f1 = 1.0) {
    return {start, end, f0, f1};
}

TEST(EdgeEdgeProximity, SkewAndParallelCases) {
    const FactoredSegment unitX = segment({0, 0, 0}, {1, 0, 0});
    // When one parameter is clamped, the other gives up the same length along its own edge. In the
    // first clamped row s drops by 0.05 on an edge of length 1, so t goes from 0.5 to 0.45.
    // Parallel edges that overlap meet at the middle of the overlap: 0.5 to 1 gives s = 0.75 and t
    // = 0.25. An edge of no length takes its midpoint, 0.5.
    const EdgeCase cases[] = {
        {"skew, crossing above", unitX, segment({0.5, -0.5, 0.05}, {0.5, 0.5, 0.05}), true, 0.5, 0.5, 0.1},
        {"skew, too far", unitX, segment({0.5, -0.5, 0.15}, {0.5, 0.5, 0.15}), false, 0.0, 0.0, 0.1},
        // The lines meet at s = 1.05 on A; A is clamped to its end and the rest distance keeps the
        // unclamped s: 0.05 (1 (1 - 1.05) + 3 x 1.05 + 1 + 1) = 0.205.
        {"skew, clamped, factors at the unclamped parameter", segment({0, 0, 0}, {1, 0, 0}, 1, 3),
         segment({1.05, -0.5, 0.05}, {1.05, 0.5, 0.05}), true, 1.0, 0.45, 0.205},
        // Both parameters overshoot, s = 1.05 by more than t = 1.03, but B is three times as long: its
        // excess is the larger in length, so B is clamped and s follows to 1.05 - 0.03 x 3 = 0.96.
        {"skew, both clamped, the larger excess in length decides", segment({0, 0, 0}, {1, 0, 0}, 2, 2),
         segment({1.05, -3.09, 0.05}, {1.05, -0.09, 0.05}, 2, 2), true, 0.96, 1.0, 0.2},
        {"parallel, overlapping side by side", unitX, segment({0.5, 0, 0.05}, {1.5, 0, 0.05}), true, 0.75,
         0.25, 0.1},
        {"parallel, B inside A", unitX, segment({0.6, 0.05, 0}, {0.2, 0.05, 0}), true, 0.4, 0.5, 0.1},
        {"parallel, opposite, wholly beyond the end", unitX, segment({1.5, 0, 0}, {1.08, 0, 0}), true, 1.0,
         1.0, 0.1},
        {"parallel, same direction, beyond the end", unitX, segment({1.08, 0, 0}, {1.5, 0, 0}), true, 1.0,
         0.0, 0.1},
        {"parallel, same direction, before the start", unitX, segment({-0.5, 0, 0}, {-0.08, 0, 0}), true, 0.0,
         1.0, 0.1},
        {"parallel, in line but apart", unitX, segment({1.2, 0, 0}, {1.5, 0, 0}), false, 0.0, 0.0, 0.1},
        {"parallel, too far", unitX, segment({0.2, 0.2, 0}, {0.8, 0.2, 0}), false, 0.0, 0.0, 0.1},
        {"collapsed first edge, over the second", segment({0.5, 0, 0.05}, {0.5, 0, 0.05}), unitX, true, 0.5,
         0.5, 0.1},
        {"collapsed first edge, beyond the second's end", segment({1.5, 0, 0.05}, {1.5, 0, 0.05}), unitX,
         false, 0.0, 0.0, 0.1},
        {"collapsed second edge, beyond the first's end", unitX, segment({1.5, 0, 0.05}, {1.5, 0, 0.05}),
         false, 0.0, 0.0, 0.1},
        {"both collapsed, close", segment({0, 0, 0}, {0, 0, 0}), segment({0, 0, 0.05}, {0, 0, 0.05}), true,
         0.5, 0.5, 0.1},
    };
    for (const EdgeCase& c : cases) {
        EdgeProximity found;
        EXPECT_EQ(edgeEdgeProximity(c.a, c.b, kThickness, found), c.near) << c.what;
        if (c.near) {
            EXPECT_NEAR(found.s, c.s, 1e-12) << c.what;
            EXPECT_NEAR(found.t, c.t, 1e-12) << c.what;
        }
        // The rest distance is expected even from a pair that is too far apart, whereas s and t
        // are compared for near pairs alone. A zero in a far row would skip this check.
        if (c.near || c.rest != 0.0) {
            EXPECT_NEAR(found.restDistance, c.rest, 1e-12) << c.what;
        }
    }
}

TEST(EdgeEdgeProximity, NonFiniteSegmentsAreNeverNear) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const FactoredSegment unitX = segment({0, 0, 0}, {1, 0, 0});
    const FactoredSegment bad[] = {segment({nan, 0, 0}, {1, 0, 0.01}), segment({0, inf, 0}, {1, 0, 0.01}),
                                   segment({0.5, 0, 0.01}, {-inf, 0, 0.01})};
    for (const FactoredSegment& b : bad) {
        EdgeProximity found;
        EXPECT_FALSE(edgeEdgeProximity(unitX, b, kThickness, found));
        // Swapped, so that a non-finite end is met in the first segment as well as in the second.
        EXPECT_FALSE(edgeEdgeProximity(b, unitX, kThickness, found));
    }
}

TEST(SegmentClosestPoints, ClampsAndWritesThePointItReturns) {
    const SegmentMeasure p = measureSegment({0, 0, 0}, {1, 0, 0});
    const Vector3 q0{0, 0, 1};
    const Vector3 q1{2, 0, 1};
    const SegmentMeasure q = measureSegment(q0, q1);
    Vector3 point;
    // s = 1.5 overshoots p by a length of 0.5. On q, of length 2, that is 0.25 of the parameter,
    // so t falls from 0.5 to 0.25 and the point lies at x = 0.5.
    EXPECT_DOUBLE_EQ(segmentClosestPoints(p, q0, q1, q, 1.5, 0.5, point), 0.25);
    EXPECT_DOUBLE_EQ(point.x, 0.5);
    // Compared exactly: a clamped parameter must be the bound itself, and the point the matching
    // end of q.
    EXPECT_EQ(segmentClosestPoints(p, q0, q1, q, 0.0, 1.7, point), 1.0);
    EXPECT_EQ(point.x, q1.x);
    EXPECT_EQ(segmentClosestPoints(p, q0, q1, q, 0.0, -0.2, point), 0.0);
    EXPECT_EQ(point.x, q0.x);
    // A second segment of no length gives 0 / 0: the midpoint, written like every other result.
    point = {9, 9, 9};
    EXPECT_EQ(segmentClosestPoints(p, q0, q0, measureSegment(q0, q0), 0.0, 0.3, point), 0.5);
    // The call before already left q0 in the point, so without the nines put there first a missing
    // write would go unnoticed.
    EXPECT_EQ(point.x, q0.x);
    EXPECT_EQ(point.z, q0.z);
}

} // namespace
