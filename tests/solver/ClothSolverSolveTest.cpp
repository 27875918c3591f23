#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "app/SheetSystem.h"
#include "solver/ClothSolver.h"
#include "tests/solver/ForkCounter.h"
#include "tests/solver/NumericTestSupport.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Matrix3 diagonal(double a, double b, double c) {
    return Matrix3{{a, 0.0, 0.0, 0.0, b, 0.0, 0.0, 0.0, c}};
}

// Holds vertex v with the filter of its constraint and the prescribed change `change`, which the
// constraint terms express as the next position.
void hold(ClothSolver& solver, int v, std::int8_t flag, const Matrix3& filter, const double (&change)[3]) {
    const auto vertex = static_cast<std::size_t>(v);
    solver.constraintFlag[vertex] = flag;
    solver.filterMatrices[vertex] = filter;
    for (std::size_t k = 0; k < 3; ++k) {
        solver.positionBuffers[solver.nextBuffer][3 * vertex + k] =
            solver.positionBuffers[solver.currentBuffer][3 * vertex + k] + change[k];
    }
}

// next - current of vertex v: the change the constraint terms prescribe, to the last bit.
std::vector<double> prescribedChange(const ClothSolver& solver, int v) {
    const double* next = solver.positionBuffers[solver.nextBuffer].data() + 3 * v;
    const double* current = solver.positionBuffers[solver.currentBuffer].data() + 3 * v;
    return {next[0] - current[0], next[1] - current[1], next[2] - current[2]};
}

std::vector<double> segment(const double* vector, int row) {
    return {vector[3 * row], vector[3 * row + 1], vector[3 * row + 2]};
}

struct FilterCase {
    const char* name;
    std::int8_t flag;
    Matrix3 filter;
    double mass;
    bool hasTriangle;
    std::vector<double> expected; // of the segment (1, 2, 3)
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

} // namespace

// The plane's filter keeps no component along its normal y; the line's keeps only its direction x.
INSTANTIATE_TEST_SUITE_P(Vertices, FilterTest,
                         ::testing::Values(FilterCase{"Free", 0, {}, 1.0, true, {1, 2, 3}},
                                           FilterCase{"Soft", -1, {}, 1.0, true, {1, 2, 3}},
                                           FilterCase{"Point", 1, diagonal(1, 1, 1), 1.0, true, {0, 0, 0}},
                                           FilterCase{"Line", 2, diagonal(1, 0, 0), 1.0, true, {1, 0, 0}},
                                           FilterCase{"Plane", 3, diagonal(1, 0, 1), 1.0, true, {1, 0, 3}},
                                           FilterCase{
                                               "HeldWithoutMass", 3, diagonal(1, 0, 1), 0.0, true, {1, 0, 3}},
                                           FilterCase{"Massless", 0, {}, 0.0, true, {0, 0, 0}},
                                           FilterCase{"WithoutTriangle", 0, {}, 1.0, false, {0, 0, 0}},
                                           FilterCase{"MassNotANumber", 0, {}, kNaN, true, {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FilterTest, FullAndReducedFiltersProjectTheSegment) {
    const FilterCase& c = GetParam();
    ClothSolver solver;
    sizeSolver(solver, 3);
    for (auto& triangles : solver.vertexTriangles) {
        triangles = {0};
    }
    solver.constraintFlag[2] = c.flag;
    solver.filterMatrices[2] = c.filter;
    solver.materials.mass[2] = c.mass;
    if (!c.hasTriangle) {
        solver.vertexTriangles[2].clear();
    }
    double full[9] = {1, 2, 3, 1, 2, 3, 1, 2, 3};
    solver.FILTER(full);
    EXPECT_EQ(segment(full, 2), c.expected);
    EXPECT_EQ(segment(full, 0), (std::vector<double>{1, 2, 3}));

    // Reduced row 0 is vertex 2.
    solver.freeVertexCount = 2;
    solver.freeToVertex[0] = 2;
    solver.freeToVertex[1] = 0;
    double reduced[6] = {1, 2, 3, 1, 2, 3};
    solver.REDUCED_FILTER(reduced);
    EXPECT_EQ(segment(reduced, 0), c.expected);
    EXPECT_EQ(segment(reduced, 1), (std::vector<double>{1, 2, 3}));
}

TEST(PreconditionerTest, BlockInvertsWhatTheFilterLetsMove) {
    ClothSolver solver;
    sizeSolver(solver, 6);
    const Matrix3 stiff{{4.0, 1.0, 0.0, 1.0, 3.0, 1.0, 0.0, 1.0, 2.0}};
    for (auto& block : solver.diagonalBlocks) {
        block = stiff;
    }
    solver.constraintFlag[1] = -1;
    solver.constraintFlag[2] = 1;
    solver.diagonalBlocks[2] = diagonal(kInfinity, 1, 1);
    solver.constraintFlag[3] = 3;
    solver.filterMatrices[3] = diagonal(1, 0, 1);
    solver.materials.mass[4] = 0.0;
    solver.diagonalBlocks[5] = Matrix3{{1, 2, 3, 2, 4, 6, 0, 1, 1}}; // singular
    solver.SetUpPreconditioner();

    // Free and soft vertices: the inverse of the diagonal block.
    for (const std::size_t v : {0u, 1u}) {
        const Matrix3& p = solver.preconditionerBlocks[v];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double product = p(i, 0) * stiff(0, j) + p(i, 1) * stiff(1, j) + p(i, 2) * stiff(2, j);
                EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-15);
            }
        }
    }
    const auto expectBlock = [&](std::size_t v, const Matrix3& expected) {
        for (int e = 0; e < 9; ++e) {
            EXPECT_DOUBLE_EQ(solver.preconditionerBlocks[v].m[e], expected.m[e])
                << "vertex " << v << " at " << e;
        }
    };
    expectBlock(2, diagonal(1, 1, 1));
    // Plane with normal y: S D + I - S keeps D's x and z rows and the identity's y row.
    const Matrix3 held{{4.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 2.0}};
    const Matrix3& p = solver.preconditionerBlocks[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double product = p(i, 0) * held(0, j) + p(i, 1) * held(1, j) + p(i, 2) * held(2, j);
            EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-15);
        }
    }
    expectBlock(4, Matrix3{});
    expectBlock(5, Matrix3{});
}

