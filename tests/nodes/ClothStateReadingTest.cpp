// The states the cloths store for a time come back by cloth into the solver node's states, and the
// supplied cloths are held where those states put them.
#include "GatheringNodeTypes.h"
#include "SolverScene.h"

#include "solver/ClothSolver.h"

#include <wfhost/HostControl.h>

#include <numeric>

namespace {

class ClothStateReadingTest : public SolverScene {
protected:
    void SetUp() override {
        SolverScene::SetUp();
        loadGatheringNodeTypes();
        first = addGridCloth(3, 3, 1.0, 0, "first", kClothStandIn);
        second = addGridCloth(2, 2, 1.0, 1, "second", kClothStandIn);
        build();
        build();
    }
    // The cloth offers `states` states of its n vertices, each value its position in the delivery plus
    // `base`.
    void offer(const MObject& cloth, int vertices, int states, double base, std::size_t length = 0) {
        ASSERT_TRUE(plug(cloth, "clothStateNumVertices").setValue(vertices));
        ASSERT_TRUE(plug(cloth, "clothStateNumSubframes").setValue(states));
        std::vector<double> values(length != 0 ? length : static_cast<std::size_t>(12 * vertices * states));
        std::iota(values.begin(), values.end(), base);
        setDoubles(plug(cloth, "clothStateVector"), values);
    }
    int read() {
        int supplied = -1;
        evaluate(
            [&](SolverProbe& probe, MDataBlock& block) { supplied = probe.readClothState(block.context()); });
        return supplied;
    }

    MObject first;
    MObject second;
};

TEST_F(ClothStateReadingTest, EachClothsStateLandsInItsRange) {
    offer(first, 9, 2, 0.0);
    offer(second, 4, 2, 1000.0);
    EXPECT_EQ(read(), 13);
    const StateSequence& states = solver().subframeStates;
    ASSERT_EQ(states.size(), 2u);
    ASSERT_EQ(states[0].size(), 13u * 12u);
    // Block b of state s of the first cloth starts at (b N) 3; the second cloth's after the first's 9.
    EXPECT_EQ(states[0][0], 0.0);
    EXPECT_EQ(states[0][13 * 3], 27.0);
    EXPECT_EQ(states[1][0], 108.0);
    EXPECT_EQ(states[0][9 * 3], 1000.0);
    EXPECT_EQ(states[1][13 * 3 + 9 * 3], 1000.0 + 48 + 12);
    EXPECT_TRUE(solver().clothEntries[0].updated);
    EXPECT_TRUE(solver().clothEntries[1].updated);
}

// A cloth whose state does not fit is passed over; the number of states comes from one that fits.
TEST_F(ClothStateReadingTest, OnlyFittingStatesAreTaken) {
    const struct {
        int vertices;
        int states;
        std::size_t length;
    } misfits[] = {{8, 1, 0}, {9, 1, 107}, {9, 0, 108}, {0, 1, 0}, {9, (1 << 30) + 1, 108}};
    for (const auto& misfit : misfits) {
        offer(first, misfit.vertices, misfit.states, 0.0, misfit.length);
        offer(second, 4, 1, 500.0);
        EXPECT_EQ(read(), 4) << misfit.vertices << " " << misfit.states;
        ASSERT_EQ(solver().subframeStates.size(), 1u);
        EXPECT_EQ(solver().subframeStates[0][0], 0.0);
        EXPECT_EQ(solver().subframeStates[0][9 * 3], 500.0);
        EXPECT_FALSE(solver().clothEntries[0].updated);
    }
    // The first cloth that fits sets the number of states.
    offer(first, 9, 3, 0.0);
    offer(second, 4, 1, 500.0);
    EXPECT_EQ(read(), 9);
    EXPECT_EQ(solver().subframeStates.size(), 3u);
    offer(first, 0, 0, 0.0);
    offer(second, 0, 0, 0.0);
    EXPECT_EQ(read(), 0);
    EXPECT_TRUE(solver().subframeStates.empty());
}

// States pair with cloths by index, never by position among connections.
TEST_F(ClothStateReadingTest, AnUnconnectedStateShiftsNoOtherCloth) {
    ASSERT_TRUE(run("disconnectAttr first.clothState solver.clothState[0]"));
    offer(first, 9, 1, 0.0);
    offer(second, 4, 1, 500.0);
    EXPECT_EQ(read(), 4);
    EXPECT_EQ(solver().subframeStates[0][9 * 3], 500.0);
    EXPECT_EQ(solver().suppliedVertices.length(), 4u);
    EXPECT_EQ(solver().suppliedVertices[0], 9);
}

TEST_F(ClothStateReadingTest, SuppliedClothsAreHeldAtTheirStates) {
    offer(second, 4, 1, 0.0);
    read();
    solver().holdSupplied = true;
    evaluate([](SolverProbe& probe, MDataBlock&) { probe.gatherConstraints(MDGContext::fsNormal); });
    const std::vector<ConstraintInput>& records = core().constraints.current;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].vertexIndices, (std::vector<int>{9, 10, 11, 12}));
    EXPECT_FALSE(records[0].soft);
    EXPECT_EQ(records[0].targets[0], 0.0);
    EXPECT_EQ(records[0].targets[3], 3.0);
}

} // namespace
