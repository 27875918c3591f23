/*
 * Checks the solver facade from outside: what a new one holds, what its setters pass on, and how
 * it behaves without a solver. Each test builds its own facade, so no state passes between tests.
 * Values are read back through the facade's getters or directly from the solver that clothSolver()
 * returns, which shows that a setter reached the solver itself.
 */
#include "solver/wfSolverAPI.h"

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"

namespace {

class CountingInterrupt : public wfInterrupt {
public:
    bool isInterruptRequested() override { return true; }
};

} // namespace

TEST(wfSolverAPITest, NewFacadeHoldsASolverWithConstructionDefaults) {
    const wfSolverAPI api;
    ASSERT_TRUE(api.isValid());
    EXPECT_DOUBLE_EQ(api.getTimeStep(), 1.0 / 90.0);
    EXPECT_EQ(api.getCurrentFrame(), -1);
    for (const int stamp : {api.getContactStateFrame(), api.getConstraintFrame(), api.getSpringFrame(),
                            api.getFieldFrame(), api.getGoalFrame(), api.getRestShapeFrame()}) {
        // Every stamp starts at -2 while the current frame starts at -1, so no stamp matches the
        // current frame before one is set.
        EXPECT_EQ(stamp, -2);
    }
    EXPECT_EQ(api.getVertexCount(), 0);
    EXPECT_EQ(pluginVersion(), 41);
}

TEST(wfSolverAPITest, FacadeWithoutSolverIsInvalid) {
    const wfSolverAPI api(nullptr);
    EXPECT_FALSE(api.isValid());
}

TEST(wfSolverAPITest, ForwardsSettingsTimeStepAndStamps) {
    wfSolverAPI api;
    api.setTimeStep(1.0 / 24.0);
    EXPECT_EQ(api.getTimeStep(), 1.0 / 24.0);
    // Setting the time step also rescales damping: 1/24 gives about 0.0278. The comparison is
    // exact, so the order of the multiplications matters.
    EXPECT_EQ(api.clothSolver()->dampingCoefficient, (2.0 / 3.0) * (1.0 / 24.0));

    SolverParameters settings;
    settings.maxCGIteration = 12;
    api.setParameters(settings);
    EXPECT_EQ(api.clothSolver()->parameters.maxCGIteration, 12);

    // Each setter gets a different number, so a setter that wrote to another's field would show up
    // below.
    api.setCurrentFrame(3);
    api.setConstraintFrame(4);
    api.setSpringFrame(5);
    api.setFieldFrame(6);
    api.setGoalFrame(7);
    api.setRestShapeFrame(8);
    EXPECT_EQ(api.getCurrentFrame(), 3);
    EXPECT_EQ(api.getConstraintFrame(), 4);
    EXPECT_EQ(api.getSpringFrame(), 5);
    EXPECT_EQ(api.getFieldFrame(), 6);
    EXPECT_EQ(api.getGoalFrame(), 7);
    EXPECT_EQ(api.getRestShapeFrame(), 8);
}

TEST(wfSolverAPITest, LendsAndTakesBackAnInterrupt) {
    wfSolverAPI api;
    CountingInterrupt lent;
    api.setInterrupt(&lent);
    EXPECT_EQ(api.clothSolver()->interrupt, &lent);
    // The facade holds a plain pointer to a local object, and passing null withdraws it before
    // that object is destroyed.
    api.setInterrupt(nullptr);
    EXPECT_EQ(api.clothSolver()->interrupt, nullptr);
}

TEST(wfSolverAPITest, BaseInterruptNeverInterrupts) {
    wfInterrupt base;
    base.beginComputation();
    EXPECT_FALSE(base.isInterruptRequested());
    base.endComputation();
}

TEST(wfSolverAPITest, ManyFacadesAreCreatedAndDestroyedCleanly) {
    for (int i = 0; i < 20; ++i) {
        wfSolverAPI api;
        ASSERT_TRUE(api.isValid());
        api.setTimeStep(0.01 * (i + 1));
    }
}
