/*
 * Checks the tests for contact during a step, in which points move in a straight line from their
 * start by their motion while time runs from 0 to 1. Contact is sought at the times when four
 * points become coplanar, the roots of a polynomial of degree up to three, and a root counts only
 * if the elements overlap there. Hand-made cases fix the rules for interval ends, parallel edges,
 * degenerate shapes and invalid numbers. Two random tests then compare vertex-triangle and
 * edge-edge contact with a brute-force search, through shared helpers that find sign changes and
 * judge the first real crossing.
 */
#include "solver/collision/ContinuousCollision.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

constexpr double kDistance = 0.1; // 0.1 L for elements of unit size

// A zero motion keeps the point at its start for the whole step.
MovingPoint still(const Vector3& p) {
    return {p, {0, 0, 0}};
}

// The unit right triangle in z = 0, at rest.
const MovingPoint kFloor[3] = {still({0, 0, 0}), still({1, 0, 0}), still({0, 1, 0})};

TEST(ContinuousCollisionTest, VertexCrossingATriangleReportsTheCrossingTimeAndWeights) {
    // The height is 0.4 - t, so the vertex meets the plane at t = 0.4. At (0.2, 0.3) the weights
    // are 1 - 0.2 - 0.3 = 0.5, then 0.2 and 0.3. Only the size of the normal's z is checked, so
    // either direction passes.
    const MovingPoint vertex{{0.2, 0.3, 0.4}, {0, 0, -1}};
    const ContinuousContact contact = vertexTriangleContact(kFloor, vertex, kDistance);
    ASSERT_TRUE(contact.hit);
    EXPECT_NEAR(contact.time, 0.4, 1e-14);
    EXPECT_NEAR(contact.weights[0], 0.5, 1e-14);
    EXPECT_NEAR(contact.weights[1], 0.2, 1e-14);
    EXPECT_NEAR(contact.weights[2], 0.3, 1e-14);
    EXPECT_NEAR(std::abs(contact.normal.z), 1.0, 1e-15);
}

// The time is compared only for cases that hit; in the others it is a filler.
struct VertexCase {
    const char* name;
    MovingPoint vertex;
    bool hit;
    double time;
};

TEST(ContinuousCollisionTest, VertexTriangleCases) {
    // The step includes t = 0 but not t = 1, so a touch on the border between two steps belongs to
    // the later one. A vertex that stays in the plane has no single crossing time and gives no
    // contact. A miss by 1e-6 outside an edge stays a miss, and so does a vertex that ends about
    // 0.1 above the plane: being near is not a crossing here.
    const VertexCase cases[] = {
        {"touches at the end of the step", {{0.2, 0.2, 1}, {0, 0, -1}}, false, 0},
        {"touches at the start of the step", {{0.2, 0.2, 0}, {0, 0, 1}}, true, 0},
        {"moves within the plane", {{-1, 0.2, 0}, {2, 0, 0}}, false, 0},
        {"reaches the plane outside", {{0.8, 0.8, 0.5}, {0, 0, -1}}, false, 0},
        {"reaches the plane just outside an edge", {{0.5, -1e-6, 0.5}, {0, 0, -1}}, false, 0},
        {"stops short of the plane", {{0.2, 0.2, 0.5}, {0, 0, -0.4}}, false, 0},
    };
    for (const VertexCase& c : cases) {
        const ContinuousContact contact = vertexTriangleContact(kFloor, c.vertex, kDistance);
        EXPECT_EQ(contact.hit, c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(contact.time, c.time, 1e-14) << c.name;
        }
    }
}

