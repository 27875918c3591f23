#include "geometry/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using wfhost::hasArea;

// The test by its definition: the normal's length against the tolerance, both with their roots.
bool areaAboveTolerance(const MPoint* corners, int count) {
    return wfhost::lengthOf(wfhost::newellNormal(corners, count)) > wfhost::toleranceFor(corners, count);
}

// Slivers whose heights lie around the least area, at sizes from tiny to huge, and quads with a corner
// pulled off their plane: the quick acceptance must never differ from the roots.
TEST(PolygonMeasuresTest, AreaTestGivesWhatTheRootsGiveAtEverySizeAndNearTheLeastArea) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int withArea = 0;
    int without = 0;
    for (int sizeExponent = -1000; sizeExponent <= 1000; sizeExponent += 37) {
        const double size = std::ldexp(1.0, sizeExponent);
        for (int heightExponent = -16; heightExponent <= 0; ++heightExponent) {
            const double height = size * std::pow(10.0, heightExponent) * (1.0 + 0.5 * unit(random));
            const MPoint base(size * unit(random), size * unit(random), size * unit(random));
            const MVector along(size * unit(random), size * unit(random), size * unit(random));
            const MVector across(-along.y, along.x, 0.0);
            const MPoint triangle[3] = {base, base + along, base + along * 0.5 + across.normal() * height};
            const MPoint quad[4] = {base, base + along, base + along + across,
                                    base + across * (height / size)};
            for (const auto& [corners, count] : {std::pair{triangle, 3}, std::pair{quad, 4}}) {
                const bool expected = areaAboveTolerance(corners, count);
                ASSERT_EQ(hasArea(corners, count), expected) << "size 2^" << sizeExponent << ", height 1e"
                                                             << heightExponent << ", " << count << " corners";
                ++(expected ? withArea : without);
            }
        }
    }
    EXPECT_GT(withArea, 100);
    EXPECT_GT(without, 100) << "the cases must reach below the least area";
}

} // namespace
