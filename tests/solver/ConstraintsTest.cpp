/*
 * Runs a falling cloth sheet under point, line, plane and soft constraints and checks where the
 * constrained vertices end up. The fixture readies one solver; a test then hands its records to
 * setConstraints and either advances whole steps and reads positions, or calls EvalA and reads the
 * assembled force, diagonal blocks and flags. Tests that need an unconstrained reference from the
 * same solver take it as a copy before setConstraints, because the next EvalA replaces those
 * values. The last two tests cover the clean-up of vertex lists: entries outside the mesh and
 * repeated vertices.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <omp.h>

#include "solver/ClothSolver.h"
#include "solver/MaterialInput.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/NumericTestSupport.h"
#include "tests/solver/TestMeshes.h"

namespace {

// Vertices stand 0.2 apart and are numbered row by row: 0 and 5 are the corners at x = 0 and x =
// 1, 7 lies one step in from both edges, and 35 is the corner opposite 0.
constexpr int kColumns = 6;
constexpr int kVertices = kColumns * kColumns;

// A falling sheet in the xz-plane whose constraints are set per test.
class ConstraintsTest : public ::testing::Test {
protected:
    // The material must be changed before prepareFallingCloth receives it. A failed assertion in
    // SetUp keeps the test body from running on a half-prepared solver.
    void SetUp() override {
        material.stretch = 50.0;
        material.shear = 0.5;
        ASSERT_TRUE(prepareFallingCloth(solver, mergedSheet(kColumns, kColumns), material, 1e-14));
    }

    // Kinds 0, 1 and 2 serve here as point, line and plane. `targets` holds three coordinates per
    // entry of `vertices`, in the same order; the line and plane records also need a filter, the
    // point records leave it at its default.
    static ConstraintInput constraint(int kind, std::vector<int> vertices, std::vector<double> targets,
                                      const Matrix3& filter = {}) {
        ConstraintInput record;
        record.active = true;
        record.kind = kind;
        record.vertexIndices = std::move(vertices);
        record.targets = std::move(targets);
        record.filter = filter;
        return record;
    }

    // A failed assertion returns from this helper alone, so the calling test goes on to its own
    // checks.
    void step(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(solver.Advance(stats), 1);
        }
    }
    // Asks the solver for its positions on each call, so a read after a step does not rest on a
    // pointer taken before it.
    const double* position(int v) const { return solver.getPositions(1) + 3 * v; }

    ClothSolver solver;
    MaterialInput material = fallingMaterial();
    StepStats stats;
};

// d d^T for a line of unit direction d, I - n n^T for a plane of unit normal n.
Matrix3 lineFilter(double x, double y, double z) {
    const double d[3] = {x, y, z};
    Matrix3 filter;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // For d = (1, 1, 0)/sqrt 2 the four entries in x and y are 0.5 and the rest 0, so a
            // pull of (0, -2, 0) becomes (-1, -1, 0), which lies along the line.
            filter(i, j) = d[i] * d[j];
        }
    }
    return filter;
}
Matrix3 planeFilter(double x, double y, double z) {
    Matrix3 filter = lineFilter(x, y, z);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // For the normal (1, 0, 0) this leaves the diagonal (0, 1, 1): motion along x is
            // removed, y and z pass unchanged.
            filter(i, j) = (i == j ? 1.0 : 0.0) - filter(i, j);
        }
    }
    return filter;
}

} // namespace

TEST_F(ConstraintsTest, PointConstraintsHoldTheirVerticesExactlyOnTarget) {
    // The targets lie 0.5 above the corners' starting places, so the vertices have to be moved
    // there and not merely kept from falling. The comparisons below allow no tolerance.
    solver.setConstraints({constraint(0, {0, kColumns - 1}, {0, 0.5, 0, 1, 0.5, 0})});
    step(20);
    EXPECT_EQ(position(0)[0], 0.0);
    EXPECT_EQ(position(0)[1], 0.5);
    EXPECT_EQ(position(kColumns - 1)[0], 1.0);
    EXPECT_EQ(position(kColumns - 1)[1], 0.5);
    EXPECT_LT(position(kVertices - 1)[1], 0.0) << "the rest of the sheet falls";
}

TEST_F(ConstraintsTest, LineAndPlaneConstraintsKeepTheMotionInTheirSpace) {
    const double s = 1.0 / std::sqrt(2.0);
    // Vertex 0 slides on the line through (0, 0, 0) along (1, 1, 0)/sqrt 2; vertex 5 moves in the plane
    // through (1, 0, 0) of normal (1, 0, 0).
    solver.setConstraints({constraint(1, {0}, {0, 0, 0}, lineFilter(s, s, 0)),
                           constraint(2, {kColumns - 1}, {1, 0, 0}, planeFilter(1, 0, 0))});
    // Checked after each step, so that a vertex which leaves its line or plane and comes back
    // later is caught too.
    for (int i = 0; i < 20; ++i) {
        step(1);
        const double* onLine = position(0);
        EXPECT_NEAR(onLine[0] - onLine[1], 0.0, 1e-12) << "step " << i;
        EXPECT_NEAR(onLine[2], 0.0, 1e-12);
        EXPECT_NEAR(position(kColumns - 1)[0], 1.0, 1e-12);
    }
    EXPECT_LT(position(0)[1], -0.001) << "the line vertex slides down";
    EXPECT_LT(position(kColumns - 1)[1], -0.01) << "the plane vertex falls within its plane";
}

TEST_F(ConstraintsTest, SoftConstraintPullsWithItsStiffness) {
    // Vertex 7 stands at (0.2, 0, 0.2); its target lies one unit above it.
    ConstraintInput soft = constraint(0, {7}, {0.2, 1.0, 0.2});
    soft.soft = true;
    soft.stiffness = 0.5;
    soft.damping = 0.3;
    // Force and block of the free sheet, copied before the constraint is set; the differences
    // further down are then the soft spring's share alone.
    solver.EvalA();
    const Matrix3 freeBlock = solver.diagonalBlocks[7];
    const double freeForce = solver.force[3 * 7 + 1];
    solver.setConstraints({soft});
    solver.EvalA();

    const double mass = solver.materials.mass[7];
    // The weight w enters as w / (1.001 - w): 0.5 gives about 0.998, so k is close to 1e5 times
    // the mass. With the target one unit above the vertex, the expected extra force in y equals k
    // itself.
    const double k = 1e5 * mass * 0.5 / (1.001 - 0.5);
    const double h = solver.timeStep;
    // A soft constraint is flagged -1, and the vertex remains part of the system, as the last
    // check confirms.
    EXPECT_EQ(solver.constraintFlag[7], -1);
    EXPECT_NEAR(solver.force[3 * 7 + 1] - freeForce, k, 1e-9 * k);
    EXPECT_NEAR(solver.force[3 * 7], 0.0, 1e-9 * k);
    // The spring's stiffness and its damping add the same amount on all three diagonal entries,
    // although the force acts along y only.
    const double diagonal = solver.stiffnessCoefficient * k + 0.3 * 0.5 * std::sqrt(mass * k) * h;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(solver.diagonalBlocks[7](axis, axis) - freeBlock(axis, axis), diagonal, 1e-9 * diagonal);
    }
    EXPECT_EQ(solver.inSystem[7], 1);
}

TEST_F(ConstraintsTest, SoftWeightsFromTheSpringsPoleOnGiveNoSpring) {
    solver.EvalA();
    const std::vector<double> freeForce = solver.force;
    const std::vector<Matrix3> freeBlocks = solver.diagonalBlocks;
    // The weight is the record's stiffness times the map value 1.
    for (const double weight : {1.001, 1.002, 5.0, -0.5}) {
        // In w / (1.001 - w) the weight 1.001 would divide by zero, while 1.002 gives about -1002
        // and 5.0 and -0.5 are negative as well. The exact comparisons below demand that such a
        // spring adds nothing at all.
        ConstraintInput soft = constraint(0, {7}, {0.2, 1.0, 0.2});
        soft.soft = true;
        soft.stiffness = weight;
        soft.damping = 0.3;
        solver.setConstraints({soft});
        solver.EvalA();
        EXPECT_EQ(solver.constraintFlag[7], -1) << weight;
        EXPECT_EQ(solver.force, freeForce) << weight;
        for (int v = 0; v < kVertices; ++v) {
            for (int entry = 0; entry < 9; ++entry) {
                ASSERT_EQ(solver.diagonalBlocks[v].m[entry], freeBlocks[v].m[entry])
                    << "weight " << weight << ", vertex " << v;
            }
        }
    }
}

TEST_F(ConstraintsTest, EntriesOutsideTheMeshAreSkippedAndTheOthersHold) {
    // Vertex 0 held on (0, 0.5, 0), next to an entry for a vertex the mesh does not have; the same sheet with
    // vertex 0 alone is the reference.
    const auto run = [](std::vector<int> vertices, std::vector<double> targets, std::string& messages) {
        // Each run builds its own solver, so no positions or velocities carry over from a run at
        // another thread count.
        ClothSolver cloth;
        MaterialInput material = fallingMaterial();
        material.stretch = 50.0;
        EXPECT_TRUE(prepareFallingCloth(cloth, mergedSheet(kColumns, kColumns), material, 1e-14));
        ConstraintInput held = constraint(0, std::move(vertices), std::move(targets));
        held.enableCollision = false;
        // Only setConstraints is captured; messages from preparing the cloth or from the steps do
        // not enter the count.
        testing::internal::CaptureStderr();
        cloth.setConstraints({held});
        messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(cloth.selfCollisionVertexFlags[0], 0);
        EXPECT_EQ(cloth.solidCollisionVertexFlags[0], 0);
        StepStats stepStats;
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(cloth.Advance(stepStats), 1);
            const double* x = cloth.getPositions(1);
            EXPECT_EQ(x[0], 0.0);
            EXPECT_EQ(x[1], 0.5);
            EXPECT_EQ(x[2], 0.0);
        }
        const double* x = cloth.getPositions(1);
        return std::vector<double>(x, x + 3 * kVertices);
    };
    std::string messages;
    const auto withStray = atEachThreadCount([&] {
        // 41 is past the last vertex, 35. Its target (9, 9, 9) lies far from the sheet, so a stray
        // write would show in the positions.
        return run({0, kVertices + 5}, {0, 0.5, 0, 9, 9, 9}, messages);
    });
    // Each run overwrites `messages`, so this counts the lines of the last one: one line for the
    // one stray entry.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    std::string none;
    const std::vector<double> alone = run({0}, {0, 0.5, 0}, none);
    EXPECT_EQ(none, "");
    for (const std::vector<double>& positions : withStray) {
        EXPECT_TRUE(sameBits(positions, alone));
    }
    EXPECT_LT(alone[3 * (kVertices - 1) + 1], 0.0) << "the rest of the sheet falls";
}

TEST_F(ConstraintsTest, RepeatedVertexKeepsItsLastEntryAtAnyThreadCount) {
    std::vector<int> vertices;
    std::vector<double> targets;
    for (int repeat = 0; repeat < 2000; ++repeat) {
        vertices.push_back(repeat % 3);
        targets.insert(targets.end(), {double(repeat), 0.0, 0.0});
    }
    solver.setConstraints({constraint(0, vertices, targets)});
    // The last entries are 1997 for vertex 2, 1998 for vertex 0 and 1999 for vertex 1 (1999 % 3 =
    // 1), and the kept list follows that order. With one entry per vertex, no two threads can
    // compete for the same target.
    ASSERT_EQ(solver.constraints.current[0].vertexIndices, (std::vector<int>{2, 0, 1}));
    for (const int threads : {1, 8}) {
        omp_set_num_threads(threads);
        solver.EvalA();
        EXPECT_EQ(solver.constrainedPositions[0], 1998.0);
        EXPECT_EQ(solver.constrainedPositions[3], 1999.0);
        EXPECT_EQ(solver.constrainedPositions[6], 1997.0);
    }
}
