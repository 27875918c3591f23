/*
 * Three-by-three blocks go into the solver through addBlock and addBlockAt, BuildSystemMatrix
 * compresses them into rows, and the tests compare what arrives at each stage. A block on one
 * vertex lands in diagonalBlocks, and a block on two vertices lands in blockEntries. An entry
 * stores just the upper half of its pair, with row and col as scalar indices: three times the
 * smaller and the larger vertex. The build reads both stores together with inSystem and the vertex
 * numbering, so these must be set before it runs. The last test checks the compressed rows and
 * their product against a dense matrix.
 */
#include <cstdlib>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "app/SheetSystem.h"
#include "solver/ClothSolver.h"

namespace {

// Nine consecutive values make the block unsymmetric, so a missed or doubled transposition changes
// the result. From 1 the rows are 1 2 3, 4 5 6 and 7 8 9. Whole numbers this small add without
// rounding, which lets expectBlock compare exactly.
Matrix3 makeBlock(double first) {
    Matrix3 m;
    for (int e = 0; e < 9; ++e) {
        m.m[e] = first + e;
    }
    return m;
}

Matrix3 transposed(const Matrix3& m) {
    Matrix3 t;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            t(i, j) = m(j, i);
        }
    }
    return t;
}

Matrix3 sum(const Matrix3& a, const Matrix3& b) {
    Matrix3 s;
    for (int e = 0; e < 9; ++e) {
        s.m[e] = a.m[e] + b.m[e];
    }
    return s;
}

void expectBlock(const Matrix3& actual, const Matrix3& expected) {
    for (int e = 0; e < 9; ++e) {
        EXPECT_EQ(actual.m[e], expected.m[e]) << "element " << e;
    }
}

void expectBlockAt(const ClothSolver& solver, int position, const Matrix3& expected) {
    Matrix3 written;
    // The position counts blocks, not doubles: block 2 starts at value 18. The end is formed by
    // pointer arithmetic because indexing nine further would leave the array for the last block.
    std::copy(&solver.bsrValues[9 * static_cast<std::size_t>(position)],
              &solver.bsrValues[9 * static_cast<std::size_t>(position)] + 9, written.m);
    expectBlock(written, expected);
}

// Eight vertices, static pairs (0,1), (1,2), (0,3) as entries 0, 1, 2, every vertex in the system.
class BlockMatrixTest : public ::testing::Test {
protected:
    void SetUp() override {
        sizeSolver(solver, 8);
        addStaticPair(solver, 0, 1);
        addStaticPair(solver, 1, 2);
        addStaticPair(solver, 0, 3);
        numberAllVertices(solver);
    }

    // The positions of row i's blocks, checking the layout every row must have.
    std::vector<int> rowBlocks(int i) const {
        // Row i covers the half-open range from bsrRowIndex[i] to bsrRowIndex[i + 1]. The argument
        // is a number within the system, so callers that hold a vertex map it through vertexToFree
        // first.
        std::vector<int> positions;
        for (int k = solver.bsrRowIndex[static_cast<std::size_t>(i)];
             k < solver.bsrRowIndex[static_cast<std::size_t>(i) + 1]; ++k) {
            positions.push_back(k);
        }
        return positions;
    }

    ClothSolver solver;
};

} // namespace

TEST_F(BlockMatrixTest, SelfCouplingAddsBothSymmetricPartsToTheDiagonal) {
    const Matrix3 m = makeBlock(1.0);
    solver.addBlock(4, 4, m);
    // With values 1 to 9, element (0, 1) becomes 2 + 4 = 6 and element (0, 0) becomes 2. The entry
    // count stays at the three static pairs.
    expectBlock(solver.diagonalBlocks[4], sum(m, transposed(m)));
    EXPECT_EQ(solver.blockEntryCount, 3);
}

TEST_F(BlockMatrixTest, StaticPairTakesTheBlockTransposedFromBelowTheDiagonal) {
    const Matrix3 m = makeBlock(1.0), other = makeBlock(20.0);
    solver.addBlock(1, 0, m);
    solver.addBlock(0, 1, other);
    EXPECT_EQ(solver.blockEntryCount, 3);
    // Both calls reach entry 0, since (1, 0) and (0, 1) are one pair. Element (0, 1) is 4 from the
    // transposed block plus 21 from the other, 25 in all.
    expectBlock(solver.blockEntries[0].block, sum(transposed(m), other));
    EXPECT_EQ(solver.blockEntries[0].row, 0);
    EXPECT_EQ(solver.blockEntries[0].col, 3);
}

