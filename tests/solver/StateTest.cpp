/*
 * Exercises how the solver saves, restores and resets its motion, starting from a cloth that has
 * already moved. Positions and velocities live in three buffers whose roles rotate with the steps,
 * so the tests look up current and previous through the role indices and compare whole buffers.
 * One group checks that a saved state comes back bit for bit or is refused untouched; another
 * checks which data the resets keep. The last test compares a resumed run with an uninterrupted
 * one.
 */
#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/MaterialInput.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

// A sheet with one extra vertex that belongs to no element (vertex 12), stepped a few times so that
// previous and current differ.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        MeshGeometry mesh = mergedSheet(4, 3);
        mesh.positions.insert(mesh.positions.end(), {5, 5, 5});
        // The owner list has to grow along with the positions, one entry per vertex, giving 13
        // vertices in all.
        mesh.vertexOwners.push_back(0);
        ASSERT_TRUE(prepareFallingCloth(solver, mesh));
        // Three steps take the three buffer roles once round, so a test that needs rotated roles
        // has to advance again.
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(solver.Advance(stats), 1);
        }
    }

    ClothSolver solver;
    StepStats stats;
};

} // namespace

TEST_F(StateTest, SaveAndRestoreAreBitExact) {
    std::vector<double> state;
    // A state holds twelve doubles per vertex, 156 for 13 vertices, and the call returns that
    // count.
    ASSERT_EQ(solver.saveState(state), 12 * 13);
    ASSERT_EQ(state.size(), 12u * 13u);
    const std::vector<double> positions = solver.positionBuffers[solver.currentBuffer];
    const std::vector<double> previous = solver.positionBuffers[solver.previousBuffer];
    const std::vector<double> velocities = solver.velocityBuffers[solver.currentBuffer];

    // The extra step changes the buffers and moves the roles, so the restore has real work to do.
    // The comparisons go through the role indices because a role may now sit in another slot.
    ASSERT_EQ(solver.Advance(stats), 1);
    ASSERT_EQ(solver.restoreState(state), 1);
    EXPECT_EQ(solver.positionBuffers[solver.currentBuffer], positions);
    EXPECT_EQ(solver.positionBuffers[solver.previousBuffer], previous);
    EXPECT_EQ(solver.velocityBuffers[solver.currentBuffer], velocities);
    std::vector<double> again;
    solver.saveState(again);
    // Saving again also covers the parts of the state that are not compared buffer by buffer
    // above.
    EXPECT_EQ(again, state);
}

TEST_F(StateTest, StatesOfTheWrongLengthAreRefused) {
    std::vector<double> state;
    solver.saveState(state);
    const std::vector<double> before = solver.positionBuffers[solver.currentBuffer];
    for (const int change : {-1, 1}) {
        // Adding -1 to the unsigned size wraps round to one element fewer. The fill value 7 would
        // show up in the positions if a refused state were partly copied.
        std::vector<double> wrong(state.size() + change, 7.0);
        EXPECT_EQ(solver.restoreState(wrong), 0);
        EXPECT_EQ(solver.positionBuffers[solver.currentBuffer], before);
    }
}

TEST_F(StateTest, IsolatedVertexIsRestoredAtRest) {
    std::vector<double> state;
    solver.saveState(state);
    const int n = 13;
    // The state starts with 3n current positions, then 3n previous ones, then the current
    // velocities. For n = 13 the three writes land at 36, 75 and 115.
    state[3 * 12] = 6.0;                 // current position
    state[3 * n + 3 * 12] = 4.0;         // previous position
    state[2 * 3 * n + 3 * 12 + 1] = 2.0; // current velocity
    ASSERT_EQ(solver.restoreState(state), 1);
    // The previous position 4 and the velocity 2 are dropped: all three buffers take the current
    // position 6 and zero velocity.
    for (int role = 0; role < 3; ++role) {
        EXPECT_EQ(solver.positionBuffers[role][3 * 12], 6.0);
        EXPECT_EQ(solver.velocityBuffers[role][3 * 12 + 1], 0.0);
    }
    EXPECT_EQ(solver.getVertexContactState(12), 2);
    EXPECT_EQ(solver.getVertexContactState(0), 0);
    EXPECT_EQ(solver.getVertexContactState(13), 0) << "an index outside the mesh";
}

