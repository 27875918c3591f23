#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "app/SheetSystem.h"
#include "solver/ClothSolver.h"
#include "tests/solver/NumericTestSupport.h"

namespace {

// The three compressed arrays of the last build.
struct CompressedRows {
    std::vector<int> rowIndex;
    std::vector<int> columns;
    std::vector<double> values;

    bool operator==(const CompressedRows& other) const {
        return rowIndex == other.rowIndex && columns == other.columns && sameBits(values, other.values);
    }
};

CompressedRows compressedRows(const ClothSolver& solver) {
    return {{solver.bsrRowIndex.data(), solver.bsrRowIndex.data() + solver.bsrRowIndex.size()},
            {solver.bsrColumns.data(), solver.bsrColumns.data() + solver.bsrColumns.size()},
            {solver.bsrValues.data(), solver.bsrValues.data() + solver.bsrValues.size()}};
}

// Numbers the vertices whose inSystem is set, in vertex order, as the step's reduction does.
void numberInSystem(ClothSolver& solver) {
    int n = 0;
    for (int v = 0; v < solver.vertexCount; ++v) {
        if (solver.inSystem[static_cast<std::size_t>(v)]) {
            solver.vertexToFree[static_cast<std::size_t>(v)] = n;
            solver.freeToVertex[static_cast<std::size_t>(n++)] = v;
        }
    }
    solver.freeVertexCount = n;
    solver.freeDofCount = 3 * n;
}

Matrix3 randomBlock(std::mt19937& generator) {
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Matrix3 m;
    for (double& e : m.m) {
        e = value(generator);
    }
    return m;
}

// A 9 x 7 sheet system, every vertex in it.
class StaticPatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        SheetSpec spec;
        spec.columns = 9;
        spec.rows = 7;
        ASSERT_TRUE(makeSheetSystem(solver, spec, 10.0));
    }

    // A step's new values: every static block and diagonal block changes, the layout does not.
    void refillValues(unsigned seed) {
        std::mt19937 generator(seed);
        for (int k = 0; k < solver.blockEntryCount; ++k) {
            solver.blockEntries[k].block = randomBlock(generator);
        }
        for (Matrix3& diagonal : solver.diagonalBlocks) {
            diagonal = randomBlock(generator);
        }
    }

    // Dynamic pairs as contact and spring terms add them: repeated, reversed, on static pairs and not.
    void addDynamicPairs(unsigned seed, int count) {
        std::mt19937 generator(seed);
        std::uniform_int_distribution<int> vertex(0, solver.vertexCount - 1);
        for (int k = 0; k < count; ++k) {
            const int a = vertex(generator);
            solver.addBlock(a, k % 3 == 0 ? (a + 1) % solver.vertexCount : vertex(generator),
                            randomBlock(generator));
        }
    }

    // The build of the same inputs from nothing: no pattern kept, no layout kept.
    CompressedRows buildFromScratch() {
        solver.staticPattern.forget();
        solver.compressedLayoutIsStatic = false;
        EXPECT_TRUE(solver.BuildSystemMatrix());
        return compressedRows(solver);
    }

    ClothSolver solver;
};

} // namespace

TEST_F(StaticPatternTest, MadeAgainExactlyWhenTheInSystemSetOrTheStaticEntriesChange) {
    struct Change {
        const char* what;
        std::function<void(ClothSolver&)> apply;
        bool rebuilds;
    };
    const std::vector<Change> changes = {
        {"nothing", [](ClothSolver&) {}, false},
        {"new values", [](ClothSolver& s) { s.diagonalBlocks[3](0, 0) += 1.0; }, false},
        {"a dynamic pair", [](ClothSolver& s) { s.addBlock(0, 40, Matrix3{}); }, false},
        {"the dynamic pairs freed", [](ClothSolver& s) { s.resetDynamicBlockEntries(); }, false},
        {"a vertex leaves the system", [](ClothSolver& s) { s.inSystem[10] = 0; }, true},
        {"the same set again", [](ClothSolver&) {}, false},
        {"another vertex leaves instead", [](ClothSolver& s) { s.inSystem[10] = 1, s.inSystem[11] = 0; },
         true},
        {"a new static pair", [](ClothSolver& s) { addStaticPair(s, 2, 50); }, true},
        {"a static entry takes its pair", [](ClothSolver& s) { ++s.staticEntryGeneration; }, true},
    };
    ASSERT_TRUE(solver.BuildSystemMatrix());
    long builds = solver.staticPattern.buildCount();
    for (const Change& change : changes) {
        change.apply(solver);
        numberInSystem(solver);
        ASSERT_TRUE(solver.BuildSystemMatrix()) << change.what;
        const long now = solver.staticPattern.buildCount();
        EXPECT_EQ(now - builds, change.rebuilds ? 1 : 0) << change.what;
        builds = now;
    }
}

