/*
 * Checks how keyed inputs blend between a start and an end copy, and how a frame split into
 * sub-steps uses those blends. The first test calls the blending functions alone; the fixture
 * prepares a solver with a keyed external force, so that after AdvanceFrame the last blend can be
 * read from externalForce.current and the cloth's path from the list of states. To key an input, a
 * direct set fills the current copy, then a set with interpolateInputs on takes that copy as the
 * start and its argument as the end.
 */
#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/InputBlending.h"
#include "solver/MaterialInput.h"
#include "solver/wfSolverAPI.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

ConstraintInput pointConstraint(bool active, std::vector<int> vertices, std::vector<double> targets) {
    ConstraintInput record;
    record.active = active;
    record.vertexIndices = std::move(vertices);
    record.targets = std::move(targets);
    return record;
}

SpringInput spring(bool active, double restLength) {
    SpringInput record;
    record.active = active;
    record.vertex1 = 0;
    record.vertex2 = 1;
    record.restLength = restLength;
    return record;
}

// Polls numbered from 1; answers true at `interruptAt`.
class InterruptAtPoll : public wfInterrupt {
public:
    explicit InterruptAtPoll(int interruptAt) : interruptAt_(interruptAt) {}
    // The count goes up before the comparison, so an interruptAt of 2 lets one poll pass, and
    // polls after the second answer false again.
    bool isInterruptRequested() override { return ++polls_ == interruptAt_; }

private:
    int interruptAt_;
    int polls_ = 0;
};

class FrameSteppingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prepareFallingCloth(solver, mergedSheet(3, 3)));
        // The external force of vertex 4 goes from (0, 0, 0) at the frame's start to (3, 6, 9) at its end.
        solver.interpolateInputs = true;
        // Nine vertices with three values each, so vertex 4 owns entries 12 to 14.
        std::vector<double> end(27, 0.0);
        end[12] = 3.0;
        end[13] = 6.0;
        end[14] = 9.0;
        solver.setExternalForce(end);
        solver.interpolateInputs = false;
    }

    ClothSolver solver;
    StepStats stats;
    StateSequence states;
};

} // namespace

// Numbers blend as start + f x (end - start), while the active flag comes from the end record
// whatever f is: the springs give 1 + 0.25 x (3 - 1) = 1.5 and are inactive a quarter of the way
// in.
TEST(InputBlendingTest, TheRuleAndTheRecordTables) {
    KeyedInput<std::vector<double>> field;
    field.start = {0, 0, 0};
    field.end = {2, 4, 6};
    blendKeyedInput(field, 0.5);
    EXPECT_EQ(field.current, (std::vector<double>{1, 2, 3}));
    blendKeyedInput(field, 0.0);
    EXPECT_EQ(field.current, field.start);
    field.start = {1};
    blendKeyedInput(field, 0.5);
    EXPECT_EQ(field.current, field.end) << "lists of different lengths take the end list";

    KeyedInput<std::vector<SpringInput>> springs;
    springs.start = {spring(true, 1.0)};
    springs.end = {spring(false, 3.0)};
    blendKeyedInput(springs, 0.25);
    EXPECT_FALSE(springs.current[0].active);
    EXPECT_EQ(springs.current[0].restLength, 1.5);

    KeyedInput<std::vector<ConstraintInput>> constraints;
    constraints.start = {pointConstraint(true, {0}, {0, 0, 0})};
    constraints.end = {pointConstraint(true, {0, 1}, {4, 4, 4, 8, 8, 8})};
    // One vertex at the start and two at the end leave no matching targets to blend, so the end's
    // six values are taken.
    blendKeyedInput(constraints, 0.5);
    EXPECT_EQ(constraints.current[0].targets, constraints.end[0].targets) << "vertex count changed";
    constraints.end = {pointConstraint(false, {0}, {4, 4, 4})};
    blendKeyedInput(constraints, 0.5);
    EXPECT_EQ(constraints.current[0].targets, (std::vector<double>{2, 2, 2}));
    EXPECT_FALSE(constraints.current[0].active);
}

TEST_F(FrameSteppingTest, OneOrNoSubStepIsOnePlainStep) {
    for (const unsigned subSteps : {0u, 1u}) {
        states.clear();
        // An impossible count, so that the check below fails unless the step writes its
        // statistics.
        stats.cgIterations = -1;
        ASSERT_EQ(solver.AdvanceFrame(stats, subSteps, states), 1);
        EXPECT_EQ(states.size(), 2u);
        EXPECT_NE(states[0], states[1]);
        EXPECT_GE(stats.cgIterations, 0);
        EXPECT_EQ(solver.externalForce.current[12], 0.0) << "no blending";
    }
}

