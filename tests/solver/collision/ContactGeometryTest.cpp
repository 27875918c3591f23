/*
 * Checks the closest-point helpers for contact: projection of a point onto a triangle's plane,
 * point against segment, and segment against segment with its parallel case. Each returns weights
 * along with its verdict, so the tests either rebuild the contact points from the weights or work
 * out small configurations by hand. The random tests use fixed seeds, which makes a failing trial
 * repeatable.
 */
#include "solver/collision/ContactGeometry.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

Vector3 lerp(const Vector3& a, const Vector3& b, double t) {
    return a + t * (b - a);
}

TEST(ContactGeometryTest, ProjectionWeightsRebuildThePoint) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        const Vector3 a0{coordinate(random), coordinate(random), coordinate(random)};
        const Vector3 a1{coordinate(random), coordinate(random), coordinate(random)};
        const Vector3 a2{coordinate(random), coordinate(random), coordinate(random)};
        const Vector3 y{coordinate(random), coordinate(random), coordinate(random)};
        const TriangleProjection projection = projectOntoTriangle(y, a0, a1, a2);
        const double* w = projection.weight;
        const Vector3 foot = w[0] * a0 + w[1] * a1 + w[2] * a2;
        // Not normalised, so the bound on the cross product below grows with its length.
        const Vector3 normal = cross(a1 - a0, a2 - a0);
        // The foot lies in the plane and y - foot is along the normal.
        EXPECT_NEAR(length(cross(y - foot, normal)), 0.0, 1e-9 * (1.0 + length(normal)));
        EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-12);
    }
}

TEST(ContactGeometryTest, ProjectionInsideIncludesTheBorder) {
    // The weights show the border rule: (0.25, 0.25) gives 0.5, 0.25, 0.25 and is inside; (0.5, 0)
    // gives a last weight of 0 and still counts; (0.6, 0.6) gives a first weight of -0.2 and does
    // not. The height above the plane plays no part.
    const Vector3 a0{0, 0, 0}, a1{1, 0, 0}, a2{0, 1, 0};
    EXPECT_TRUE(projectOntoTriangle({0.25, 0.25, 3}, a0, a1, a2).inside);
    EXPECT_TRUE(projectOntoTriangle({0.5, 0.0, -1}, a0, a1, a2).inside);
    EXPECT_FALSE(projectOntoTriangle({0.6, 0.6, 0}, a0, a1, a2).inside);
    // No area: every point projects to the last corner.
    const TriangleProjection flat = projectOntoTriangle({5, 5, 5}, a0, a1, {2, 0, 0});
    EXPECT_EQ(flat.weight[2], 1.0);
}

TEST(ContactGeometryTest, PointOnSegmentIsSignedByTheNormal) {
    const Vector3 p0{0, 0, 0}, p1{2, 0, 0}, up{0, 0, 1};
    // The foot lies 0.5 along a segment of length 2, a fraction of 0.25, hence the weights 0.75
    // and 0.25. The third weight stays at -1 because a segment has no third point.
    const PointSegmentContact above = closestPointOnSegment(p0, p1, {0.5, 0, 0.05}, up, 0.075);
    EXPECT_TRUE(above.hit);
    EXPECT_NEAR(above.distance, 0.05, 1e-15);
    EXPECT_DOUBLE_EQ(above.weight[0], 0.75);
    EXPECT_DOUBLE_EQ(above.weight[1], 0.25);
    EXPECT_EQ(above.weight[2], -1.0);
    // The same offset below the segment, against the normal, turns the distance negative. The next
    // misses are a height of 0.08 over the limit of 0.075 and a foot that falls before p0.
    EXPECT_NEAR(closestPointOnSegment(p0, p1, {0.5, 0, -0.05}, up, 0.075).distance, -0.05, 1e-15);
    EXPECT_FALSE(closestPointOnSegment(p0, p1, {0.5, 0, 0.08}, up, 0.075).hit);
    EXPECT_FALSE(closestPointOnSegment(p0, p1, {-0.01, 0, 0}, up, 0.075).hit);
    EXPECT_FALSE(closestPointOnSegment(p0, p0, {0, 0, 0}, up, 0.075).hit) << "segment of no length";
    // Level with the edge across its normal: distance 0, but a hit only within the threshold.
    const PointSegmentContact beside = closestPointOnSegment(p0, p1, {0.5, 0.5, 0}, up, 0.075);
    // The offset (0, 0.5, 0) is perpendicular to the normal, so the signed distance cannot tell
    // near from far here. The hit has to depend on the real separation, 0.5 against 0.075.
    EXPECT_EQ(beside.distance, 0.0);
    EXPECT_FALSE(beside.hit);
    EXPECT_TRUE(closestPointOnSegment(p0, p1, {0.5, 0.05, 0}, up, 0.075).hit);
}

