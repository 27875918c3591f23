/*
 * Checks the copying of values between Maya arrays and standard vectors in both directions. Most
 * targets start with stale content, so a test can tell a conversion that replaces its target from
 * one that appends to it. Infinities, NaN and negative zero travel along to show that no value is
 * filtered or normalised on the way.
 */
#include "geometry/HostArrayConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Doubles = std::vector<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

MIntArray ints(std::initializer_list<int> values) {
    MIntArray array;
    for (const int value : values) {
        array.append(value);
    }
    return array;
}

TEST(HostArrayConversionsTest, IntArraysCompareByLengthThenElement) {
    EXPECT_TRUE(intArraysEqual(ints({}), ints({})));
    EXPECT_TRUE(intArraysEqual(ints({1, 2, 3}), ints({1, 2, 3})));
    EXPECT_FALSE(intArraysEqual(ints({1, 2, 3}), ints({1, 2, 4})));
    EXPECT_FALSE(intArraysEqual(ints({1, 2, 3}), ints({1, 2, 3, 4})));
    // The one element is 0, so a comparison that treated a missing element as zero would wrongly
    // pass.
    EXPECT_FALSE(intArraysEqual(ints({}), ints({0})));
}

TEST(HostArrayConversionsTest, PointsAreDividedByTheirWeightAndComeBackWithWeightOne) {
    MPointArray points;
    // The division by the weight 2 gives (1, 2, 3); the second point has weight 1 and so keeps its
    // special values.
    points.append(MPoint(2, 4, 6, 2));
    points.append(MPoint(kInf, kNaN, -0.0, 1));
    // Seven old values are one more than two points need, so the size of 6 below proves that the
    // target is shrunk and not just overwritten.
    Doubles values = {9, 9, 9, 9, 9, 9, 9};
    pointArrayToVector(points, values);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(Doubles(values.begin(), values.begin() + 3), (Doubles{1, 2, 3}));
    EXPECT_EQ(values[3], kInf);
    EXPECT_TRUE(std::isnan(values[4]));
    // The sign bit is tested because -0.0 == 0.0 holds and a plain comparison would miss a lost
    // sign.
    EXPECT_TRUE(std::signbit(values[5]));
    EXPECT_EQ(makeVectorFromPointArray(points).size(), 6u);

    MPointArray back;
    back.append(MPoint(7, 7, 7));
    vectorToPointArray({1, 2, 3, 4, 5, 6, 7, 8}, back);
    ASSERT_EQ(back.length(), 2u) << "the partial triple is left out";
    EXPECT_EQ(back[1], MPoint(4, 5, 6, 1));
    EXPECT_EQ(makeVectorFromPointArray(back), (Doubles{1, 2, 3, 4, 5, 6}));
}

TEST(HostArrayConversionsTest, EmptySourcesGiveEmptyTargetsOrLeaveAppendedTargetsAlone) {
    Doubles values = {1};
    pointArrayToVector(MPointArray(), values);
    EXPECT_TRUE(values.empty());
    values = {1};
    vectorArrayToVector(MVectorArray(), values);
    EXPECT_TRUE(values.empty());
    std::vector<int> indices = {1};
    intArrayToVector(MIntArray(), indices);
    EXPECT_TRUE(indices.empty());
    EXPECT_TRUE(makeVectorFromDoubleArray(MDoubleArray()).empty());

    // Appending conversions must keep what the target already holds, so an empty source leaves 5
    // and 7 in place where the replacing conversions above clear their target.
    MFnDoubleArrayData data;
    data.create();
    values = {5};
    appendDoubleArrayDataToVector(data, values);
    EXPECT_EQ(values, Doubles{5});
    MDoubleArray target;
    target.append(7);
    vectorToDoubleArray({}, target, false);
    EXPECT_EQ(target.length(), 1u);
}

TEST(HostArrayConversionsTest, EachConversionKeepsOrderAndValues) {
    MVectorArray vectors;
    vectors.append(MVector(1, 2, 3));
    vectors.append(MVector(-4, kInf, 6));
    Doubles values;
    vectorArrayToVector(vectors, values);
    EXPECT_EQ(values, (Doubles{1, 2, 3, -4, kInf, 6}));

    std::vector<int> indices;
    intArrayToVector(ints({3, -1, 2}), indices);
    EXPECT_EQ(indices, (std::vector<int>{3, -1, 2}));
    MIntArray intTarget = ints({8});
    vectorToIntArray({4, 5}, intTarget);
    EXPECT_TRUE(intArraysEqual(intTarget, ints({4, 5})));

    MDoubleArray doubles;
    doubles.append(1.5);
    doubles.append(kNaN);
    MFnDoubleArrayData data;
    data.create(doubles);
    values = {0.5};
    appendDoubleArrayDataToVector(data, values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1], 1.5);
    // NaN compares unequal to itself, so the elements are checked one by one instead of comparing
    // whole vectors.
    EXPECT_TRUE(std::isnan(values[2]));
    EXPECT_EQ(makeVectorFromDoubleArray(doubles).size(), 2u);

    MFloatArray floats;
    floats.append(9.0f);
    // Narrowing rounds 0.1 to the nearest float, and 1e300 lies beyond the float range and is
    // expected as infinity.
    vectorToFloatArray({0.1, 1e300, kNaN}, floats);
    ASSERT_EQ(floats.length(), 3u);
    EXPECT_EQ(floats[0], 0.1f);
    EXPECT_EQ(floats[1], std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(floats[2]));

    MDoubleArray target;
    target.append(7);
    vectorToDoubleArray({1, 2}, target, false);
    EXPECT_EQ(makeVectorFromDoubleArray(target), (Doubles{7, 1, 2}));
    // The last argument decides: false gave 7, 1, 2 by appending, while true drops those three
    // values first and leaves 1, 2.
    vectorToDoubleArray({1, 2}, target, true);
    EXPECT_EQ(makeVectorFromDoubleArray(target), (Doubles{1, 2}));
}

} // namespace