TEST_F(BlockMatrixTest, DynamicPairsAppendEntriesThatTheMatrixMerges) {
    const Matrix3 m = makeBlock(1.0), other = makeBlock(-5.0);
    // The pair (2, 5) is not static, so it gets a new entry, stored from the smaller vertex: row 3
    // * 2 = 6, column 3 * 5 = 15.
    solver.addBlock(5, 2, m);
    ASSERT_EQ(solver.blockEntryCount, 4);
    EXPECT_EQ(solver.blockEntries[3].row, 6);
    EXPECT_EQ(solver.blockEntries[3].col, 15);
    expectBlock(solver.blockEntries[3].block, transposed(m));
    // The same pair is appended again instead of being looked up among the dynamic entries. The
    // sum is left to BuildSystemMatrix.
    solver.addBlock(2, 5, other);
    ASSERT_EQ(solver.blockEntryCount, 5);
    expectBlock(solver.blockEntries[4].block, other);

    ASSERT_TRUE(solver.BuildSystemMatrix());
    // The static pair (1, 2) does not show up here: it is stored in the row of vertex 1, because
    // rows hold no blocks below the diagonal.
    const std::vector<int> row = rowBlocks(solver.vertexToFree[2]);
    ASSERT_EQ(row.size(), 2u) << "the diagonal and one merged block";
    EXPECT_EQ(solver.bsrColumns[static_cast<std::size_t>(row[1])], solver.vertexToFree[5]);
    expectBlockAt(solver, row[1], sum(transposed(m), other));
}

TEST_F(BlockMatrixTest, VerticesOutOfRangeAreIgnored) {
    const Matrix3 m = makeBlock(1.0);
    // Valid vertices are 0 to 7. The cases are a negative row, a column one past the end, and an
    // invalid vertex paired with itself, which would otherwise go to the diagonal.
    for (const auto& [row, col] : {std::pair{-1, 2}, std::pair{2, 8}, std::pair{8, 8}}) {
        solver.addBlock(row, col, m);
    }
    EXPECT_EQ(solver.blockEntryCount, 3);
}

TEST(BlockEntryGrowthTest, FullArrayGrowsByHalfAndMarksTheNewEntriesFree) {
    ClothSolver solver;
    sizeSolver(solver, 20);
    solver.blockEntries = static_cast<BlockEntry*>(std::calloc(12, sizeof(BlockEntry)));
    // Count equals capacity, so the next append has to grow the array, from 12 to 12 + 6 = 18.
    solver.blockEntryCount = solver.blockEntryCapacity = solver.staticBlockEntryCount = 12;
    for (int k = 0; k < 12; ++k) {
        solver.blockEntries[k].row = 3 * k;
        solver.blockEntries[k].col = 3 * (k + 1);
    }
    // The pairs above join neighbouring numbers, so (4, 19) matches none and is appended, with row
    // 12 and column 57.
    solver.addBlock(19, 4, makeBlock(1.0));
    EXPECT_EQ(solver.blockEntryCapacity, 18);
    EXPECT_EQ(solver.blockEntryCount, 13);
    EXPECT_EQ(solver.blockEntries[12].row, 12);
    EXPECT_EQ(solver.blockEntries[12].col, 57);
    // Spare entries carry -1 as row and column and a zero block, so a later append can add into
    // them without clearing first.
    for (int k = 13; k < 18; ++k) {
        EXPECT_EQ(solver.blockEntries[k].row, -1);
        EXPECT_EQ(solver.blockEntries[k].col, -1);
        expectBlock(solver.blockEntries[k].block, Matrix3{});
    }
}

TEST(BlockEntryGrowthTest, EmptyArrayGrowsOneAtATimeAtFirst) {
    ClothSolver solver;
    sizeSolver(solver, 3);
    // Half of a small capacity rounds down to nothing, so growth is at least one: 0, 1, 2, 3, 4,
    // then 4 + 2 = 6. There is no static entry for the pair, so each call appends.
    for (const int capacity : {1, 2, 3, 4, 6}) {
        solver.addBlock(0, 1, makeBlock(0.0));
        EXPECT_EQ(solver.blockEntryCapacity, capacity);
    }
    EXPECT_EQ(solver.blockEntryCount, 5);
}

