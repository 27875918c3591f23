/*
 * Pins down how curves are chained into a loop and how a straight curve is told from a bent or
 * closed one. The first test hands plain end points and lengths to orderCurveLoop and compares the
 * chain and the gap count; the second builds Maya curves with polylineCurve and looks at both the
 * answer and the chord.
 */
#include "geometry/CurveLoop.h"
#include "geometry/StraightCurve.h"

#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(CurveLoopTest, ChainsByNearestEndsAndCountsOpenGaps) {
    struct Case {
        const char* name;
        std::vector<LoopCurve> curves;
        std::vector<int> order;
        int openGaps;
    };
    // In the square, curve 0 ends at (1, 0, 0), where curve 2 starts; curve 2 ends at (1, 1, 0),
    // which is the end of curve 1, so curve 1 is walked backwards to (0, 1, 0), where curve 3
    // starts.
    const Case cases[] = {
        {"none", {}, {}, 0},
        {"square, one side reversed",
         {{{0, 0, 0}, {1, 0, 0}, 1},
          {{0, 1, 0}, {1, 1, 0}, 1},
          {{1, 0, 0}, {1, 1, 0}, 1},
          {{0, 1, 0}, {0, 0, 0}, 1}},
         {0, 2, 1, 3},
         0},
        {"closing gap equal to the limit",
         {{{0, 0, 0}, {10, 0, 0}, 10}, {{10, 0, 0}, {1, 0, 0}, 10}},
         {0, 1},
         0},
        {"closing gap above the limit",
         {{{0, 0, 0}, {10, 0, 0}, 10}, {{10, 0, 0}, {1.5, 0, 0}, 10}},
         {0, 1},
         1},
        // Without a chain the closing gap from the first curve still counts.
        {"a far curve", {{{0, 0, 0}, {1, 0, 0}, 1}, {{2e10, 0, 0}, {3e10, 0, 0}, 1e10}}, {}, 1},
        {"ends not a number", {{{0, 0, 0}, {1, 0, 0}, 1}, {{nan, 0, 0}, {0, nan, 0}, 1}}, {}, 1},
        {"infinite ends", {{{0, 0, 0}, {1, 0, 0}, 1}, {{inf, 0, 0}, {-inf, 0, 0}, 1}}, {}, 1},
    };
    for (const Case& c : cases) {
        const CurveLoop loop = orderCurveLoop(c.curves);
        EXPECT_EQ(loop.order, c.order) << c.name;
        EXPECT_EQ(loop.openGaps, c.openGaps) << c.name;
    }
}

TEST(CurveLoopTest, StraightCurvesHaveAChordCloseToTheirLength) {
    double chord[3] = {nan, nan, nan};
    EXPECT_TRUE(isStraightCurve(polylineCurve({{0, 0, 0}, {3, 4, 0}, {6, 8, 0}}), chord));
    EXPECT_EQ(chord[0], 6.0);
    EXPECT_EQ(chord[1], 8.0);
    EXPECT_FALSE(isStraightCurve(polylineCurve({{0, 0, 0}, {3, 4, 0}, {6, 0, 0}}), chord));
    EXPECT_FALSE(isStraightCurve(polylineCurve({{0, 0, 0}, {3, 4, 0}, {0, 0, 0}}), chord)) << "closed";
    // The bent curve before it has a chord x of 6, so 0 here shows that the chord is written even
    // when the answer is false.
    EXPECT_EQ(chord[0], 0.0);
}

} // namespace
