/*
 * Checks that the host counts its own times in the UI unit, here PAL frames, and that a
 * computation can be interrupted only if it was begun that way. The unit is shared by the whole
 * process, so TearDown puts film back for tests outside this fixture.
 */
#include "TestScene.h"

#include <maya/MAnimControl.h>
#include <maya/MComputation.h>

namespace {

// The host's own times follow the UI unit; only MTime(double) without a unit means film frames.
class TimeUnitTest : public TestScene {
protected:
    void SetUp() override {
        // Has to come before the PAL unit is set, because the base sets film.
        TestScene::SetUp();
        MTime::setUIUnit(MTime::kPALFrame);
    }
    void TearDown() override { MTime::setUIUnit(MTime::kFilm); }
};

TEST_F(TimeUnitTest, FramesOfThePalSceneAreFramesOfTwentyFivePerSecond) {
    // 10 frames at 25 per second are 0.4 s; film frames would give about 0.417 s.
    ASSERT_TRUE(MGlobal::viewFrame(10.0));
    EXPECT_DOUBLE_EQ(MAnimControl::currentTime().as(MTime::kSeconds), 0.4);
    EXPECT_DOUBLE_EQ(plug(wfhost::findNode("time1"), "outTime").asMTime().as(MTime::kSeconds), 0.4);
    ASSERT_TRUE(run("createNode testScale -n s; setAttr s.tm 5")) << errors();
    const MObject scale = wfhost::findNode("s");
    EXPECT_DOUBLE_EQ(plug(scale, "time").asMTime().as(MTime::kSeconds), 0.2);
    EXPECT_DOUBLE_EQ(plug(scale, "output").asDouble(), 7.0) << "compute reads 5 frames: 1 * 2 + 5";
    // The reset keeps the PAL unit, so frame 1 is 1/25 s.
    wfhost::resetScene();
    EXPECT_DOUBLE_EQ(MAnimControl::currentTime().as(MTime::kSeconds), 0.04)
        << "a new scene starts at frame 1";
}

TEST_F(TimeUnitTest, ComputationsAreInterruptibleUnlessToldOtherwise) {
    MComputation computation;
    computation.beginComputation();
    wfhost::requestInterrupt();
    EXPECT_TRUE(computation.isInterruptRequested());
    computation.endComputation();
    MComputation steady;
    // The second argument makes the computation uninterruptible, so the request below goes unseen.
    steady.beginComputation(false, false);
    wfhost::requestInterrupt();
    EXPECT_FALSE(steady.isInterruptRequested());
    steady.endComputation();
}

} // namespace