TEST(ContinuousCollisionTest, ALaterRootInsideIsReportedWhenTheFirstLiesOutside) {
    // The triangle tilts about its first edge while the vertex slides along z = 0: at t = 0.2 the vertex
    // meets the plane beyond the first edge's end, at t = 0.5 inside the triangle, now flat.
    const MovingPoint triangle[3] = {still({0, 0, 0}), still({1, 0, 0}), {{0, 1, -1}, {0, 0, 2}}};
    // The third corner's height is 2t - 1 and the vertex has y = 0.5t - 0.1, and the points are
    // coplanar when either is zero. At t = 0.2 the vertex is at x = 1.1, past the edge's end at 1;
    // at t = 0.5 it is at (0.5, 0.15), inside. Stopping at the first root would miss the contact.
    const MovingPoint vertex{{1.5, -0.1, 0}, {-2, 0.5, 0}};
    double roots[3];
    // The polynomial takes positions and motions relative to the first corner. That corner rests
    // at the origin, so the third corner and the vertex go in without a subtraction, and the empty
    // argument is the zero motion of the first edge.
    const CoplanarityPolynomial f = coplanarityCubic(triangle[1].start - triangle[0].start, triangle[2].start,
                                                     vertex.start, {}, triangle[2].motion, vertex.motion);
    ASSERT_EQ(coplanarityRoots(f, 0.0, 1.0, roots), 2);
    const ContinuousContact contact = vertexTriangleContact(triangle, vertex, kDistance);
    ASSERT_TRUE(contact.hit);
    EXPECT_NEAR(roots[0], 0.2, 1e-12);
    EXPECT_NEAR(contact.time, 0.5, 1e-12);
}

TEST(ContinuousCollisionTest, ATriangleWithoutAreaAtTheRootGivesNoContact) {
    // The third corner passes through the opposite edge while the vertex sits on that edge.
    const MovingPoint triangle[3] = {still({0, 0, 0}), still({1, 0, 0}), {{0.5, 1, 0}, {0, -2, 0}}};
    EXPECT_FALSE(vertexTriangleContact(triangle, still({0.5, 0, 0}), kDistance).hit);
}

TEST(ContinuousCollisionTest, EdgesCrossingAtTheirMiddlesMeetWithHalfWeights) {
    const MovingPoint first[2] = {still({-1, 0, 0}), still({1, 0, 0})};
    // Both ends fall as 1 - 2t and reach z = 0 at t = 0.5, where the edges cross at the origin,
    // the middle of each.
    const MovingPoint second[2] = {{{0, -1, 1}, {0, 0, -2}}, {{0, 1, 1}, {0, 0, -2}}};
    const ContinuousContact contact = edgeEdgeContact(first, second, kDistance);
    ASSERT_TRUE(contact.hit);
    EXPECT_NEAR(contact.time, 0.5, 1e-14);
    for (double w :
         {contact.weights[0], contact.weights[1], contact.partnerWeights[0], contact.partnerWeights[1]}) {
        EXPECT_NEAR(w, 0.5, 1e-14);
    }
    EXPECT_NEAR(std::abs(contact.normal.z), 1.0, 1e-15);
}

