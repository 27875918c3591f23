/*
 * Checks the product of a symmetric matrix of 3 x 3 blocks with a vector when only the diagonal
 * and upper blocks are stored. Random blocks go through one routine that appends them to the
 * compressed rows and mirrors them into a dense copy, so both hold the same matrix. The product
 * receives the compressed rows as pointers, and its result is compared with a direct dense
 * multiplication over several shapes. Separate cases cover an empty matrix, varying thread counts,
 * and reassignment followed by release.
 */
#include "solver/SymmetricBlockProduct.h"

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/solver/NumericTestSupport.h"

namespace {

// A random symmetric block matrix in the upper-triangle compressed rows the product reads, with its dense
// copy as the reference.
struct RandomBlockMatrix {
    int rows = 0;
    // Holds rows + 1 offsets once filled: the blocks of row i are those from rowIndex[i] up to,
    // not including, rowIndex[i + 1].
    std::vector<int> rowIndex{0};
    std::vector<int> columns;
    std::vector<double> values;
    // 3 rows x 3 rows, row by row; left empty for matrices too large to hold densely.
    std::vector<double> dense;

    // Each row stores its diagonal block first, then its upper blocks by ascending column. The
    // fixed seed makes a failing case repeatable.
    RandomBlockMatrix(int rowCount, double density, unsigned seed) : rows(rowCount) {
        // Has to come before the first addBlock, which takes an empty dense as the sign to skip
        // the copy. At 3000 rows the copy would need 81 million doubles.
        if (rows <= kMaxDenseRows) {
            dense.assign(9 * static_cast<std::size_t>(rows) * rows, 0.0);
        }
        std::mt19937_64 generator(seed);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        std::bernoulli_distribution coupled(density);
        for (int i = 0; i < rows; ++i) {
            double diagonal[9];
            // A diagonal block is stored once and lies on its own mirror image, so it must itself
            // be symmetric: six values are drawn and three of them mirrored.
            for (int a = 0; a < 3; ++a) {
                for (int b = a; b < 3; ++b) {
                    diagonal[3 * a + b] = diagonal[3 * b + a] = value(generator);
                }
            }
            addBlock(i, i, diagonal);
            for (int j = i + 1; j < rows; ++j) {
                if (coupled(generator)) {
                    double block[9];
                    for (double& entry : block) {
                        entry = value(generator);
                    }
                    addBlock(i, j, block);
                }
            }
            rowIndex.push_back(static_cast<int>(columns.size()));
        }
    }

    static constexpr int kMaxDenseRows = 1000;

    // Blocks must arrive row by row, since rowIndex records only how many were stored so far.
    // Entry 5 of block (0, 2), with a = 1 and b = 2, lands at dense (1, 8) and again at (8, 1).
    void addBlock(int i, int j, const double* block) {
        columns.push_back(j);
        values.insert(values.end(), block, block + 9);
        if (dense.empty()) {
            return;
        }
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                denseAt(3 * i + a, 3 * j + b) = block[3 * a + b];
                denseAt(3 * j + b, 3 * i + a) = block[3 * a + b];
            }
        }
    }
    double& denseAt(int r, int c) { return dense[static_cast<std::size_t>(r) * 3 * rows + c]; }

    // Needs the dense copy, so it is only for matrices of at most kMaxDenseRows rows.
    std::vector<double> denseProduct(const std::vector<double>& x) {
        std::vector<double> y(x.size(), 0.0);
        for (int r = 0; r < 3 * rows; ++r) {
            for (int c = 0; c < 3 * rows; ++c) {
                y[static_cast<std::size_t>(r)] += denseAt(r, c) * x[static_cast<std::size_t>(c)];
            }
        }
        return y;
    }

    // Passes pointers into this matrix's vectors, so callers keep the matrix alive and unchanged
    // while they use the product.
    SymmetricBlockProduct view() const {
        SymmetricBlockProduct product;
        product.assign(rows, rowIndex.data(), columns.data(), values.data());
        return product;
    }
};

std::vector<double> multiply(const SymmetricBlockProduct& product, const std::vector<double>& x) {
    // Starting from -1 instead of 0 exposes a product that adds to its output or skips an entry.
    std::vector<double> y(x.size(), -1.0);
    product.multiply(x.data(), y.data());
    return y;
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

struct Shape {
    int rows;
    // Chance that a block above the diagonal is present: 0 leaves the diagonal alone, 1 fills the
    // upper triangle.
    double density;
};

class SymmetricBlockProductTest : public ::testing::TestWithParam<Shape> {};

} // namespace