TEST_F(StateTest, InitialPosePlacesTheClothAtRestAndKeepsThePlasticState) {
    // A value set by hand, so that its survival below shows the pose leaves the rest angles alone.
    solver.bendRestAngles[0] = 0.3;
    std::vector<double> pose = solver.positionBuffers[0];
    for (double& value : pose) {
        value += 1.0;
    }
    EXPECT_FALSE(solver.setInitialPose(std::vector<double>(pose.size() - 1, 0.0)));
    ASSERT_TRUE(solver.setInitialPose(pose));
    for (int role = 0; role < 3; ++role) {
        EXPECT_EQ(solver.positionBuffers[role], pose);
        EXPECT_EQ(solver.velocityBuffers[role], std::vector<double>(pose.size(), 0.0));
    }
    EXPECT_EQ(solver.currentFrame, -1);
    EXPECT_EQ(solver.bufferIndex, 0);
    EXPECT_EQ(solver.bendRestAngles[0], 0.3);
    EXPECT_EQ(solver.fullSolution[4], 0.0);
}

TEST_F(StateTest, ClearDynamicsKeepsEachBufferWithItsRole) {
    ASSERT_EQ(solver.Advance(stats), 1); // four steps: the roles are rotated once
    ASSERT_NE(solver.bufferIndex, 0);
    // Copies taken by role before the call, because clearDynamics renumbers the roles to current
    // in slot 1 and previous in slot 0.
    const std::vector<double> previous = solver.positionBuffers[solver.previousBuffer];
    const std::vector<double> current = solver.positionBuffers[solver.currentBuffer];
    const std::vector<double> currentVelocity = solver.velocityBuffers[solver.currentBuffer];
    solver.clearDynamics();
    EXPECT_EQ(solver.currentBuffer, 1);
    EXPECT_EQ(solver.positionBuffers[1], current);
    EXPECT_EQ(solver.positionBuffers[0], previous);
    EXPECT_EQ(solver.velocityBuffers[1], currentVelocity);
    EXPECT_EQ(solver.getPositions(7), solver.positionBuffers[1].data()) << "any other slot reads current";
}

TEST_F(StateTest, SyncBringsTheClothToRestInPlace) {
    const std::vector<double> current = solver.positionBuffers[solver.currentBuffer];
    // The current positions spread to all three buffers, so no difference between them is left to
    // act as motion.
    solver.syncPositionBuffers();
    for (int role = 0; role < 3; ++role) {
        EXPECT_EQ(solver.positionBuffers[role], current);
        EXPECT_EQ(solver.velocityBuffers[role], std::vector<double>(current.size(), 0.0));
    }
}

TEST_F(StateTest, StrainMeasureOfRestAndOfRubber) {
    MeshGeometry mesh = mergedSheet(4, 3);
    EXPECT_FALSE(solver.CalcStrainEnergy(mesh.positions)) << "3N values are required";
    // The sheet alone has 36 values, but the solver has 13 vertices and needs 39.
    mesh.positions.insert(mesh.positions.end(), {5, 5, 5});
    ASSERT_TRUE(solver.CalcStrainEnergy(mesh.positions));
    for (int v = 0; v < 13; ++v) {
        EXPECT_EQ(solver.strain[v], 0.0);
    }
    std::fill(solver.materials.rubber.begin(), solver.materials.rubber.end(), 0.9);
    ASSERT_TRUE(solver.CalcStrainEnergy(mesh.positions));
    for (int v = 0; v < 12; ++v) {
        // Each triangle adds 0.04 to its vertices at rubber 0.9, so a vertex shared by three
        // triangles reads 0.12.
        EXPECT_NEAR(solver.strain[v], 0.04 * solver.vertexTriangles[v].size(), 1e-12) << "vertex " << v;
    }
}

TEST(StateResumeTest, AResumedStateKeepsTheDampingHistoryOfItsLastStep) {
    MaterialInput material = fallingMaterial();
    material.viscousDamp = 50.0;
    const auto run = [&](bool resume) {
        ClothSolver solver;
        StepStats stats;
        // The tight solver tolerance keeps the iteration error well below the 1e-9 allowed between
        // the two runs.
        EXPECT_TRUE(prepareCloth(solver, mergedSheet(4, 3), material, {.cgTolerance = 1e-12}));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(solver.Advance(stats), 1);
        }
        if (resume) {
            std::vector<double> state;
            solver.saveState(state);
            // Clearing between save and restore makes the resumed run depend on what the saved
            // state brings back.
            solver.clearDynamics();
            EXPECT_EQ(solver.restoreState(state), 1);
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(solver.Advance(stats), 1);
        }
        return solver.positionBuffers[solver.currentBuffer];
    };
    const std::vector<double> straight = run(false);
    const std::vector<double> resumed = run(true);
    ASSERT_EQ(straight.size(), resumed.size());
    for (std::size_t i = 0; i < straight.size(); ++i) {
        EXPECT_NEAR(resumed[i], straight[i], 1e-9) << i;
    }
}
