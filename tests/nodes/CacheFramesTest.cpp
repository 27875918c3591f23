// The cache node's frame choice, size checks and picked base names, apart from the node.
#include "nodes/cloth/CacheFrames.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

namespace {

// The index is the time minus the first frame, rounded up and held within the file; the weight is
// how far that falls short of the index. 3.25 from frame 1 is 2.25, so index 3 with 0.75 of the
// frame before it. Times outside the range, infinite or not a number give an end frame unblended,
// and so does an empty file with index 0.
TEST(CacheFramesTest, ABakeFileShowsTheFrameAtOrAfterTheTimeBlendedWithTheOneBefore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double time;
        int firstFrame;
        std::uint64_t frameCount;
        std::uint64_t index;
        double earlierWeight;
    } cases[] = {
        {1.0, 1, 10, 0, 0.0},          {3.25, 1, 10, 3, 0.75}, {0.5, 1, 10, 0, 0.0},
        {20.0, 1, 10, 9, 0.0},         {10.0, 1, 10, 9, 0.0},  {9.5, 1, 10, 9, 0.5},
        {1.5, 1, 10, 1, 0.5},          {-3.0, -5, 3, 2, 0.0},  {nan, 1, 10, 0, 0.0},
        {inf, 1, 10, 9, 0.0},          {-inf, 1, 10, 0, 0.0},  {1e300, INT_MIN, 10, 9, 0.0},
        {-1e300, INT_MAX, 10, 0, 0.0}, {5.0, 1, 0, 0, 0.0},
    };
    for (const auto& row : cases) {
        const CacheFrameChoice choice = chooseBakeFrame(row.time, row.firstFrame, row.frameCount);
        EXPECT_EQ(choice.index, row.index) << row.time << " from " << row.firstFrame;
        EXPECT_EQ(choice.earlierWeight, row.earlierWeight) << row.time << " from " << row.firstFrame;
    }
}

// Five vertices take 120 bytes as positions, three doubles each, or 480 as whole state; eight
// bytes more are refused.
TEST(CacheFramesTest, APerFrameFileFitsWithItsPositionsOrItsWholeState) {
    const struct {
        std::uintmax_t size;
        bool fits;
    } cases[] = {{96 * 5, true},  {24 * 5, true},  {0, false},
                 {30 * 5, false}, {48 * 5, false}, {96 * 5 + 8, false}};
    for (const auto& row : cases) {
        EXPECT_EQ(perFrameFileFits(row.size, 5), row.fits) << row.size;
    }
}

// A short stem matters: "ab.0012" loses its number while "a.0012" stays whole.
TEST(CacheFramesTest, APickedFrameFileNamesItsBase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/c/shirt.0012", "/c/shirt"},
        {"/c/shirt", "/c/shirt"},
        {"/c/cloth12345", "/c/cloth"},
        {"a.0012", "a.0012"},
        {"ab.0012", "ab"},
        {"shirt.12ab", "shirt.12ab"},
        {"", ""},
    };
    for (const auto& [name, base] : cases) {
        EXPECT_EQ(std::string(perFrameCacheBase(name).asChar()), base) << name;
    }
}

} // namespace
