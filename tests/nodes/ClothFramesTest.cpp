// Frame numbers of an evaluated time, the keep rule of stored frames, and the map flag and range values.
#include "nodes/cloth/ClothFrames.h"
#include "nodes/cloth/ClothMaps.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The expected place follows from rounding: the start goes down to a whole frame and the time up
// to one. From 10.0, the time 14.25 belongs to frame 15, which gives offset 5 and fraction 0.75,
// the distance back from 15.
struct FrameCase {
    double start;
    double time;
    FramePlace expected;
};

TEST(ClothFramesTest, TimesFallIntoTheIntervalEndingAtTheirFrame) {
    const double huge = 1e12;
    // The start -3.5 must become -4, where a plain cast to int would give -3. The time 9.5 lies
    // before the start 10.0 but still rounds up to it, hence offset 0 with fraction 0.5. The
    // fractions are exact in binary, so they can be compared with plain equality.
    const FrameCase cases[] = {
        {10.0, 14.25, {10, 5, 0.75}}, {10.0, 12.0, {10, 2, 0.0}}, {9.5, 12.0, {9, 3, 0.0}},
        {10.0, 9.5, {10, 0, 0.5}},    {10.0, 10.0, {10, 0, 0.0}}, {-3.5, -3.25, {-4, 1, 0.25}},
    };
    for (const FrameCase& c : cases) {
        const FramePlace place = placeInFrames(c.start, c.time);
        EXPECT_EQ(place.startFrame, c.expected.startFrame) << c.start << " " << c.time;
        EXPECT_EQ(place.frameOffset, c.expected.frameOffset) << c.start << " " << c.time;
        EXPECT_EQ(place.frameFraction, c.expected.frameFraction) << c.start << " " << c.time;
    }
    // 1e12 does not fit in an int, and converting such a double is undefined in C++, so the result
    // has to be limited to the int range beforehand. NaN has no place in that range and becomes 0.
    EXPECT_EQ(placeInFrames(-huge, huge).startFrame, std::numeric_limits<int>::min());
    EXPECT_EQ(placeInFrames(0.0, huge).frameOffset, std::numeric_limits<int>::max());
    EXPECT_EQ(placeInFrames(std::numeric_limits<double>::quiet_NaN(), 2.0).startFrame, 0);
}

struct KeepCase {
    const char* what;
    KeepRuleInputs inputs;
    bool kept;
};

TEST(ClothFramesTest, AStoredFrameIsKeptUnlessResimulatedForcedOrReloadedLater) {
    // The inputs are filled by position, so reordering the fields of KeepRuleInputs would change
    // what these rows test without a compile error. The first two rows differ only in the fifth
    // value: a reload drops the stored frame unless it happens at the first evaluation.
    const KeepCase cases[] = {
        {"first evaluation after a scene load", {true, false, false, false, true, true}, true},
        {"a later evaluation that reloaded", {true, false, false, false, false, true}, false},
        {"a later evaluation that did not reload", {true, false, false, false, false, false}, true},
        {"partial resimulation", {true, true, false, false, true, false}, false},
        {"local simulation", {true, false, true, false, true, false}, false},
        {"forced update", {true, false, false, true, true, false}, false},
        {"no stored frame", {false, false, false, false, true, false}, false},
    };
    for (const KeepCase& c : cases) {
        EXPECT_EQ(keepsStoredFrame(c.inputs), c.kept) << c.what;
    }
}

TEST(ClothFramesTest, DeliveriesAreCheckedAgainstTheClothAndSplitIntoStates) {
    // 240 values are two states of ten vertices at 12 values each.
    const std::vector<double> values(240, 1.0);
    EXPECT_EQ(checkDelivery(10, 2, values, 10), Delivery::kValid);
    EXPECT_EQ(checkDelivery(10, 2, std::span(values).first(239), 10), Delivery::kInvalid);
    EXPECT_EQ(checkDelivery(10, 2, values, 11), Delivery::kInvalid);
    // A zero count is nothing to take rather than an error, even with values present.
    EXPECT_EQ(checkDelivery(0, 2, values, 10), Delivery::kNothing);
    EXPECT_EQ(checkDelivery(10, 0, values, 10), Delivery::kNothing);
    constexpr int kHuge = std::numeric_limits<int>::max();
    EXPECT_EQ(checkDelivery(kHuge, kHuge, values, kHuge), Delivery::kInvalid) << "the length in 64 bits";
    // Starts with the wrong number of states, each of the wrong length, so the split must resize
    // both levels and leave no old 9.0 behind.
    StateSequence states(5, StateVector(3, 9.0));
    std::vector<double> two(240);
    for (std::size_t i = 0; i < two.size(); ++i) {
        two[i] = static_cast<double>(i);
    }
    splitDelivery(two, 2, states);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].size(), 120u);
    // Each value equals its index, so the second state of 120 must run from 120 to 239.
    EXPECT_EQ(states[1].front(), 120.0);
    EXPECT_EQ(states[1].back(), 239.0);
}

// The flag is expected when a value differs from the neutral one, which is passed in because it
// varies by map.
struct RangeCase {
    const char* what;
    std::vector<double> values;
    std::size_t vertexCount;
    double neutral;
    MapRange expected;
};

TEST(ClothFramesTest, MapFlagsAndRangesShowWhatDiffersFromTheNeutralValue) {
    // A value count other than the vertex count gives no flag and a zero range, even when a value
    // such as 2 differs from neutral. The last row has matching counts but no values to take a
    // minimum from, and gives the same result.
    const RangeCase cases[] = {
        {"all neutral", {1, 1, 1}, 3, 1.0, {false, 1, 1}},
        {"one raised", {1, 2, 1}, 3, 1.0, {true, 1, 2}},
        {"one lowered", {1, 0.25, 1}, 3, 1.0, {true, 0.25, 1}},
        {"wrinkle map at its neutral value", {0.5, 0.5}, 2, 0.5, {false, 0.5, 0.5}},
        {"solution map at its neutral value", {0, 0}, 2, 0.0, {false, 0, 0}},
        {"one value too many", {1, 2, 1, 1}, 3, 1.0, {false, 0, 0}},
        {"no points", {1}, 0, 1.0, {false, 0, 0}},
        {"empty", {}, 0, 1.0, {false, 0, 0}},
    };
    for (const RangeCase& c : cases) {
        const MapRange range = mapRange(c.values, c.vertexCount, c.neutral);
        EXPECT_EQ(range.flag, c.expected.flag) << c.what;
        EXPECT_EQ(range.min, c.expected.min) << c.what;
        EXPECT_EQ(range.max, c.expected.max) << c.what;
    }
}

} // namespace
