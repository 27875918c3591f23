/*
 * Steps small cloths through the solver and checks the motion against closed forms, exact rest
 * states or a reference run. SteppedCloth owns the solver, material and statistics; its step
 * returns 1 when completed and 0 when interrupted. After a step, slot 1 holds the newest positions
 * and velocities, and slot 0 is compared too where the history matters. The interrupt tests lend
 * the solver a scripted object that stops it at a chosen poll, then step again to show that
 * nothing of the abandoned step remains.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/MaterialInput.h"
#include "tests/solver/SteppedCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

// Answers true at the poll numbered `interruptAt` (from 1) and counts the calls of each operation.
class ScriptedInterrupt : public wfInterrupt {
public:
    explicit ScriptedInterrupt(int interruptAt) : interruptAt_(interruptAt) {}
    void beginComputation() override { ++begins; }
    // Tests for equality after counting, so it fires once at most: later polls answer false and a
    // repeated step can finish. With interruptAt 0 it never fires and merely counts.
    bool isInterruptRequested() override { return ++polls == interruptAt_; }
    void endComputation() override { ++ends; }

    int begins = 0;
    int polls = 0;
    int ends = 0;

private:
    int interruptAt_;
};

MeshGeometry oneTriangle() {
    return meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
}

} // namespace

TEST(AdvanceTest, FreeFallFollowsTheBackwardDifferenceClosedForm) {
    SteppedCloth cloth(oneTriangle());
    // Each value follows v' = (4/3)v - (1/3)v_old + (2/3)hg, starting from rest. With hg = -9.8/24
    // the last term is -0.27222, so the second step gives -0.36296 - 0.27222 = -0.63519.
    const double expected[] = {-0.2722222222222222, -0.6351851851851851, -1.0283950617283948};
    double height = 0.0;
    for (const double velocity : expected) {
        ASSERT_EQ(cloth.step(), 1);
        const double* v = cloth.solver.getVelocities(1);
        const double* x = cloth.solver.getPositions(1);
        for (int vertex = 0; vertex < 3; ++vertex) {
            EXPECT_NEAR(v[3 * vertex + 1], velocity, 1e-13);
            EXPECT_NEAR(v[3 * vertex], 0.0, 1e-13);
            EXPECT_NEAR(v[3 * vertex + 2], 0.0, 1e-13);
        }
        // The velocity is the backward difference of the positions: x' = x + (2h/3)(v' + ...).
        EXPECT_LT(x[1], height);
        height = x[1];
    }
}

// Compares without a tolerance: with no force the solve must need zero iterations, so not even
// rounding may move a vertex.
TEST(AdvanceTest, ClothAtRestWithoutGravityStaysExactlyStill) {
    SteppedCloth cloth(mergedSheet(8, 6), 0.0);
    const std::vector<double> rest = cloth.solver.positionBuffers[1];
    for (int step = 0; step < 4; ++step) {
        ASSERT_EQ(cloth.step(), 1);
        EXPECT_EQ(cloth.stats.cgIterations, 0);
    }
    const double* x = cloth.solver.getPositions(1);
    EXPECT_EQ(std::vector<double>(x, x + rest.size()), rest);
}

TEST(AdvanceTest, StatisticsAddUp) {
    SteppedCloth cloth(mergedSheet(12, 12), -9.8, true);
    ASSERT_EQ(cloth.step(), 1);
    EXPECT_GT(cloth.stats.cgIterations, 0);
    EXPECT_GT(cloth.stats.totalSeconds, 0.0);
    EXPECT_NEAR(cloth.stats.solveSeconds + cloth.stats.collisionSeconds, cloth.stats.totalSeconds, 1e-12);
}

// A sheet hanging from one corner, bent past its yield so that every step moves the plastic rest angles.
void hangPlastically(SteppedCloth& cloth) {
    cloth.material.bend = 1e-2;
    cloth.material.bendYield = 1e-3;
    cloth.material.bendPlasticity = 0.5;
    ASSERT_TRUE(cloth.solver.setMaterials({cloth.material}));
    ConstraintInput pin;
    pin.active = true;
    pin.vertexIndices = {0};
    pin.targets = {0, 0, 0};
    cloth.solver.setConstraints({pin});
    // Two steps give both history slots a moved state before the interrupt tests begin.
    ASSERT_EQ(cloth.step(), 1);
    ASSERT_EQ(cloth.step(), 1);
}

// An uninterrupted reference step first counts the polls; then a fresh, identically prepared cloth
// is stopped at each poll in turn. Exact equality with the reference requires the steps to be
// deterministic.
TEST(AdvanceTest, InterruptAtEveryPollLeavesAStateThatRepeatsExactly) {
    const MeshGeometry sheet = mergedSheet(7, 7);
    SteppedCloth reference(sheet, -9.8, true);
    hangPlastically(reference);
    const std::vector<double> plasticBefore = reference.solver.bendRestAngles;
    ScriptedInterrupt counter(0);
    reference.solver.interrupt = &counter;
    ASSERT_EQ(reference.step(), 1);
    const int pollsPerStep = counter.polls;
    EXPECT_EQ(pollsPerStep, 5) << "contact state, three detection stages and the solve";
    EXPECT_EQ(counter.begins, 1);
    EXPECT_EQ(counter.ends, 1);
    // If the rest angles had not moved, the later check that an interruption leaves them unchanged
    // would prove nothing.
    ASSERT_NE(reference.solver.bendRestAngles, plasticBefore) << "the step must be plastic";

    for (int interruptAt = 1; interruptAt <= pollsPerStep; ++interruptAt) {
        SteppedCloth cloth(sheet, -9.8, true);
        hangPlastically(cloth);
        ScriptedInterrupt interrupt(interruptAt);
        cloth.solver.interrupt = &interrupt;
        // A count no real step can produce, so any write to the statistics shows.
        cloth.stats.cgIterations = -7;
        const int bufferIndex = cloth.solver.bufferIndex;
        EXPECT_EQ(cloth.step(), 0) << "interrupted at poll " << interruptAt;
        EXPECT_EQ(interrupt.begins, 1);
        EXPECT_EQ(interrupt.ends, 1);
        EXPECT_EQ(cloth.solver.bufferIndex, bufferIndex);
        EXPECT_EQ(cloth.stats.cgIterations, -7) << "an interrupted step leaves the statistics alone";
        EXPECT_EQ(cloth.solver.bendRestAngles, plasticBefore) << "interrupted at poll " << interruptAt;
        // The same interrupt is still lent, but its poll count has passed interruptAt, so this
        // step completes.
        ASSERT_EQ(cloth.step(), 1);
        EXPECT_EQ(cloth.solver.bendRestAngles, reference.solver.bendRestAngles);
        for (int slot : {0, 1}) {
            const double* x = cloth.solver.getPositions(slot);
            const double* expected = reference.solver.getPositions(slot);
            ASSERT_EQ(std::vector<double>(x, x + sheet.positions.size()),
                      std::vector<double>(expected, expected + sheet.positions.size()))
                << "slot " << slot << ", interrupted at poll " << interruptAt;
        }
    }
}

// Stopping at the first poll proves that the lent object is consulted. After the pointer is
// cleared, the step itself must put the default in its place.
TEST(AdvanceTest, WithoutALentInterruptTheStepUsesTheDefault) {
    SteppedCloth cloth(oneTriangle());
    ScriptedInterrupt lent(1);
    cloth.solver.interrupt = &lent;
    EXPECT_EQ(cloth.step(), 0);
    cloth.solver.interrupt = nullptr;
    EXPECT_EQ(cloth.step(), 1);
    EXPECT_EQ(cloth.solver.interrupt, &cloth.solver.defaultInterrupt);
}

TEST(AdvanceTest, MasslessFreeVertexStaysWhereItIs) {
    SteppedCloth cloth(mergedSheet(4, 4));
    std::vector<double> density(16, 1.0);
    density[5] = 0.0;
    ASSERT_TRUE(cloth.solver.setDensityMap(density));
    ASSERT_TRUE(cloth.solver.setMaterials({cloth.material}));
    ASSERT_EQ(cloth.solver.materials.mass[5], 0.0);
    // Give the vertex a history that differs from where it stands.
    std::vector<double> state;
    // The saved state holds blocks of 3 * 16 numbers: current positions, previous positions, then
    // current velocities. Vertex 5 takes entries 15 to 17 of each block.
    cloth.solver.saveState(state);
    state[3 * 16 + 3 * 5 + 1] = 0.25;     // previous position
    state[2 * 3 * 16 + 3 * 5 + 1] = -1.0; // current velocity
    ASSERT_EQ(cloth.solver.restoreState(state), 1);
    const double standing[3] = {state[15], state[16], state[17]};
    for (int step = 0; step < 4; ++step) {
        ASSERT_EQ(cloth.step(), 1);
        const double* x = cloth.solver.getPositions(1);
        const double* v = cloth.solver.getVelocities(1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(x[15 + k], standing[k]) << "step " << step;
            EXPECT_EQ(v[15 + k], 0.0);
        }
    }
}

// NaN needs its own case because it fails every ordered comparison. The damping coefficient
// derives from the step, so both must keep their old values together.
TEST(AdvanceTest, TimeStepThatIsNotAPositiveNumberIsIgnored) {
    ClothSolver solver;
    solver.setTimeStep(0.02);
    for (const double bad :
         {0.0, -0.01, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        solver.setTimeStep(bad);
        EXPECT_EQ(solver.timeStep, 0.02);
        EXPECT_EQ(solver.dampingCoefficient, (2.0 / 3.0) * 0.02);
    }
}

TEST(AdvanceTest, StiffShearStaysStable) {
    // A sheet hanging from one corner with a shear factor well above 1 swings without blowing up.
    SteppedCloth cloth(mergedSheet(9, 9));
    // Guards the premise: with a softer default material the test would pass without trying stiff
    // shear.
    ASSERT_GT(cloth.material.shear, 1.0);
    ConstraintInput pin;
    pin.active = true;
    pin.vertexIndices = {0};
    pin.targets = {0, 0, 0};
    cloth.solver.setConstraints({pin});
    cloth.run(48);
    const double* v = cloth.solver.getVelocities(1);
    for (int i = 0; i < cloth.solver.dofCount; ++i) {
        // Free fall over 48 steps of 1/24 would reach about 19.4, so 20 leaves room for swinging
        // but not for growth. A NaN fails the comparison as well.
        ASSERT_LT(std::abs(v[i]), 20.0) << "coordinate " << i;
    }
}