// The closest points agree with a dense search over both segments wherever both lie inside.
TEST(ContactGeometryTest, SegmentSegmentMatchesASearch) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
    int inside = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const SegmentPair pair{{coordinate(random), coordinate(random), coordinate(random)},
                               {coordinate(random), coordinate(random), coordinate(random)},
                               {coordinate(random), coordinate(random), coordinate(random)},
                               {coordinate(random), coordinate(random), coordinate(random)}};
        // Points in this cube are at most 2 * sqrt(3), about 3.46, apart, so thresholds of 10
        // reject nothing. A negative distance means there is no closest pair inside both segments,
        // and the trial is skipped.
        const SegmentSegmentContact contact = closestSegmentSegment(pair, 10.0, 10.0);
        if (contact.distance < 0.0) {
            continue;
        }
        ++inside;
        double best = 1e9;
        // Sampling can only overestimate the minimum, so the first bound below is tight. The
        // second allows for the grid: with segments up to 3.46 long, half a step is about 0.0087
        // on each, together 0.0173, below 0.02.
        for (int i = 0; i <= 200; ++i) {
            for (int j = 0; j <= 200; ++j) {
                best = std::min(
                    best, length(lerp(pair.p0, pair.p1, i / 200.0) - lerp(pair.q0, pair.q1, j / 200.0)));
            }
        }
        EXPECT_LE(contact.distance, best + 1e-12);
        EXPECT_NEAR(contact.distance, best, 2e-2);
        const Vector3 onP = contact.weightP[0] * pair.p0 + contact.weightP[1] * pair.p1;
        const Vector3 onQ = contact.weightQ[0] * pair.q0 + contact.weightQ[1] * pair.q1;
        EXPECT_NEAR(length(onP - onQ), contact.distance, 1e-12);
    }
    // Makes sure that enough trials got past the skip above for the comparison to mean something.
    EXPECT_GT(inside, 20);
}

TEST(ContactGeometryTest, SegmentSegmentThresholdFollowsTheSecondSegment) {
    // The segments cross at the middle of the second, 0.1 apart. Blending its end values 0 and 0.4
    // with weights 0.5 gives the threshold 0.2, a hit; with 0 and 0.1 it is 0.05, a miss.
    const SegmentPair crossing{{0, 0, 0.1}, {1, 0, 0.1}, {0.25, -1, 0}, {0.25, 1, 0}};
    const SegmentSegmentContact contact = closestSegmentSegment(crossing, 0.0, 0.4);
    EXPECT_NEAR(contact.threshold, 0.2, 1e-15);
    EXPECT_TRUE(contact.hit);
    EXPECT_NEAR(contact.weightQ[1], 0.5, 1e-15);
    EXPECT_FALSE(closestSegmentSegment(crossing, 0.0, 0.1).hit);
}

// Parallel segments: overlapping spans hit; apart, the ends that face each other decide, whichever way
// either segment runs.
TEST(ContactGeometryTest, ParallelSegmentsCompareTheNearestEnds) {
    struct Case {
        SegmentPair segments;
        bool hit;
    };
    // With a sideways gap of 0.03 and a height of 0.05 the facing ends are sqrt(0.0034), about
    // 0.058, apart and within 0.075. A gap of 0.2 makes that about 0.206, a miss. The last case
    // overlaps, but at a height of 0.2.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0.05}, {1.5, 0, 0.05}}, true},
        {{{0, 0, 0}, {1, 0, 0}, {1.5, 0, 0.05}, {0.5, 0, 0.05}}, true},
        // Q just past P's far end, running either way.
        {{{0, 0, 0}, {1, 0, 0}, {1.03, 0, 0.05}, {2, 0, 0.05}}, true},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0.05}, {1.03, 0, 0.05}}, true},
        {{{1, 0, 0}, {0, 0, 0}, {-1, 0, 0.05}, {-0.03, 0, 0.05}}, true},
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0.05}, {1.2, 0, 0.05}}, false},
        {{{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0.2}, {1.5, 0, 0.2}}, false},
    };
    for (const Case& c : cases) {
        const SegmentSegmentContact contact = closestParallelSegments(c.segments, 0.075);
        EXPECT_EQ(contact.hit, c.hit) << c.segments.q0.x << " " << c.segments.q1.x;
        // Parallel segments have no single closest pair, so the weights are the midpoints, for
        // hits and misses alike.
        EXPECT_EQ(contact.weightP[0], 0.5);
        EXPECT_EQ(contact.weightQ[1], 0.5);
    }
    EXPECT_NEAR(closestParallelSegments(cases[0].segments, 0.075).distance, 0.05, 1e-15);
}

} // namespace