struct AddBlockAtCase {
    const char* name;
    int row;
    int col;
    // True when row is the larger vertex, as the entry holds the block seen from the smaller one.
    bool transposedIntoEntry;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class AddBlockAtTest : public BlockMatrixTest, public ::testing::WithParamInterface<AddBlockAtCase> {};

TEST_P(AddBlockAtTest, AddsIntoTheUpperBlockOfTheGivenEntry) {
    const AddBlockAtCase& c = GetParam();
    // The new entry is in use but has no pair yet; the first addBlockAt on it fills in row and
    // column.
    const int reserved = solver.appendBlockEntry();
    const Matrix3 m = makeBlock(2.0);
    EXPECT_EQ(solver.addBlockAt(reserved, c.row, c.col, m), reserved);
    const BlockEntry& entry = solver.blockEntries[reserved];
    EXPECT_EQ(entry.row, 3 * std::min(c.row, c.col)) << "a reserved entry takes the pair";
    EXPECT_EQ(entry.col, 3 * std::max(c.row, c.col));
    expectBlock(entry.block, c.transposedIntoEntry ? transposed(m) : m);

    // An entry that has its pair keeps it.
    solver.addBlockAt(0, c.row, c.col, m);
    EXPECT_EQ(solver.blockEntries[0].row, 0);
    EXPECT_EQ(solver.blockEntries[0].col, 3);
}

INSTANTIATE_TEST_SUITE_P(Orders, AddBlockAtTest,
                         ::testing::Values(AddBlockAtCase{"RowBelowColumn", 2, 6, false},
                                           AddBlockAtCase{"RowAboveColumn", 6, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockMatrixTest, AddBlockAtOnOneVertexAddsToItsDiagonal) {
    const Matrix3 m = makeBlock(3.0);
    // Equal vertices send the block to the diagonal. The index is still returned, and the entry it
    // names stays untouched.
    EXPECT_EQ(solver.addBlockAt(1, 5, 5, m), 1);
    expectBlock(solver.diagonalBlocks[5], sum(m, transposed(m)));
    expectBlock(solver.blockEntries[1].block, Matrix3{});
}

TEST_F(BlockMatrixTest, AddBlockAtRefusesAnEntryNotInUse) {
    // This style runs the death test in a freshly started process, instead of relying on a bare
    // fork, which copies only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Matrix3 m = makeBlock(1.0);
    // Three entries are in use, so 3 is the first index past them.
    for (const int index : {-1, 3, 1000}) {
        EXPECT_DEBUG_DEATH(solver.addBlockAt(index, 0, 1, m), "addBlockAt");
    }
    EXPECT_DEBUG_DEATH(solver.addBlockAt(0, 0, 8, m), "addBlockAt");
#ifdef NDEBUG
    // Without assertions the statements above run in this process, so the blocks can show that the
    // refused calls wrote nothing. Otherwise they run in a child, and this solver never sees them.
    for (int k = 0; k < solver.blockEntryCount; ++k) {
        expectBlock(solver.blockEntries[k].block, Matrix3{});
    }
    expectBlock(solver.diagonalBlocks[0], Matrix3{});
#endif
}

TEST_F(BlockMatrixTest, RowsKeepOnlyPairsInsideTheSystem) {
    // Vertex 1 leaves the system: vertex 2 keeps only its diagonal, vertex 0 keeps its pair with 3.
    solver.inSystem[1] = 0;
    // The count and both maps must agree with inSystem. Vertices 0 and 2 to 7 become rows 0 to 6,
    // while vertexToFree[1] keeps its old number, so it alone cannot tell that vertex 1 is out.
    solver.freeVertexCount = 7;
    for (int v = 0, i = 0; v < 8; ++v) {
        if (solver.inSystem[static_cast<std::size_t>(v)]) {
            solver.vertexToFree[static_cast<std::size_t>(v)] = i;
            solver.freeToVertex[static_cast<std::size_t>(i++)] = v;
        }
    }
    solver.diagonalBlocks[2] = makeBlock(7.0);
    // A dynamic pair with the vertex outside must be dropped like the static pairs (0, 1) and (1,
    // 2).
    solver.addBlock(6, 1, makeBlock(1.0));
    ASSERT_TRUE(solver.BuildSystemMatrix());
    EXPECT_EQ(solver.bsrRowIndex[7], 8) << "seven diagonal blocks and the pair (0, 3)";
    const std::vector<int> row0 = rowBlocks(0);
    ASSERT_EQ(row0.size(), 2u);
    EXPECT_EQ(solver.bsrColumns[static_cast<std::size_t>(row0[1])], solver.vertexToFree[3]);
    const std::vector<int> row2 = rowBlocks(solver.vertexToFree[2]);
    ASSERT_EQ(row2.size(), 1u);
    EXPECT_EQ(solver.bsrColumns[static_cast<std::size_t>(row2[0])], solver.vertexToFree[2]);
    expectBlockAt(solver, row2[0], makeBlock(7.0));
}

TEST_F(BlockMatrixTest, EmptySystemHasOnlyTheLeadingRowIndex) {
    solver.freeVertexCount = 0;
    std::fill(solver.inSystem.begin(), solver.inSystem.end(), std::uint8_t{0});
    ASSERT_TRUE(solver.BuildSystemMatrix());
    // The row index has one element more than there are rows, so zero rows still leave one.
    ASSERT_EQ(solver.bsrRowIndex.size(), 1u);
    EXPECT_EQ(solver.bsrRowIndex[0], 0);
    EXPECT_TRUE(solver.bsrColumns.empty());
    EXPECT_EQ(solver.systemProduct.rowCount(), 0);
}

TEST_F(BlockMatrixTest, EntryCouplingAVertexWithItselfIsFoldedIntoTheDiagonalOnce) {
    const int degenerate = addStaticPair(solver, 4, 5);
    solver.blockEntries[degenerate].col = 12; // a bend element whose opposite vertices coincide
    const Matrix3 m = makeBlock(1.0), diagonal = makeBlock(10.0);
    solver.blockEntries[degenerate].block = m;
    solver.diagonalBlocks[4] = diagonal;
    // The second build shows that folding leaves diagonalBlocks alone. Element 0 is 10 + 1 + 1 =
    // 12 both times; folding into the source would give 14.
    for (int build = 0; build < 2; ++build) {
        ASSERT_TRUE(solver.BuildSystemMatrix());
        const std::vector<int> row = rowBlocks(4);
        ASSERT_EQ(row.size(), 1u);
        expectBlockAt(solver, row[0], sum(diagonal, sum(m, transposed(m))));
    }
}

// The whole path on a sheet with dynamic pairs on top of the static ones (repeated, reversed, and pairs
// that are also static): the compressed rows have the layout the product needs, and the product equals
// the dense matrix that the diagonal blocks and the entries describe.
TEST(SystemMatrixTest, SheetWithDynamicPairsGivesSortedRowsAndTheDenseProduct) {
    ClothSolver solver;
    SheetSpec spec;
    spec.columns = 7;
    spec.rows = 5;
    ASSERT_TRUE(makeSheetSystem(solver, spec, 10.0));
    const int n = solver.vertexCount;
    std::mt19937 generator(3);
    std::uniform_int_distribution<int> vertex(0, n - 1);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int k = 0; k < 60; ++k) {
        Matrix3 m;
        for (double& e : m.m) {
            e = value(generator);
        }
        // Every fourth block uses vertex 3 as its column, which makes repeated pairs likely. The
        // expected matrix is read back from the solver's stores, so it does not depend on which
        // pairs are drawn.
        solver.addBlock(vertex(generator), k % 4 == 0 ? 3 : vertex(generator), m);
    }

    std::vector<double> dense(9 * static_cast<std::size_t>(n) * n, 0.0);
    const auto at = [&](int r, int c) -> double& { return dense[static_cast<std::size_t>(r) * 3 * n + c]; };
    std::set<std::pair<int, int>> pairs;
    for (int v = 0; v < n; ++v) {
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                at(3 * v + a, 3 * v + b) += solver.diagonalBlocks[static_cast<std::size_t>(v)](a, b);
            }
        }
    }
    for (int k = 0; k < solver.blockEntryCount; ++k) {
        const BlockEntry& entry = solver.blockEntries[k];
        // The set counts a repeated pair once, as the merged rows do.
        pairs.insert({entry.row / 3, entry.col / 3});
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                // An entry stands for two blocks, itself and its transpose across the diagonal.
                // Adding, not assigning, sums repeated pairs.
                at(entry.row + a, entry.col + b) += entry.block(a, b);
                at(entry.col + b, entry.row + a) += entry.block(a, b);
            }
        }
    }

    ASSERT_TRUE(solver.BuildSystemMatrix());
    EXPECT_EQ(solver.bsrRowIndex[static_cast<std::size_t>(n)], n + static_cast<int>(pairs.size()));
    for (int i = 0; i < n; ++i) {
        const int first = solver.bsrRowIndex[static_cast<std::size_t>(i)];
        const int end = solver.bsrRowIndex[static_cast<std::size_t>(i) + 1];
        ASSERT_LT(first, end);
        EXPECT_EQ(solver.bsrColumns[static_cast<std::size_t>(first)], i) << "diagonal first";
        // Strictly rising columns after the diagonal rule out duplicates and blocks below the
        // diagonal at once.
        for (int k = first + 1; k < end; ++k) {
            EXPECT_GT(solver.bsrColumns[static_cast<std::size_t>(k)],
                      solver.bsrColumns[static_cast<std::size_t>(k) - 1]);
        }
    }

    std::vector<double> x(3 * static_cast<std::size_t>(n)), y(x.size());
    for (double& e : x) {
        e = value(generator);
    }
    solver.systemProduct.multiply(x.data(), y.data());
    for (int r = 0; r < 3 * n; ++r) {
        double expected = 0.0;
        for (int c = 0; c < 3 * n; ++c) {
            expected += at(r, c) * x[static_cast<std::size_t>(c)];
        }
        // The two products add their terms in different orders, so they agree only up to rounding.
        EXPECT_NEAR(y[static_cast<std::size_t>(r)], expected, 1e-11) << "row " << r;
    }
}