TEST(ContinuousCollisionTest, EdgesThatTurnParallelDecideByOverlapWithTheLineToLineNormal) {
    // The second edge turns in the plane z = 0.05 and lies parallel to the first at t = 0.5, the time at
    // which the four points become coplanar.
    const MovingPoint first[2] = {still({0, 0, 0}), still({1, 0, 0})};
    const MovingPoint fixedEnd = still({0.5, 0, 0.05});
    // The end's y is 2t - 1, so at t = 0.5 the edge spans x from 0.5 to 1.5 at height 0.05. It
    // overlaps the first edge between 0.5 and 1 and is closer than the distance of 0.1.
    const MovingPoint turningEnd{{1.5, -1, 0.05}, {0, 2, 0}};
    const MovingPoint overlapping[2] = {fixedEnd, turningEnd};
    const MovingPoint reversed[2] = {turningEnd, fixedEnd};
    // Reversing the second edge must change nothing. Parallel edges have a zero cross product, so
    // the normal has to come from the offset between the two lines, which is along z here.
    for (const auto* second : {&overlapping, &reversed}) {
        const ContinuousContact contact = edgeEdgeContact(first, *second, kDistance);
        ASSERT_TRUE(contact.hit);
        EXPECT_EQ(contact.time, 0.5);
        EXPECT_EQ(contact.weights[0], 0.5);
        EXPECT_EQ(contact.partnerWeights[1], 0.5);
        EXPECT_NEAR(std::abs(contact.normal.z), 1.0, 1e-15);
    }
    // Also parallel at t = 0.5, but it begins at x = 2.5, which is 1.5 past the first edge's end.
    const MovingPoint apart[2] = {still({2.5, 0, 0.05}), {{3.5, -1, 0.05}, {0, 2, 0}}};
    EXPECT_FALSE(edgeEdgeContact(first, apart, kDistance).hit);
    // Edges on one line stay coplanar over the whole step: no time of contact.
    const MovingPoint collinear[2] = {{{0.5, 0, 0}, {0.1, 0, 0}}, {{1.5, 0, 0}, {0.1, 0, 0}}};
    EXPECT_FALSE(edgeEdgeContact(first, collinear, kDistance).hit);
}

TEST(ContinuousCollisionTest, RootsOfEachDegreeAreAscendingAndInsideTheInterval) {
    struct Case {
        CoplanarityPolynomial p;
        int count;
        double roots[3];
    };
    // Coefficients run from the cubic term down to the constant, and leading zeros lower the
    // degree: the third case is t^2 - 0.9t + 0.2 = (t - 0.4)(t - 0.5). With all coefficients zero
    // every time is a root, and the count is 0. A root at 0 counts, one at 1 does not.
    const Case cases[] = {
        {{1, -0.9, 0.23, -0.015}, 3, {0.1, 0.3, 0.5}}, // (t - .1)(t - .3)(t - .5)
        {{1, -0.5, 0.25, -0.125}, 1, {0.5}},           // (t - .5)(t^2 + .25)
        {{0, 1, -0.9, 0.2}, 2, {0.4, 0.5}},
        {{0, 1, 0, 1}, 0, {}},
        {{0, 0, 2, -1}, 1, {0.5}},
        {{0, 0, 0, 1}, 0, {}},
        {{0, 0, 0, 0}, 0, {}},
        {{0, 0, 1, -1}, 0, {}}, // a root of exactly 1 does not count
        {{0, 0, 1, 0}, 1, {0}},
    };
    for (const Case& c : cases) {
        double roots[3];
        const int count = coplanarityRoots(c.p, 0.0, 1.0, roots);
        // Fatal, because the loop below reads that many roots and a wrong count would make it
        // compare entries that were not filled.
        ASSERT_EQ(count, c.count) << c.p.c2 << " " << c.p.c1 << " " << c.p.c0;
        for (int k = 0; k < count; ++k) {
            EXPECT_NEAR(roots[k], c.roots[k], 1e-7);
        }
    }
}

TEST(ContinuousCollisionTest, InvalidPositionsNeverReportContact) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        // With 0 in place of the bad value this vertex would meet the triangle at t = 0.5 in (0.2,
        // 0.2). Comparisons with NaN are false, and infinity times zero is NaN, so code that only
        // rejects what compares as outside would let such input through. A hit has to rest on
        // comparisons that hold.
        const MovingPoint vertex{{0.2, 0.2, 1}, {0, bad, -2}};
        EXPECT_FALSE(vertexTriangleContact(kFloor, vertex, kDistance).hit) << bad;
        const MovingPoint triangle[3] = {still({0, 0, 0}), still({bad, 0, 0}), still({0, 1, 0})};
        EXPECT_FALSE(vertexTriangleContact(triangle, {{0.2, 0.2, 1}, {0, 0, -2}}, kDistance).hit) << bad;
        const MovingPoint first[2] = {still({-1, 0, 0}), still({1, bad, 0})};
        const MovingPoint second[2] = {{{0, -1, 1}, {0, 0, -2}}, {{0, 1, 1}, {0, 0, -2}}};
        EXPECT_FALSE(edgeEdgeContact(first, second, kDistance).hit) << bad;
    }
}