// A lone row, rows with the diagonal block only, a full upper triangle, sparse rows, and a matrix large
// enough for the product to run in parallel.
INSTANTIATE_TEST_SUITE_P(Shapes, SymmetricBlockProductTest,
                         ::testing::Values(Shape{1, 0.0}, Shape{7, 0.0}, Shape{9, 1.0}, Shape{40, 0.15},
                                           Shape{700, 0.01}),
                         [](const auto& info) {
                             // Test names cannot contain a decimal point, so the density appears
                             // in percent: 40 rows at 0.15 give Rows40Density15.
                             return "Rows" + std::to_string(info.param.rows) + "Density" +
                                    std::to_string(static_cast<int>(100 * info.param.density));
                         });

TEST_P(SymmetricBlockProductTest, EqualsTheDenseProductAndIsSymmetric) {
    RandomBlockMatrix matrix(GetParam().rows, GetParam().density, 11);
    const SymmetricBlockProduct product = matrix.view();
    EXPECT_EQ(product.rowCount(), matrix.rows);
    // Every row stores one diagonal block, so the rest are off-diagonal: 9 full rows hold 45
    // blocks, 36 of them off the diagonal.
    EXPECT_EQ(product.offDiagonalCount(), static_cast<int>(matrix.columns.size()) - matrix.rows);

    const auto size = 3 * static_cast<std::size_t>(matrix.rows);
    const std::vector<double> u = randomVector(size, 5), w = randomVector(size, 6);
    const std::vector<double> au = multiply(product, u), aw = multiply(product, w);
    const std::vector<double> expected = matrix.denseProduct(u);
    for (std::size_t i = 0; i < size; ++i) {
        // The tolerance grows with the row count because each entry sums up to 3 * rows rounded
        // terms.
        EXPECT_NEAR(au[i], expected[i], 1e-13 * matrix.rows) << "at " << i;
    }
    // For a symmetric A, u . Aw equals w . Au; this holds without reference to the dense copy.
    EXPECT_NEAR(dot(u, aw), dot(w, au), 1e-12 * matrix.rows);
}

TEST(SymmetricBlockProductEdgeTest, EmptyMatrixWritesNothing) {
    const int rowIndex[] = {0};
    SymmetricBlockProduct product;
    product.assign(0, rowIndex, nullptr, nullptr);
    EXPECT_EQ(product.rowCount(), 0);
    EXPECT_EQ(product.offDiagonalCount(), 0);
    double untouched = 3.0;
    product.multiply(nullptr, &untouched);
    EXPECT_EQ(untouched, 3.0);
}

// The transpose index is made and the product run at each thread count.
TEST(SymmetricBlockProductEdgeTest, SameBitsAtEveryThreadCount) {
    RandomBlockMatrix matrix(3000, 0.004, 21);
    const std::vector<double> x = randomVector(3 * 3000, 8);
    const auto results = atEachThreadCount([&] { return multiply(matrix.view(), x); });
    // Too large for a dense copy, so the runs are compared with each other. Bits must match
    // exactly: a summation order that varied with the thread count could change the last digits.
    for (const auto& y : results) {
        EXPECT_TRUE(sameBits(y, results[0]));
    }
}

TEST(SymmetricBlockProductEdgeTest, ReassignedViewFollowsTheNewMatrix) {
    // Going from 30 rows to 12 would expose sizes or indices left over from the larger matrix.
    RandomBlockMatrix larger(30, 0.3, 31), smaller(12, 0.5, 32);
    SymmetricBlockProduct product = larger.view();
    product.assign(smaller.rows, smaller.rowIndex.data(), smaller.columns.data(), smaller.values.data());
    const std::vector<double> x = randomVector(3 * 12, 9);
    const std::vector<double> y = multiply(product, x), expected = smaller.denseProduct(x);
    for (std::size_t i = 0; i < y.size(); ++i) {
        EXPECT_NEAR(y[i], expected[i], 1e-12);
    }
    product.release();
    EXPECT_EQ(product.rowCount(), 0);
}
