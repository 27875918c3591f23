/*
 * Checks the conversion of a time point to seconds since UTC midnight, including the cut below a
 * millisecond and dates before 1970, and the range of the live reading.
 */
#include "geometry/WallClock.h"

#include <gtest/gtest.h>

using namespace std::chrono;

TEST(WallClockTest, SecondsOfTheUtcDayWithMilliseconds) {
    const sys_days day = year{2026} / December / 17;
    // 13 * 3600 + 45 * 60 + 7 = 49507, plus 0.25 for the milliseconds.
    EXPECT_DOUBLE_EQ(secondsOfUtcDay(day + hours{13} + minutes{45} + seconds{7} + milliseconds{250}),
                     49507.25);
    EXPECT_DOUBLE_EQ(secondsOfUtcDay(day), 0.0);
    EXPECT_DOUBLE_EQ(secondsOfUtcDay(day + hours{23} + minutes{59} + seconds{59} + milliseconds{999}),
                     86399.999);
    EXPECT_DOUBLE_EQ(secondsOfUtcDay(day + microseconds{1999}), 0.001) << "below a millisecond is cut";
}

TEST(WallClockTest, InstantsBeforeTheEpochStayWithinTheDay) {
    // The count since the epoch is negative here, so a remainder that kept its sign would fall
    // below zero; 20 * 3600 + 17 * 60 = 73020.
    const sys_days day = year{1969} / July / 20;
    EXPECT_DOUBLE_EQ(secondsOfUtcDay(day + hours{20} + minutes{17}), 73020.0);
}

TEST(WallClockTest, ReadsTheCurrentDay) {
    const double now = wallClockSeconds();
    EXPECT_GE(now, 0.0);
    EXPECT_LT(now, 86400.0);
}