// Brute force: the coplanarity function sampled finely; each sign change bisected to its crossing time.
template <typename Volume> std::vector<double> signChanges(Volume volume) {
    constexpr int kSamples = 4000;
    std::vector<double> crossings;
    double previous = volume(0.0);
    for (int k = 1; k <= kSamples; ++k) {
        double t1 = static_cast<double>(k) / kSamples;
        const double value = volume(t1);
        // The last interval is left out, which keeps crossings at or next to the end of the step,
        // where t = 1 no longer counts, out of the comparison.
        if ((previous < 0.0) != (value < 0.0) && k < kSamples) {
            double t0 = static_cast<double>(k - 1) / kSamples;
            // Sixty halvings of an interval of 1/4000 go below the resolution of a double.
            for (int step = 0; step < 60; ++step) {
                // The midpoint replaces whichever end has the same sign, so the crossing stays
                // between t0 and t1.
                const double mid = 0.5 * (t0 + t1);
                ((volume(mid) < 0.0) == (previous < 0.0) ? t0 : t1) = mid;
            }
            crossings.push_back(0.5 * (t0 + t1));
        }
        previous = value;
    }
    return crossings;
}

// Weights this far inside the element make a crossing that no rounding can put outside.
constexpr double kMargin = 1e-6;
bool wellInside(double w) {
    return w > kMargin && w < 1.0 - kMargin;
}

// The first brute-force crossing (a sign change at which the elements overlap well inside) must be
// reported, at its time or earlier.
template <typename IsCrossing>
void expectFirstCrossingReported(const ContinuousContact& contact, const std::vector<double>& signChangeTimes,
                                 int trial, int& crossingsFound, IsCrossing isCrossing) {
    // Sign changes where the elements do not overlap are passed over, and only the first real one
    // is judged. The contact may come earlier, because crossings close to an element's border are
    // not accepted here but may still be reported. The counter lets the caller check that enough
    // trials reached this point.
    for (double t : signChangeTimes) {
        if (isCrossing(t)) {
            ++crossingsFound;
            EXPECT_TRUE(contact.hit) << "trial " << trial << " misses the crossing at " << t;
            EXPECT_LE(contact.time, t + 1e-9) << "trial " << trial;
            return;
        }
    }
}

Vector3 randomPoint(std::mt19937& random, double scale) {
    std::uniform_real_distribution<double> coordinate(-scale, scale);
    return {coordinate(random), coordinate(random), coordinate(random)};
}

// A unit-size element moving by up to 1.5 element sizes, corner by corner.
MovingPoint randomMovingPoint(std::mt19937& random) {
    Vector3 motion = randomPoint(random, 1.0);
    std::uniform_real_distribution<double> size(0.0, 1.5);
    // Rescales the random direction to a length drawn from 0 to 1.5.
    motion = (size(random) / length(motion)) * motion;
    return {randomPoint(random, 0.7), motion};
}

