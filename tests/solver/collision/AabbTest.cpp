/*
 * Pins down the rules of the axis-aligned box: touching counts as overlap, the valid flag matters
 * to merge but not to overlap, and inflate treats negative and zero amounts differently. The tests
 * build their boxes through a helper and compare bounds exactly, as the inputs are values that
 * doubles hold without error or that pass through unchanged.
 */
#include "solver/collision/Aabb.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Takes the minimum corner, then the maximum, and neither sorts nor checks them, so tests can pass
// NaN or a minimum above the maximum.
Aabb box(double x0, double y0, double z0, double x1, double y1, double z1) {
    Aabb b;
    b.valid = true;
    b.min[0] = x0;
    b.min[1] = y0;
    b.min[2] = z0;
    b.max[0] = x1;
    b.max[1] = y1;
    b.max[2] = z1;
    return b;
}

TEST(Aabb, OverlapIsClosedAndSymmetricOnEveryAxis) {
    const Aabb unit = box(0, 0, 0, 1, 1, 1);
    struct Case {
        Aabb other;
        bool overlaps;
        const char* what;
    };
    // Far larger than the spacing of doubles near 1, so 1 + gap stays distinct from 1.
    const double gap = 1e-12;
    const Case cases[] = {
        {box(1, 0, 0, 2, 1, 1), true, "shared face x"},
        {box(0, 1, 0, 1, 2, 1), true, "shared face y"},
        {box(0, 0, 1, 1, 1, 2), true, "shared face z"},
        {box(1, 1, 0, 2, 2, 1), true, "shared edge"},
        {box(1, 1, 1, 2, 2, 2), true, "shared corner"},
        {box(1 + gap, 0, 0, 2, 1, 1), false, "gap x"},
        {box(0, -2, 0, 1, -gap, 1), false, "gap below y"},
        {box(0, 0, 1 + gap, 1, 1, 2), false, "gap z"},
        {box(0, 0, -2, 1, 1, -gap), false, "gap below z"},
        {box(0.2, 0.2, 0.2, 0.3, 0.3, 0.3), true, "inside"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.overlaps(c.other), c.overlaps) << c.what;
        EXPECT_EQ(c.other.overlaps(unit), c.overlaps) << c.what << " (swapped)";
    }
}

TEST(Aabb, NanBoundNeverSeparatesAndValidityIsNotConsulted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so x cannot separate the boxes although the other one lies
    // at 5 to 6; y and z overlap.
    EXPECT_TRUE(box(nan, 0, 0, nan, 1, 1).overlaps(box(5, 0, 0, 6, 1, 1)));
    Aabb cleared;
    // The default box acts as a point at the origin: -1 to 1 contains it, 0.5 to 1 does not.
    EXPECT_TRUE(cleared.overlaps(box(-1, -1, -1, 1, 1, 1)));
    EXPECT_FALSE(cleared.overlaps(box(0.5, 0.5, 0.5, 1, 1, 1)));
}

TEST(Aabb, MergeIntoAnInvalidBoxCopiesTheOtherAndBecomesValid) {
    Aabb target;
    Aabb invalidOther = box(2, 3, 4, 5, 6, 7);
    invalidOther.valid = false;
    // The other box's flag is not consulted. A minimum of 3 in y shows that the target's old
    // bounds were replaced, not combined.
    target.merge(invalidOther);
    EXPECT_TRUE(target.valid);
    EXPECT_EQ(target.min[1], 3.0);
    EXPECT_EQ(target.max[2], 7.0);

    // The target is valid now, so bounds combine per axis: in x, 2 to 5 with -1 to 1 gives -1 to
    // 5.
    target.merge(box(-1, 4, 4, 1, 9, 5));
    EXPECT_EQ(target.min[0], -1.0);
    EXPECT_EQ(target.max[1], 9.0);
    EXPECT_EQ(target.max[0], 5.0);
}

TEST(Aabb, InflateIgnoresNegativeAmountsAndZeroOnlyValidates) {
    Aabb b = box(0, 0, 0, 1, 1, 1);
    b.valid = false;
    b.inflate(-0.5);
    EXPECT_FALSE(b.valid);
    EXPECT_EQ(b.min[0], 0.0);
    b.inflate(0.0);
    EXPECT_TRUE(b.valid);
    EXPECT_EQ(b.max[2], 1.0);
    b.inflateY(0.25);
    EXPECT_EQ(b.min[1], -0.25);
    EXPECT_EQ(b.max[1], 1.25);
    EXPECT_EQ(b.min[0], 0.0);
}

TEST(Aabb, BuildersExtentsAndDegeneracy) {
    const double p[3] = {1, 2, 3};
    const double q[3] = {4, -2, 3};
    const double r[3] = {0, 5, 1};
    EXPECT_TRUE(Aabb::fromPoint(p).isDegenerate());
    // The extents are 3, 4 and 0; one flat axis does not make a box degenerate, nor do the two of
    // the segment along x below.
    const Aabb segment = Aabb::fromSegment(p, q);
    EXPECT_FALSE(segment.isDegenerate()) << "a segment parallel to no axis";
    const double s[3] = {7, 2, 3};
    EXPECT_FALSE(Aabb::fromSegment(p, s).isDegenerate()) << "a segment along x";
    EXPECT_EQ(segment.extentY(), 4.0);
    EXPECT_EQ(segment.extentZ(), 0.0);
    // Each bound may come from a different corner: here r gives the lowest x, the highest y and
    // the lowest z.
    const Aabb triangle = Aabb::fromTriangle(p, q, r);
    EXPECT_EQ(triangle.min[0], 0.0);
    EXPECT_EQ(triangle.max[1], 5.0);
    EXPECT_EQ(triangle.min[2], 1.0);
    EXPECT_EQ(box(2, 0, 0, 1, 0, 0).extentX(), 1.0) << "min above max still has a positive extent";
}

} // namespace