namespace {

// A sheet whose matrix is compressed and preconditioned, with a right-hand side b = A x* for a known
// solution x*.
class SheetSolveTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(makeSheetSystem(solver, sheet(), 200.0)); }

    virtual SheetSpec sheet() const {
        SheetSpec spec;
        spec.columns = 12;
        spec.rows = 10;
        return spec;
    }

    void build() {
        ASSERT_TRUE(solver.BuildSystemMatrix());
        solver.SetUpPreconditioner();
        size = 3 * static_cast<std::size_t>(solver.freeVertexCount);
        std::mt19937 generator(17);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        exact.resize(size);
        for (double& e : exact) {
            e = value(generator);
        }
        rhs.resize(size);
        solver.systemProduct.multiply(exact.data(), rhs.data());
    }

    int solve(int maxIterations, double tolerance) {
        std::copy(rhs.begin(), rhs.end(), solver.reducedRhs.data());
        return solver.ConjugateGradient(maxIterations, tolerance);
    }

    std::vector<double> solution() const {
        return {solver.reducedSolution.data(), solver.reducedSolution.data() + size};
    }

    // b - A x of the solution, filtered: zero where the solve met its equations.
    std::vector<double> filteredResidual() const {
        std::vector<double> residual(size);
        solver.systemProduct.multiply(solver.reducedSolution.data(), residual.data());
        for (std::size_t k = 0; k < size; ++k) {
            residual[k] = rhs[k] - residual[k];
        }
        solver.REDUCED_FILTER(residual.data());
        return residual;
    }

    ClothSolver solver;
    std::size_t size = 0;
    std::vector<double> exact;
    std::vector<double> rhs;
};

} // namespace

TEST_F(SheetSolveTest, ReachesItsToleranceWithTheExactSolution) {
    build();
    const int iterations = solve(1000, 1e-20);
    EXPECT_GT(iterations, 0);
    EXPECT_LT(iterations, 1000);
    for (std::size_t k = 0; k < size; ++k) {
        EXPECT_NEAR(solver.reducedSolution[k], exact[k], 1e-8) << "at " << k;
    }
    // The residual the loop carries is the true one, within round-off.
    std::vector<double> product(size);
    solver.systemProduct.multiply(solver.reducedSolution.data(), product.data());
    for (std::size_t k = 0; k < size; ++k) {
        EXPECT_NEAR(solver.reducedResidual[k], rhs[k] - product[k], 1e-10);
    }
}

