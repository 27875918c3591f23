/*
 * Checks a bit matrix addressed by row and column: its storage size, clearing on resize, and
 * tolerance of bad indices and dimensions.
 */
#include "solver/collision/BitMatrix.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

TEST(BitMatrix, SetsAndTestsBitsByRowAndColumn) {
    BitMatrix matrix;
    matrix.resize(3, 3);
    EXPECT_EQ(matrix.byteCount(), 3u) << "9 / 8 + 2 bytes";
    matrix.set(1, 2);
    matrix.set(2, 0);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(matrix.test(r, c), (r == 1 && c == 2) || (r == 2 && c == 0)) << r << ", " << c;
        }
    }
    // The size is unchanged, so this catches a resize that keeps the old bits when no new storage
    // is needed.
    matrix.resize(3, 3);
    EXPECT_FALSE(matrix.test(1, 2)) << "a resize starts from zero";
}

TEST(BitMatrix, IndicesOutsideTheMatrixReadFalseAndWriteNothing) {
    BitMatrix matrix;
    matrix.resize(4, 5);
    const int cases[][2] = {{-1, 0}, {4, 0}, {0, -1}, {0, 5}, {INT_MIN, INT_MAX}, {INT_MAX, 0}};
    for (const auto& c : cases) {
        matrix.set(c[0], c[1]);
        EXPECT_FALSE(matrix.test(c[0], c[1])) << c[0] << ", " << c[1];
    }
    // Sweeps every valid cell, since a stray write such as (0, 5) could land on another row's bit
    // and escape the check above.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_FALSE(matrix.test(r, c));
        }
    }
}

TEST(BitMatrix, NegativeDimensionsMakeAnEmptyMatrix) {
    BitMatrix matrix;
    EXPECT_FALSE(matrix.test(0, 0)) << "no storage before the first resize";
    // A negative row count is stored as 0, so even (0, 0) lies outside.
    matrix.resize(-3, 4);
    EXPECT_EQ(matrix.rows(), 0);
    matrix.set(0, 0);
    EXPECT_FALSE(matrix.test(0, 0));
}

} // namespace
