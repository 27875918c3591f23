/*
 * Reads outputs of one node both at the current time and at another time, and counts how many
 * computes the reads cost. Setup ties the node to time1 and puts the current time at frame 3, so a
 * value belonging to another frame is easy to tell apart. Passing true to the compute counter also
 * restarts it, so each later count covers just the reads made since.
 */
#include "TestScene.h"

#include <maya/MAnimControl.h>
#include <maya/MDGContext.h>

namespace {

// A node whose compute writes its own outputs through plugs, read at a time other than the current one.
class OtherTimeTest : public TestScene {
protected:
    void SetUp() override {
        TestScene::SetUp();
        state = create("testState", "state");
        ASSERT_TRUE(wfhost::connectPlugs(plug(wfhost::findNode("time1"), "outTime"), plug(state, "time")));
        MAnimControl::setCurrentTime(MTime(3.0, MTime::uiUnit()));
    }
    MObject state;
};

TEST_F(OtherTimeTest, PlugWritesOfAComputeAtAnotherTimeStayInThatEvaluation) {
    const MPlug frame = plug(state, "frame");
    EXPECT_DOUBLE_EQ(frame.asDouble(), 3.0);
    EXPECT_DOUBLE_EQ(frame.asDouble(MDGContext(MTime(6.0, MTime::uiUnit()))), 6.0);
    EXPECT_DOUBLE_EQ(plug(state, "half").asDouble(MDGContext(MTime(6.0, MTime::uiUnit()))), 3.0);
    // One compute for the read at frame 3 and one for each of the two reads at frame 6.
    EXPECT_EQ(computes(true), 3);
    EXPECT_DOUBLE_EQ(frame.asDouble(), 3.0);
    EXPECT_DOUBLE_EQ(plug(state, "negated").asDouble(), -3.0);
    EXPECT_EQ(computes(), 0) << "the normal values stayed clean";
}

TEST_F(OtherTimeTest, PlugsOfOneNodeReadAtOneOtherTimeInOneComputeShareOneEvaluation) {
    const MObject probe = create("testProbe");
    ASSERT_TRUE(wfhost::connectPlugs(plug(state, "frame"), plug(probe, "a")));
    ASSERT_TRUE(wfhost::connectPlugs(plug(state, "half"), plug(probe, "b")));
    ASSERT_TRUE(wfhost::connectPlugs(plug(state, "negated"), plug(probe, "c")));
    // Drops the computes made while connecting, so the count below belongs to the pull of sum
    // alone.
    computes(true);
    EXPECT_DOUBLE_EQ(plug(probe, "sum").asDouble(), 1.0); // frame 2: 2 + 1 - 2
    EXPECT_EQ(computes(), 2) << "the probe once and the state once, at frame 2";
    EXPECT_DOUBLE_EQ(plug(state, "frame").asDouble(), 3.0);
}

} // namespace