TEST_F(SheetSolveTest, HeldDirectionsKeepTheirPrescribedChange) {
    hold(solver, 0, 1, Matrix3{}, {0.1, 0.2, 0.3});
    hold(solver, 30, 3, diagonal(1, 0, 1), {0.0, 0.05, 0.0});
    hold(solver, 50, 2, diagonal(1, 0, 0), {0.0, -0.1, 0.2});
    solver.fullSolution[3 * 30] = 0.7; // a stale free component survives the filter as a warm start
    build();
    solve(1000, 1e-20);
    const double* x = solver.reducedSolution.data();
    EXPECT_EQ(segment(x, 0), prescribedChange(solver, 0));
    EXPECT_EQ(x[3 * 30 + 1], prescribedChange(solver, 30)[1]);
    EXPECT_EQ(x[3 * 50 + 1], prescribedChange(solver, 50)[1]);
    EXPECT_EQ(x[3 * 50 + 2], prescribedChange(solver, 50)[2]);
    // In the directions they may move, held vertices satisfy their equations like the free ones.
    const double scale = *std::max_element(rhs.begin(), rhs.end());
    for (const double value : filteredResidual()) {
        EXPECT_NEAR(value, 0.0, 1e-9 * scale);
    }
}

// Each solve filters by the constraints as they stand when it starts: a vertex let go after one solve
// moves in the next, and one held since keeps its prescribed change.
TEST_F(SheetSolveTest, EachSolveFiltersByTheConstraintsItStartsWith) {
    hold(solver, 0, 1, Matrix3{}, {0.1, 0.2, 0.3});
    build();
    solve(1000, 1e-20);
    ASSERT_EQ(segment(solver.reducedSolution.data(), 0), prescribedChange(solver, 0));
    solver.constraintFlag[0] = 0;
    hold(solver, 30, 3, diagonal(1, 0, 1), {0.0, 0.05, 0.0});
    build();
    solve(1000, 1e-20);
    EXPECT_EQ(solver.reducedSolution[3 * 30 + 1], prescribedChange(solver, 30)[1]);
    const std::vector<double> residual = filteredResidual();
    const double scale = *std::max_element(rhs.begin(), rhs.end());
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(residual[k], 0.0, 1e-9 * scale) << "vertex 0 is free again, component " << k;
    }
}

TEST_F(SheetSolveTest, ExactWarmStartTakesNoIteration) {
    build();
    std::copy(exact.begin(), exact.end(), solver.fullSolution.data());
    EXPECT_EQ(solve(1000, 1e-12), 0);
    EXPECT_EQ(solution(), exact);
}

TEST_F(SheetSolveTest, NoIterationAllowedLeavesTheWarmStart) {
    build();
    solver.fullSolution[7] = 0.25;
    EXPECT_EQ(solve(0, 1e-12), 0);
    std::vector<double> start(size, 0.0);
    start[7] = 0.25;
    EXPECT_EQ(solution(), start);
}

TEST_F(SheetSolveTest, NonFiniteWarmStartIsReplacedByZero) {
    hold(solver, 30, 3, diagonal(1, 0, 1), {0.0, 0.0, 0.0});
    solver.fullSolution[3 * 4] = kNaN;
    solver.fullSolution[3 * 30] = kInfinity;
    solver.fullSolution[3 * 31 + 2] = -kInfinity;
    build();
    solve(0, 1e-12);
    EXPECT_EQ(solver.reducedSolution[3 * 4], 0.0);
    EXPECT_EQ(solver.reducedSolution[3 * 30], 0.0);
    EXPECT_EQ(solver.reducedSolution[3 * 30 + 1], 0.0) << "the held direction, not NaN from the filter";
    EXPECT_EQ(solver.reducedSolution[3 * 31 + 2], 0.0);
    solve(1000, 1e-20);
    for (std::size_t k = 0; k < size; ++k) {
        EXPECT_TRUE(std::isfinite(solver.reducedSolution[k]));
    }
}

TEST_F(SheetSolveTest, MasslessVertexInTheSystemDoesNotMove) {
    solver.materials.mass[12] = 0.0;
    build();
    solve(1000, 1e-20);
    EXPECT_EQ(segment(solver.reducedSolution.data(), 12), (std::vector<double>{0, 0, 0}));
}

