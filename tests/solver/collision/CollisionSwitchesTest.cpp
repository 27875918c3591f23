#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

// Which switches keep cloth from passing through itself in one fast step. Triangle A lies flat in z = 0
// (vertices 0, 1, 2); triangle B (3, 4, 5) starts above it, its corner 3 over A's middle, and moves down
// at 20 m/s, so that corner 3 crosses A's plane inside A within the step. Only the continuous cloth-cloth
// passes stop it: self collision off turns every cloth-cloth test off, and continuous self collision off
// leaves the passes to the colliders.
struct SwitchCase {
    bool selfCollision;
    bool selfContinuous;
    bool passesThrough;
};

class CollisionSwitchesTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(CollisionSwitchesTest, OnlyTheContinuousSelfPassesStopAFastTriangleCrossingAnother) {
    constexpr double third = 1.0 / 3.0;
    constexpr double h = 0.01;
    constexpr double fall = -20.0;
    const std::vector<double> points = {0,     0,     0,   1,           0,     0,   0,     1,           0,
                                        third, third, 0.1, third + 0.5, third, 0.6, third, third + 0.5, 0.6};
    ClothSolver solver;
    ASSERT_TRUE(prepareCloth(solver, meshFromTriangles(points, {0, 1, 2, 3, 4, 5}), fallingMaterial(),
                             {.timeStep = h, .collisions = true}));
    SolverParameters settings = solver.parameters;
    settings.selfCollision = GetParam().selfCollision;
    settings.selfContinuous = GetParam().selfContinuous;
    solver.setParameters(settings);

    // State: current positions, previous positions one step of the fall behind, current and previous
    // velocities.
    const int dofs = 3 * solver.vertexCount;
    std::vector<double> state(4 * static_cast<std::size_t>(dofs), 0.0);
    std::copy(points.begin(), points.end(), state.begin());
    std::copy(points.begin(), points.end(), state.begin() + dofs);
    for (int v = 3; v < 6; ++v) {
        state[dofs + 3 * v + 2] -= fall * h;
        state[2 * dofs + 3 * v + 2] = fall;
        state[3 * dofs + 3 * v + 2] = fall;
    }
    ASSERT_EQ(solver.restoreState(state), 1);

    StepStats stats;
    ASSERT_EQ(solver.Advance(stats), 1);
    const double* x = solver.getPositions(1);
    const double planeOfA = (x[2] + x[5] + x[8]) / 3.0;
    EXPECT_EQ(x[3 * 3 + 2] < planeOfA, GetParam().passesThrough) << "corner at " << x[3 * 3 + 2];
}

INSTANTIATE_TEST_SUITE_P(Switches, CollisionSwitchesTest,
                         testing::Values(SwitchCase{true, true, false}, SwitchCase{false, true, true},
                                         SwitchCase{true, false, true}, SwitchCase{false, false, true}));

} // namespace