TEST_F(FrameSteppingTest, SubStepsBlendUpToTheEndValues) {
    // Three sub-steps give four states, the start included. The force is compared exactly, so the
    // last factor must be 1 itself, not a sum of thirds that may round.
    ASSERT_EQ(solver.AdvanceFrame(stats, 3, states), 1);
    EXPECT_EQ(states.size(), 4u);
    EXPECT_EQ(solver.externalForce.current, solver.externalForce.end) << "the last sub-step has f = 1";
    std::vector<double> now;
    solver.saveState(now);
    EXPECT_EQ(states.back(), now);
}

// The second of three sub-steps has f = 1 - 1/3, counted back from the frame's end, which puts the
// y force at about 4. An interrupted sub-step still adds its state, so there are three states and
// the last two are equal.
TEST_F(FrameSteppingTest, InterruptedSubStepKeepsItsBlendAndTheCompletedStatistics) {
    InterruptAtPoll interrupt(2); // one poll per step here: the second sub-step is interrupted
    solver.interrupt = &interrupt;
    ASSERT_EQ(solver.AdvanceFrame(stats, 3, states), 0);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[1], states[2]) << "an interrupted step leaves the state as it was";
    EXPECT_EQ(solver.externalForce.current[13], blendValue(0.0, 6.0, 1.0 - 1 * (1.0 / 3)));
    EXPECT_GT(stats.totalSeconds, 0.0) << "the completed first sub-step";
}

// The second solver is the control: it gets the lists without B and B', so its records 0 and 1
// must match records 0 and 2 here. If B were dropped from the start list alone, C would stand
// opposite B' in the blend.
TEST_F(FrameSteppingTest, RecordsThatDoNotFitKeepTheirPlacesInTheBlend) {
    // Start {A, B, C} and end {A', B', C'}, where B names a vertex the 3 x 3 sheet lacks and B' fits.
    const std::vector<ConstraintInput> start = {pointConstraint(true, {0}, {0, 0, 0}),
                                                pointConstraint(true, {12}, {1, 1, 1}),
                                                pointConstraint(true, {2}, {2, 2, 2})};
    const std::vector<ConstraintInput> end = {pointConstraint(true, {0}, {3, 3, 3}),
                                              pointConstraint(true, {4}, {4, 4, 4}),
                                              pointConstraint(true, {2}, {5, 5, 5})};
    const auto key = [](ClothSolver& cloth, const std::vector<ConstraintInput>& first,
                        const std::vector<ConstraintInput>& second) {
        cloth.setConstraints(first);
        cloth.interpolateInputs = true;
        cloth.setConstraints(second);
        cloth.interpolateInputs = false;
    };
    // Both set calls lie inside the capture, so the single expected line also shows that B is not
    // reported again when its list becomes the start.
    testing::internal::CaptureStderr();
    key(solver, start, end);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Weftrix : constraint 1 skips its entries outside the mesh: vertex 12 is not in the mesh\n");
    ClothSolver withoutB;
    ASSERT_TRUE(prepareFallingCloth(withoutB, mergedSheet(3, 3)));
    key(withoutB, {start[0], start[2]}, {end[0], end[2]});

    for (const double f : {1.0 / 3.0, 2.0 / 3.0, 1.0}) {
        solver.InterpolateConstraints(f);
        withoutB.InterpolateConstraints(f);
        ASSERT_EQ(solver.constraints.current.size(), 3u);
        EXPECT_EQ(solver.constraints.current[0].targets, withoutB.constraints.current[0].targets) << f;
        EXPECT_EQ(solver.constraints.current[2].targets, withoutB.constraints.current[1].targets) << f;
        const ConstraintInput pair = blendRecords(start[1], end[1], f);
        EXPECT_EQ(solver.constraints.current[1].vertexIndices, pair.vertexIndices) << f;
        EXPECT_EQ(solver.constraints.current[1].targets, pair.targets) << f;
        // EvalA turns the current records into flags and held positions, so it runs after each
        // blend and before they are read.
        solver.EvalA();
        EXPECT_EQ(solver.constraintFlag[4], 1) << "B' fits, so the blended pair holds vertex 4";
        EXPECT_EQ(solver.constrainedPositions[3 * 4], pair.targets[0]) << f;
    }
    EXPECT_EQ(solver.constraints.current[0].targets, (std::vector<double>{3, 3, 3}));
}

// Converted to an unsigned count, -5 would mean billions of sub-steps. Two states, the start and
// the end, show that a single step was made.
TEST_F(FrameSteppingTest, FacadeCountsANegativeSubStepCountAsOne) {
    wfSolverAPI api;
    ASSERT_TRUE(api.setupMesh(mergedSheet(3, 3)));
    MaterialInput material;
    material.density = 1.0;
    ASSERT_TRUE(api.setMaterials({material}));
    ASSERT_EQ(api.advanceFrame(stats, -5, states), 1);
    EXPECT_EQ(states.size(), 2u);
}
