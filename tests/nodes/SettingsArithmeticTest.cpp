// The host-free arithmetic of the solver settings and the plasticity file reader.
#include "nodes/solver/SettingsArithmetic.h"
#include "nodes/solver/PlasticityFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// The tolerance is ten to the minus accuracy, so 3 gives 0.001 and -2 gives 100. The comparison is
// exact, and 22 is included because 1e22 is the largest power of ten that a double holds exactly.
// At 400 the result underflows to 0.
TEST(SettingsArithmeticTest, CgToleranceIsAnExactPowerOfTen) {
    const std::pair<int, double> cases[] = {{3, 0.001}, {0, 1.0},    {-2, 100.0}, {6, 1e-6},
                                            {1, 0.1},   {22, 1e-22}, {-22, 1e22}, {400, 0.0}};
    for (const auto& [accuracy, tolerance] : cases) {
        EXPECT_EQ(cgTolerance(accuracy), tolerance) << accuracy;
    }
    // INT_MIN has no positive counterpart in an int, so the exponent cannot be negated as an int;
    // the expected result is infinity.
    EXPECT_EQ(cgTolerance(INT_MIN), std::numeric_limits<double>::infinity());
    EXPECT_EQ(cgTolerance(INT_MAX), 0.0);
}

// When consistent, the factor is frame samples over reference with a reference below 1 counted as
// 1, and the result is never below 1: 7 over 2 gives 3.5, 3 over -5 gives 3, and 1 over 4 gives 1
// instead of 0.25. When not consistent it is 1 whatever the counts.
TEST(SettingsArithmeticTest, DampingConsistency) {
    const struct {
        bool consistent;
        int frameSamples;
        int reference;
        double factor;
    } cases[] = {{false, 4, 2, 1.0}, {true, 4, 2, 2.0}, {true, 1, 4, 1.0}, {true, 3, 0, 3.0},
                 {true, 3, -5, 3.0}, {true, 0, 1, 1.0}, {true, 7, 2, 3.5}};
    for (const auto& c : cases) {
        EXPECT_EQ(dampingConsistency(c.consistent, c.frameSamples, c.reference), c.factor)
            << c.consistent << " " << c.frameSamples << "/" << c.reference;
    }
}

// The frame is divided by samples times scale, each counted as at least 1: -4 samples at scale 3
// turn 1/24 into 1/72. The last row needs the product formed in a type wider than int.
TEST(SettingsArithmeticTest, TimeStepDividesTheFrameWithoutOverflow) {
    const struct {
        double secondsPerFrame;
        int frameSamples;
        int timeScale;
        double step;
    } cases[] = {
        {1.0 / 24, 1, 1, 1.0 / 24},  {1.0 / 24, 2, 1, 1.0 / 48},
        {1.0 / 30, 4, 2, 1.0 / 240}, {1.0 / 24, 0, 0, 1.0 / 24},
        {1.0 / 24, -4, 3, 1.0 / 72}, {1.0, INT_MAX, INT_MAX, 1.0 / (double(INT_MAX) * double(INT_MAX))}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(timeStepSeconds(c.secondsPerFrame, c.frameSamples, c.timeScale), c.step)
            << c.frameSamples << " x " << c.timeScale;
    }
}

TEST(PlasticityFileTest, TakesOnlyARegularFileOfTheExactSize) {
    TempFolder folder;
    const std::vector<double> written{0.25, -1.5, 3.0};
    const std::string path = folder / "angles.hys";
    {
        std::ofstream out(path, std::ios::binary);
        // Three doubles of 8 bytes each, with no header before them.
        out.write(reinterpret_cast<const char*>(written.data()), 24);
    }
    // The old content must be replaced, not appended to.
    std::vector<double> angles{9.0};
    EXPECT_TRUE(readPlasticAngles(path, 3, angles));
    EXPECT_EQ(angles, written);
    const std::string notANumber = folder / "nan.hys";
    {
        const double values[] = {0.5, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()};
        std::ofstream out(notANumber, std::ios::binary);
        // Only 16 of the 24 bytes are written, so the file holds 0.5 and the NaN; its size fits a
        // count of 2 and the NaN alone causes the refusal.
        out.write(reinterpret_cast<const char*>(values), 16);
    }
    const std::string infinite = folder / "inf.hys";
    {
        const double values[] = {-std::numeric_limits<double>::infinity(), 1.0};
        std::ofstream out(infinite, std::ios::binary);
        out.write(reinterpret_cast<const char*>(values), 16);
    }
    // The first two files have the right size but a value that is not finite. The good file holds
    // 24 bytes, so counts of 2 and 4 miss it on either side, and the folder exists without being a
    // regular file.
    const std::pair<std::string, int> refused[] = {{notANumber, 2},
                                                   {infinite, 2},
                                                   {path, 2},
                                                   {path, 4},
                                                   {path, 0},
                                                   {path, -1},
                                                   {folder / "missing.hys", 3},
                                                   {folder.path().string(), 3}};
    for (const auto& [file, count] : refused) {
        // A refused read must leave the caller's vector as it was.
        std::vector<double> untouched{9.0};
        EXPECT_FALSE(readPlasticAngles(file, count, untouched)) << file << " " << count;
        EXPECT_EQ(untouched, std::vector<double>{9.0});
    }
}

} // namespace