TEST(ContinuousCollisionTest, RandomVertexTriangleMotionsAgreeWithBruteForce) {
    std::mt19937 random(11);
    int crossingsFound = 0;
    for (int trial = 0; trial < 10000; ++trial) {
        const MovingPoint triangle[3] = {randomMovingPoint(random), randomMovingPoint(random),
                                         randomMovingPoint(random)};
        const MovingPoint vertex = randomMovingPoint(random);
        // Proportional to the signed volume of the tetrahedron of the four points, so it is zero
        // when the vertex lies in the triangle's plane and changes sign when it passes through.
        const auto volume = [&](double t) {
            return dot(cross(triangle[1].at(t) - triangle[0].at(t), triangle[2].at(t) - triangle[0].at(t)),
                       vertex.at(t) - triangle[0].at(t));
        };
        const ContinuousContact contact = vertexTriangleContact(triangle, vertex, kDistance);
        expectFirstCrossingReported(contact, signChanges(volume), trial, crossingsFound, [&](double t) {
            const Vector3 x0 = triangle[0].at(t), x1 = triangle[1].at(t), x2 = triangle[2].at(t);
            const Vector3 n = cross(x1 - x0, x2 - x0);
            const Vector3 p = vertex.at(t);
            // Each weight is the signed area of the triangle formed by the point and the opposite
            // edge, divided by the whole area; the third follows from the sum of 1. The limit on
            // the length of n leaves out triangles so thin that the division would magnify
            // rounding.
            const double w0 = dot(cross(x1 - p, x2 - p), n) / dot(n, n);
            const double w1 = dot(cross(x2 - p, x0 - p), n) / dot(n, n);
            return wellInside(w0) && wellInside(w1) && wellInside(1.0 - w0 - w1) && length(n) > 1e-3;
        });
        // The opposite direction: a reported contact must be real even if the search found none,
        // so the vertex has to coincide with the weighted triangle point at that time.
        if (contact.hit) {
            const double t = contact.time;
            const Vector3 x0 = triangle[0].at(t), x1 = triangle[1].at(t), x2 = triangle[2].at(t);
            const Vector3 p = contact.weights[0] * x0 + contact.weights[1] * x1 + contact.weights[2] * x2;
            EXPECT_NEAR(length(vertex.at(t) - p), 0.0, 1e-6) << "trial " << trial;
        }
    }
    // Without this floor the test could pass with hardly a crossing among its trials.
    EXPECT_GT(crossingsFound, 200);
}

TEST(ContinuousCollisionTest, RandomEdgeEdgeMotionsAgreeWithBruteForce) {
    std::mt19937 random(13);
    int crossingsFound = 0;
    for (int trial = 0; trial < 10000; ++trial) {
        const MovingPoint first[2] = {randomMovingPoint(random), randomMovingPoint(random)};
        const MovingPoint second[2] = {randomMovingPoint(random), randomMovingPoint(random)};
        const auto volume = [&](double t) {
            const Vector3 x0 = first[0].at(t);
            return dot(cross(first[1].at(t) - x0, second[0].at(t) - x0), second[1].at(t) - x0);
        };
        const ContinuousContact contact = edgeEdgeContact(first, second, kDistance);
        expectFirstCrossingReported(contact, signChanges(volume), trial, crossingsFound, [&](double t) {
            const Vector3 x0 = first[0].at(t), e1 = first[1].at(t) - x0;
            const Vector3 c0 = second[0].at(t), e2 = second[1].at(t) - c0;
            // With x0 + s e1 = c0 + u e2, crossing both sides with e2 leaves s n = (c0 - x0) x e2,
            // and crossing with e1 leaves u n = (c0 - x0) x e1. Dividing by n squared fails as the
            // edges become parallel, hence the limit on its length.
            const Vector3 n = cross(e1, e2);
            // The lines meet where c0 + u e2 lies on the first edge's line.
            const double s = dot(cross(c0 - x0, e2), n) / dot(n, n);
            const double u = dot(cross(c0 - x0, e1), n) / dot(n, n);
            return wellInside(s) && wellInside(u) && length(n) > 1e-3;
        });
        // At the reported time the weighted points on the two edges must be the same point,
        // whether or not the search found the crossing.
        if (contact.hit) {
            const double t = contact.time;
            const Vector3 a = contact.weights[0] * first[0].at(t) + contact.weights[1] * first[1].at(t);
            const Vector3 b =
                contact.partnerWeights[0] * second[0].at(t) + contact.partnerWeights[1] * second[1].at(t);
            EXPECT_NEAR(length(a - b), 0.0, 1e-6) << "trial " << trial;
        }
    }
    EXPECT_GT(crossingsFound, 200);
}

} // namespace