TEST_F(StaticPatternTest, RefilledMatrixEqualsABuildFromScratch) {
    struct Step {
        const char* what;
        int dynamicPairs;
        bool vertexLeaves;
    };
    const Step steps[] = {{"static only", 0, false},        {"dynamic pairs", 40, false},
                          {"static only again", 0, false},  {"dynamic pairs, vertex out", 25, true},
                          {"fewer dynamic pairs", 3, true}, {"static only, vertex out", 0, true}};
    unsigned seed = 1;
    for (const Step& step : steps) {
        solver.resetDynamicBlockEntries();
        refillValues(seed++);
        addDynamicPairs(seed++, step.dynamicPairs);
        std::fill(solver.inSystem.begin(), solver.inSystem.end(), std::uint8_t{1});
        if (step.vertexLeaves) {
            solver.inSystem[20] = 0;
        }
        numberInSystem(solver);
        // Building moves self-couplings into the diagonal; both builds must start from the same blocks.
        const std::vector<Matrix3> diagonals = solver.diagonalBlocks;
        ASSERT_TRUE(solver.BuildSystemMatrix()) << step.what;
        const CompressedRows refilled = compressedRows(solver);
        solver.diagonalBlocks = diagonals;
        EXPECT_TRUE(refilled == buildFromScratch()) << step.what;
        // The product follows the layout of the build it was given.
        EXPECT_EQ(solver.systemProduct.rowCount(), solver.freeVertexCount);
        EXPECT_EQ(solver.systemProduct.offDiagonalCount(),
                  solver.bsrRowIndex[static_cast<std::size_t>(solver.freeVertexCount)] -
                      solver.freeVertexCount);
    }
}

// Blocks of one pair are summed static entries first, then the dynamic ones in the order they were added:
// with 1 + 1e16 - 1e16 only that order gives 0.
TEST_F(StaticPatternTest, EntriesOfOnePairAreSummedInTheOrderTheyWereMade) {
    const int a = solver.edges[0], b = solver.edges[1];
    for (int k = 0; k < solver.blockEntryCount; ++k) {
        solver.blockEntries[k].block = Matrix3{};
    }
    Matrix3 one, large, minusLarge;
    one(0, 0) = 1.0;
    large(0, 0) = 1e16;
    minusLarge(0, 0) = -1e16;
    solver.addBlock(a, b, one);
    solver.addBlock(59, 61, large); // a dynamic pair of its own in between
    for (const Matrix3& block : {large, minusLarge}) {
        solver.addBlock(a, 60, one);
        solver.addBlock(b, a, block); // an edge's static entry: added into it at once
    }
    solver.addBlock(60, a, large);
    solver.addBlock(a, 60, minusLarge);
    ASSERT_TRUE(solver.BuildSystemMatrix());
    const auto valueAt = [&](int row, int column) {
        for (int k = solver.bsrRowIndex[static_cast<std::size_t>(row)];
             k < solver.bsrRowIndex[static_cast<std::size_t>(row) + 1]; ++k) {
            if (solver.bsrColumns[static_cast<std::size_t>(k)] == column) {
                return solver.bsrValues[9 * static_cast<std::size_t>(k)];
            }
        }
        return -1.0;
    };
    EXPECT_EQ(valueAt(std::min(a, b), std::max(a, b)), 0.0) << "((1 + 1e16) - 1e16) in the static entry";
    // Dynamic (a, 60): 1, 1, 1e16, -1e16 in entry order gives ((2 + 1e16) - 1e16) = 2.
    EXPECT_EQ(valueAt(a, 60), 2.0);
}

TEST_F(StaticPatternTest, SameBitsAtEveryThreadCount) {
    refillValues(5);
    addDynamicPairs(6, 30);
    const std::vector<Matrix3> diagonals = solver.diagonalBlocks;
    const auto builds = atEachThreadCount([&] {
        solver.diagonalBlocks = diagonals;
        return buildFromScratch();
    });
    for (const CompressedRows& build : builds) {
        EXPECT_TRUE(build == builds[0]);
    }
}
