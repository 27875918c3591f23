/*
 * Checks dot, axpy and copy against plain serial loops over seeded random vectors. Each
 * parameterised test runs a kernel through atEachThreadCount and compares the results bit by bit,
 * so a split of the work that changes the rounding fails.
 */
#include "solver/VectorKernels.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "tests/solver/NumericTestSupport.h"

namespace {

// Lengths around the chunk bounds, a length below the four-way unrolling, and one long enough that the
// chunks grow beyond their minimum size.
class VectorKernelsTest : public ::testing::TestWithParam<std::size_t> {};

} // namespace

TEST_P(VectorKernelsTest, DotMatchesAnExactSumAndIsTheSameAtAnyThreadCount) {
    const std::size_t n = GetParam();
    const std::vector<double> x = randomVector(n, 1), y = randomVector(n, 2);
    long double exact = 0.0L, magnitude = 0.0L;
    for (std::size_t i = 0; i < n; ++i) {
        exact += static_cast<long double>(x[i]) * y[i];
        magnitude += std::fabs(static_cast<long double>(x[i]) * y[i]);
    }
    const auto dots = atEachThreadCount([&] { return vectorKernels::dot(n, x.data(), y.data()); });
    // The tolerance scales with the sum of absolute products, because terms that cancel can leave
    // a tiny result with a much larger rounding error. The 1e-300 keeps it above zero for empty
    // vectors.
    EXPECT_NEAR(dots[0], static_cast<double>(exact), 1e-15 * static_cast<double>(magnitude) + 1e-300);
    for (const double dot : dots) {
        // Only the first run is measured against the reference; the others must repeat its bits.
        EXPECT_TRUE(sameBits(dot, dots[0])) << dot << " against " << dots[0];
    }
}

TEST_P(VectorKernelsTest, AxpyAndCopyMatchTheElementwiseDefinition) {
    const std::size_t n = GetParam();
    const std::vector<double> x = randomVector(n, 3), y = randomVector(n, 4);
    const double alpha = -0.37;
    std::vector<double> expected(y);
    for (std::size_t i = 0; i < n; ++i) {
        expected[i] += alpha * x[i];
    }
    const auto results = atEachThreadCount([&] {
        // axpy updates in place, so each run starts from a fresh y. The 7.0 filling exposes an
        // element that copy skips.
        std::vector<double> updated(y), copied(n, 7.0);
        vectorKernels::axpy(n, alpha, x.data(), updated.data());
        vectorKernels::copy(n, x.data(), copied.data());
        EXPECT_TRUE(sameBits(copied, x));
        return updated;
    });
    for (const auto& updated : results) {
        EXPECT_TRUE(sameBits(updated, expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, VectorKernelsTest,
                         ::testing::Values(0, 1, 3, 4095, 4096, 4097, 3 * 4096 + 5, 1'500'001));

// With length zero the pointers may be null, so a kernel must not read or write even one element
// before checking the length.
TEST(VectorKernelsEdgeTest, EmptyVectorsTouchNothing) {
    EXPECT_EQ(vectorKernels::dot(0, nullptr, nullptr), 0.0);
    vectorKernels::axpy(0, 2.0, nullptr, nullptr);
    vectorKernels::copy(0, nullptr, nullptr);
}
