#include "solver/forces/DihedralAngle.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// The hinge runs from x2 = origin to x1 = (1, 0, 0). Wing 1 lies in the xy-plane at height 2 below the
// hinge; wing 2, at height 1, is turned by `fold` about the hinge from the flat position.
struct Wings {
    Vector3 x0{0.3, -2.0, 0.0};
    Vector3 x1{1.0, 0.0, 0.0};
    Vector3 x2{0.0, 0.0, 0.0};
    Vector3 x3;
    explicit Wings(double fold) : x3{0.6, std::cos(fold), std::sin(fold)} {}

    DihedralMeasure measure() const { return dihedralRestAngle(x0, x1, x2, x3); }
};

TEST(DihedralAngleTest, FlatPairHasZeroAngleAndTipDistanceOfBothHeights) {
    const DihedralMeasure flat = Wings(0.0).measure();
    EXPECT_EQ(flat.angle, 0.0);
    EXPECT_DOUBLE_EQ(flat.height1, 2.0);
    EXPECT_DOUBLE_EQ(flat.height2, 1.0);
    EXPECT_DOUBLE_EQ(flat.tipDistance, 3.0);
}

TEST(DihedralAngleTest, AngleIsTheSignedFold) {
    for (const double fold : {0.1, 0.5, 1.0, std::numbers::pi / 2.0, 2.5, 3.1}) {
        for (const double sign : {1.0, -1.0}) {
            const Wings wings(sign * fold);
            const DihedralMeasure measure = wings.measure();
            EXPECT_NEAR(measure.angle, sign * fold, 1e-12) << "fold " << sign * fold;
            // The tip distance is the distance between the wing tips once both are slid along the hinge into
            // one plane across it.
            const Vector3 tip1 = wings.x0 - Vector3{wings.x0.x, 0.0, 0.0};
            const Vector3 tip2 = wings.x3 - Vector3{wings.x3.x, 0.0, 0.0};
            EXPECT_NEAR(measure.tipDistance, length(tip1 - tip2), 1e-12);
            EXPECT_DOUBLE_EQ(measure.height1, 2.0);
            EXPECT_DOUBLE_EQ(measure.height2, 1.0);
        }
    }
}

TEST(DihedralAngleTest, ElementSeenFromItsOtherTriangleHasTheSameAngle) {
    const Wings wings(0.7);
    const DihedralMeasure reversed = dihedralRestAngle(wings.x3, wings.x2, wings.x1, wings.x0);
    EXPECT_NEAR(reversed.angle, wings.measure().angle, 1e-12);
    EXPECT_DOUBLE_EQ(reversed.height1, 1.0);
}

TEST(DihedralAngleTest, FullyFoldedPairIsHalfATurn) {
    const DihedralMeasure folded = Wings(std::numbers::pi).measure();
    EXPECT_NEAR(std::fabs(folded.angle), std::numbers::pi, 1e-12);
    EXPECT_NEAR(folded.tipDistance, 1.0, 1e-7);
}

TEST(DihedralAngleTest, ZeroHingeGivesNonFiniteHeights) {
    const Vector3 point{1.0, 1.0, 1.0};
    const DihedralMeasure measure =
        dihedralRestAngle(Vector3{0.0, 0.0, 0.0}, point, point, Vector3{2.0, 0.0, 0.0});
    EXPECT_FALSE(std::isfinite(measure.height1));
    EXPECT_FALSE(std::isfinite(measure.height2));
}

} // namespace
