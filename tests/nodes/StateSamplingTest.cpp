/*
 * Checks the sampling of a state sequence at a position from 0 to 1, with the states spread evenly
 * over that range and linear interpolation between neighbours. Positions outside the range are
 * held to its ends, infinities included. An empty sequence, a NaN position or states of different
 * lengths are refused, and the output then keeps its old contents.
 */
#include "nodes/cloth/StateSampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The three states lie at 0, 0.5 and 1. Position 0.75 is halfway between the second and the third,
// which gives (2 + 4) / 2 = 3.
const StateSequence kOnesTwosFours{{1, 1, 1}, {2, 2, 2}, {4, 4, 4}};

TEST(StateSamplingTest, InterpolatesAtThePositionInTheSequence) {
    struct Case {
        double x;
        StateVector expected;
    };
    const Case cases[] = {
        {0.75, {3, 3, 3}}, {0.25, {1.5, 1.5, 1.5}}, {1.0, {4, 4, 4}}, {0.0, {1, 1, 1}}, {0.5, {2, 2, 2}}};
    for (const Case& c : cases) {
        StateVector state;
        ASSERT_TRUE(sampleStateSequence(kOnesTwosFours, state, c.x)) << c.x;
        EXPECT_EQ(state, c.expected) << c.x;
    }
}

TEST(StateSamplingTest, EndsAreExactCopies) {
    // The comparison is exact, so an end computed as a rounded blend of these unlike magnitudes
    // could be noticed.
    const StateSequence sequence{{0.1, 1e300}, {0.7, -1e300}};
    StateVector state;
    sampleStateSequence(sequence, state, 0.0);
    EXPECT_EQ(state, sequence.front());
    sampleStateSequence(sequence, state, 1.0);
    EXPECT_EQ(state, sequence.back());
}

TEST(StateSamplingTest, OneStateAnswersEveryTimeAndTwoGiveTheirMean) {
    StateVector state;
    for (const double x : {0.0, 0.3, 0.999, 1.0}) {
        sampleStateSequence({{5, 6}}, state, x);
        EXPECT_EQ(state, (StateVector{5, 6})) << x;
    }
    sampleStateSequence({{0, 10}, {2, 20}}, state, 0.5);
    EXPECT_EQ(state, (StateVector{1, 15}));
}

TEST(StateSamplingTest, RefusesWhatHasNoSoundAnswerAndHoldsTimeToTheInterval) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        StateSequence sequence;
        double x;
        bool sampled;
        StateVector expected;
    };
    const Case cases[] = {
        {"empty sequence", {}, 0.5, false, {9}},
        {"NaN", kOnesTwosFours, nan, false, {9}},
        {"states of different lengths", {{1, 1}, {2}}, 0.5, false, {9}},
        {"+inf", kOnesTwosFours, inf, true, {4, 4, 4}},
        {"-inf", kOnesTwosFours, -inf, true, {1, 1, 1}},
        {"above 1", kOnesTwosFours, 1.5, true, {4, 4, 4}},
        {"below 0", kOnesTwosFours, -0.5, true, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The 9 is a marker that no sequence here contains; finding it afterwards shows that a
        // refusal left the output alone.
        StateVector state{9};
        EXPECT_EQ(sampleStateSequence(c.sequence, state, c.x), c.sampled) << c.what;
        EXPECT_EQ(state, c.expected) << c.what;
    }
}

} // namespace
