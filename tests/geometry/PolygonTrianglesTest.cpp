/*
 * Checks the facing test for one triangle, where the sign of the corners' cross product along a
 * given normal decides, and a NaN result counts as facing against it.
 */
#include "geometry/PolygonTriangles.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PolygonTrianglesTest, ATriangleFacesAgainstANormalOnlyWhenItsFacingIsNegativeOrNotANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // For "against", the edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), so the
    // facing along +z is -1. A facing of exactly 0 is not against.
    const struct {
        const char* what;
        MPoint corners[3];
        MVector normal;
        bool against;
    } cases[] = {
        {"along", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}, false},
        {"against", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, 1}, true},
        {"no area", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, -1}, false},
        {"edge-on to the normal", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1, 0, 0}, false},
        {"a corner not a number", {{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}}, {0, 0, 1}, true},
        {"a normal not a number", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, nan}, true},
        {"an infinite corner makes the facing not a number",
         {{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}},
         {0, 0, 1},
         true},
    };
    for (const auto& c : cases) {
        MPointArray corners;
        for (const MPoint& corner : c.corners) {
            corners.append(corner);
        }
        EXPECT_EQ(facesAgainst(corners, c.normal), c.against) << c.what;
    }
}

} // namespace
