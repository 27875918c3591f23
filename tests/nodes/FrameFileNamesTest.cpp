/*
 * Checks how cache files are named: a base name, a dot and a padded frame number, plus a suffix
 * for each sub-frame between two whole frames. Both functions return an optional, empty when a
 * frame leaves the range of int or when two sub-frames would share a suffix. The sub-frame tests
 * compare text and fractions exactly, since a name that differs by one digit is another file.
 */
#include "nodes/cloth/FrameFileNames.h"

#include <maya/MString.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

std::vector<std::string> suffixesOf(int samples, int scale) {
    std::vector<std::string> suffixes;
    // value() throws when there is no schedule, so a refused count fails the test instead of
    // passing as an empty list.
    const std::vector<Subframe> schedule = subframeSchedule(samples, scale).value();
    for (const Subframe& subframe : schedule) {
        suffixes.push_back(subframe.suffix);
    }
    return suffixes;
}

TEST(FrameFileNamesTest, FramesTakeAtLeastFourDigits) {
    EXPECT_EQ(frameFileName("/c/shirt", 7), "/c/shirt.0007");
    EXPECT_EQ(frameFileName("/c/shirt", 12345), "/c/shirt.12345");
    // The minus sign takes one of the four places.
    EXPECT_EQ(frameFileName("/c/shirt", -5), "/c/shirt.-005");
    EXPECT_EQ(frameFileName("/c/shirt", INT_MIN), "/c/shirt.-2147483648");
    // 5000 letters, the dot and four digits.
    EXPECT_EQ(frameFileName(std::string(5000, 'a'), 1).size(), 5005u) << "no fixed buffer cuts a name";
}

TEST(FrameFileNamesTest, AFrameOutsideIntHasNoName) {
    // The third argument is added to the frame, 1 + 2 = 3. A sum past either end of int gives no
    // name instead of wrapping round.
    EXPECT_EQ(frameFileName("B", 1, 2), "B.0003");
    EXPECT_EQ(frameFileName("B", INT_MAX, 0), "B.2147483647");
    EXPECT_FALSE(frameFileName("B", INT_MAX, 1));
    EXPECT_FALSE(frameFileName("B", INT_MIN, -1));
}

TEST(FrameFileNamesTest, SuffixesOfBothWriters) {
    using Suffixes = std::vector<std::string>;
    // n samples give n - 1 suffixes, as the whole frame itself is left out. Each is the fraction
    // times the scale, rounded: 2/3 gives 667 at 1000 and 67 at 100.
    EXPECT_EQ(suffixesOf(4, kClothSuffixScale), (Suffixes{"250", "500", "750"}));
    EXPECT_EQ(suffixesOf(3, kClothSuffixScale), (Suffixes{"333", "667"}));
    EXPECT_EQ(suffixesOf(2, kClothSuffixScale), (Suffixes{"500"}));
    EXPECT_EQ(suffixesOf(2, kBakeSuffixScale), (Suffixes{"50"}));
    EXPECT_EQ(suffixesOf(3, kBakeSuffixScale), (Suffixes{"33", "67"}));
    // One sample or fewer is a valid schedule with no entries, not a missing one.
    EXPECT_TRUE(suffixesOf(1, kClothSuffixScale).empty());
    EXPECT_TRUE(suffixesOf(0, kClothSuffixScale).empty());
    EXPECT_TRUE(suffixesOf(-3, kClothSuffixScale).empty());
    // The suffix is the text the host's string type gives a whole double.
    EXPECT_EQ(MString("") + 250.0, MString("250"));
}

TEST(FrameFileNamesTest, SuffixesFollowTheAddedUpFractionNotAClosedFormula) {
    const std::vector<Subframe> schedule = subframeSchedule(48, kClothSuffixScale).value();
    ASSERT_EQ(schedule.size(), 47u);
    double fraction = 0.0;
    bool differsFromClosedFormula = false;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        // Adds up in the same order as the schedule, because the fractions are compared bit for
        // bit.
        fraction += 1.0 / 48;
        EXPECT_EQ(schedule[i].fraction, fraction);
        EXPECT_EQ(schedule[i].suffix,
                  std::to_string(static_cast<long long>(std::floor(1000 * fraction + 0.5))));
        // Ties decide here: 3/48 of 1000 is 62.5, so a tiny error in the running sum can turn 63
        // into 62.
        const double exact = std::floor(1000.0 * static_cast<double>(i + 1) / 48 + 0.5);
        differsFromClosedFormula |= schedule[i].suffix != std::to_string(static_cast<long long>(exact));
    }
    EXPECT_TRUE(differsFromClosedFormula) << "48 sub-frames are where the two forms part";
}

TEST(FrameFileNamesTest, CountsWhoseNamesWouldCollideHaveNoSchedule) {
    // At 1000 samples the suffixes are 1 apart. 1002 samples need 1001 suffixes but round to at
    // most 999, so some must repeat, and 299 sub-frames cannot differ within 0 to 100.
    EXPECT_TRUE(subframeSchedule(1000, kClothSuffixScale));
    EXPECT_FALSE(subframeSchedule(1002, kClothSuffixScale));
    EXPECT_FALSE(subframeSchedule(INT_MAX, kClothSuffixScale));
    EXPECT_FALSE(subframeSchedule(300, kBakeSuffixScale));
}

} // namespace