// Large enough that every loop of the solve runs in parallel. Ten iterations are enough to show a
// difference in the order of any sum.
class LargeSheetSolveTest : public SheetSolveTest {
protected:
    SheetSpec sheet() const override {
        SheetSpec spec;
        spec.columns = spec.rows = 60;
        return spec;
    }
};

TEST_F(LargeSheetSolveTest, SameSolutionAtEveryThreadCount) {
    hold(solver, 0, 1, Matrix3{}, {0.1, 0.2, 0.3});
    hold(solver, 30, 3, diagonal(1, 0, 1), {0.0, 0.05, 0.0});
    build();
    const auto results = atEachThreadCount([&] {
        std::fill(solver.fullSolution.data(), solver.fullSolution.data() + 3 * solver.vertexCount, 0.0);
        solver.SetUpPreconditioner();
        const int iterations = solve(10, 1e-14);
        std::vector<double> x = solution();
        x.push_back(iterations);
        return x;
    });
    EXPECT_EQ(results[0].back(), 10.0);
    for (const auto& result : results) {
        EXPECT_TRUE(sameBits(result, results[0]));
    }
}

TEST(SmallSolveTest, NoVertexInTheSystemReturnsAtOnce) {
    ClothSolver solver;
    sizeSolver(solver, 2);
    solver.freeVertexCount = 0;
    ASSERT_TRUE(solver.BuildSystemMatrix());
    solver.SetUpPreconditioner();
    EXPECT_EQ(solver.ConjugateGradient(1000, 1e-12), 0);
}

namespace {

struct BreakdownCase {
    const char* name;
    double diagonalValue;
    double couplingValue;
    int iterations;
};

class BreakdownTest : public ::testing::TestWithParam<BreakdownCase> {};

} // namespace

// Two vertices coupled by c I with diagonal blocks d I. Singular (d = 1, c = -1): the second direction has
// zero curvature; indefinite (d = -1): the first has negative curvature. Either way the solution stays
// finite and keeps the iterations done before.
INSTANTIATE_TEST_SUITE_P(Systems, BreakdownTest,
                         ::testing::Values(BreakdownCase{"Singular", 1.0, -1.0, 1},
                                           BreakdownCase{"Indefinite", -1.0, 0.0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BreakdownTest, EndsBeforeTheSolutionTurnsNonFinite) {
    const BreakdownCase& c = GetParam();
    ClothSolver solver;
    sizeSolver(solver, 2);
    for (auto& triangles : solver.vertexTriangles) {
        triangles = {0};
    }
    const int entry = addStaticPair(solver, 0, 1);
    solver.diagonalBlocks[0] = solver.diagonalBlocks[1] =
        diagonal(c.diagonalValue, c.diagonalValue, c.diagonalValue);
    solver.addBlockAt(entry, 0, 1, diagonal(c.couplingValue, c.couplingValue, c.couplingValue));
    numberAllVertices(solver);
    ASSERT_TRUE(solver.BuildSystemMatrix());
    solver.SetUpPreconditioner();
    solver.reducedRhs[0] = 1.0;
    EXPECT_EQ(solver.ConjugateGradient(1000, 1e-12), c.iterations);
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(std::isfinite(solver.reducedSolution[k])) << "at " << k;
    }
}

// The whole solve runs in one team: an iteration starts no region of its own, so a busy machine delays a
// solve by one fork, not by one per loop.
TEST_F(LargeSheetSolveTest, OneForkPerSolveWhateverTheIterations) {
    build();
    const int previous = omp_get_max_threads();
    omp_set_num_threads(4);
    int iterations[2] = {};
    const long forks[2] = {forksOf([&] { iterations[0] = solve(2, 1e-30); }),
                           forksOf([&] { iterations[1] = solve(12, 1e-30); })};
    omp_set_num_threads(previous);
    EXPECT_EQ(iterations[0], 2);
    EXPECT_EQ(iterations[1], 12);
    EXPECT_EQ(forks[0], 1);
    EXPECT_EQ(forks[1], 1);
}

TEST_F(SheetSolveTest, SmallSystemSolvesOnTheCallingThread) {
    build();
    const int previous = omp_get_max_threads();
    omp_set_num_threads(4);
    EXPECT_EQ(forksOf([&] { solve(5, 1e-30); }), 0);
    omp_set_num_threads(previous);
}
