/*
 * Checks velocity and acceleration derived from three positions one time step apart, first as a
 * plain function and then through a node that follows an animated transform. In the scene, a curve
 * drives the transform's x, and the node receives the world matrix and the scene time. Tests set
 * keys, move the time and read the outputs, which come in the transform's own axes. Since a
 * changed matrix alone computes nothing, a test that turns the transform must also move the time
 * before it reads.
 */
#include "nodes/constraints/BackwardDifferences.h"

#include "NodeScene.h"

#include <maya/MDGContext.h>

#include <limits>

namespace {

// p0 is the newest sample and p2 the oldest. The velocity is (p0 - p1) / dt and the acceleration
// (p0 - 2 p1 + p2) / dt². For "stopping" that is (2 - 4 + 0) / 4 = -0.5.
TEST(BackwardDifferencesTest, VelocityAndAccelerationOfThreeSamples) {
    const struct {
        const char* name;
        Vector3 p0, p1, p2;
        double dt;
        Vector3 velocity, acceleration;
    } cases[] = {
        {"at rest", {2, 3, 4}, {2, 3, 4}, {2, 3, 4}, 0.5, {0, 0, 0}, {0, 0, 0}},
        {"steady", {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1.0 / 24, {24, 0, 0}, {0, 0, 0}},
        {"starting", {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1.0 / 24, {24, 0, 0}, {576, 0, 0}},
        {"stopping", {0, 2, 0}, {0, 2, 0}, {0, 0, 0}, 2.0, {0, 0, 0}, {0, -0.5, 0}},
    };
    for (const auto& c : cases) {
        const weftrix::Kinematics k = weftrix::backwardDifferences(c.p0, c.p1, c.p2, c.dt);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(k.velocity[axis], c.velocity[axis], 1e-12) << c.name;
            // The tolerance is wider than for the velocity because dividing by dt² scales rounding
            // errors by up to 576 here.
            EXPECT_NEAR(k.acceleration[axis], c.acceleration[axis], 1e-9) << c.name;
        }
    }
}

TEST(BackwardDifferencesTest, SamplesThatAreNotFiniteGiveNoFiniteAnswer) {
    const double inf = std::numeric_limits<double>::infinity();
    const weftrix::Kinematics k = weftrix::backwardDifferences({inf, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1.0);
    // The axes are computed apart from each other, so an infinite x leaves y at zero.
    EXPECT_EQ(k.velocity.x, inf);
    EXPECT_EQ(k.velocity.y, 0.0);
}

class TransformKinematicsTest : public NodeScene {
protected:
    void SetUp() override {
        NodeScene::SetUp();
        // The connection from time1 makes currentTime reach the node; the matrix connection
        // supplies the positions.
        ASSERT_TRUE(run("createNode transform -n mover; createNode animCurveTL -n moverX; "
                        "connectAttr moverX.output mover.tx; createNode wfTransformKinematics -n kinematics; "
                        "connectAttr mover.worldMatrix[0] kinematics.inputTransform; "
                        "connectAttr time1.outTime kinematics.inputTime"));
        kinematics = wfhost::findNode("kinematics");
    }

    // Keys of the transform's x at whole frames, linear between them.
    static void key(const std::string& frameValuePairs, int count) {
        // The pairs are frame and value in turn, so "0 0 100 100" with a count of 2 moves one unit
        // a frame. The count has to match the number of pairs, as it sets both the size and the
        // index range.
        ASSERT_TRUE(run("setAttr -s " + std::to_string(count) +
                        " \"moverX.ktv[0:" + std::to_string(count - 1) + "]\" " + frameValuePairs));
    }
    // Reading the children pulls the node, so the values are those of the current time and not of
    // an earlier call.
    MVector vectorOf(const char* attribute) const {
        const MPlug p = plug(kinematics, attribute);
        return MVector(p.child(0).asDouble(), p.child(1).asDouble(), p.child(2).asDouble());
    }
    static void expectVector(const MVector& actual, const MVector& expected, const char* what) {
        EXPECT_NEAR((actual - expected).length(), 0.0, 1e-9)
            << what << " " << actual.x << " " << actual.y << " " << actual.z;
    }

    MObject kinematics;
};

TEST_F(TransformKinematicsTest, SteadyMotionInTheWorldAndInTheTransformsAxes) {
    key("0 0 100 100", 2);
    ASSERT_TRUE(run("currentTime 10"));
    expectVector(vectorOf("linearVelocity"), {24, 0, 0}, "velocity");
    expectVector(vectorOf("linearAcceleration"), {0, 0, 0}, "acceleration");
    // After a quarter turn about z, the world's x direction is the transform's -y, so 24 along x
    // becomes -24 along y. The step to frame 11 is what makes the node compute with the new
    // matrix.
    ASSERT_TRUE(run("setAttr mover.rz 90; currentTime 11"));
    expectVector(vectorOf("linearVelocity"), {0, -24, 0}, "velocity in the turned transform's axes");
}

TEST_F(TransformKinematicsTest, OneUnitAFrameAtThirtyFramesPerSecond) {
    // The unit is changed before the keys are set, so that they land on whole frames of the new
    // rate. One unit in 1/30 second is 30 units a second.
    ASSERT_TRUE(run("currentUnit -t ntsc"));
    key("0 0 100 100", 2);
    ASSERT_TRUE(run("currentTime 12"));
    expectVector(vectorOf("linearVelocity"), {30, 0, 0}, "velocity");
    expectVector(vectorOf("linearAcceleration"), {0, 0, 0}, "acceleration");
}

TEST_F(TransformKinematicsTest, AStartGivesAnAcceleration) {
    // At frame 9 the samples are 1, 0 and 0 for frames 9, 8 and 7, which gives 1 * 24 = 24 and 1 *
    // 24 * 24 = 576.
    key("0 0 8 0 9 1", 3);
    ASSERT_TRUE(run("currentTime 9"));
    expectVector(vectorOf("linearVelocity"), {24, 0, 0}, "velocity");
    expectVector(vectorOf("linearAcceleration"), {576, 0, 0}, "acceleration");
}

// The earlier samples are whole UI units back whatever unit the time value comes in.
TEST_F(TransformKinematicsTest, ATimeInAnotherUnitGivesTheSameValues) {
    key("0 0 8 0 9 1", 3);
    ASSERT_TRUE(run("disconnectAttr time1.outTime kinematics.inputTime"));
    // 9/24 second is frame 9 again. Stepping back by one unit of the incoming time would go a
    // whole second, to frame -15, and give a velocity of 1 instead of 24.
    ASSERT_TRUE(plug(kinematics, "inputTime").setValue(MTime(9.0 / 24.0, MTime::kSeconds)));
    expectVector(vectorOf("linearVelocity"), {24, 0, 0}, "velocity");
    expectVector(vectorOf("linearAcceleration"), {576, 0, 0}, "acceleration");
}

TEST_F(TransformKinematicsTest, OnlyTheTimeMakesTheOutputsComputeAgain) {
    key("0 0 100 100", 2);
    ASSERT_TRUE(run("currentTime 10"));
    expectVector(vectorOf("linearVelocity"), {24, 0, 0}, "velocity");
    ASSERT_TRUE(run("setAttr mover.rz 90"));
    // The old value is expected here although the transform has turned; the same turn shows after
    // the next change of time.
    expectVector(vectorOf("linearVelocity"), {24, 0, 0}, "a new matrix alone computes nothing");
    ASSERT_TRUE(run("currentTime 11"));
    expectVector(vectorOf("linearVelocity"), {0, -24, 0}, "the next time does");
}

TEST_F(TransformKinematicsTest, AngularOutputsStayZeroAndTheirRequestSucceeds) {
    key("0 0 100 100", 2);
    ASSERT_TRUE(run("currentTime 10"));
    for (const char* attribute : {"angularVelocity", "angularAcceleration"}) {
        MStatus status;
        // Asks for the plug with a status, since a failed request could also return zero and pass
        // unnoticed.
        const double x = plug(kinematics, attribute).child(0).asDouble(MDGContext::fsNormal, &status);
        EXPECT_TRUE(status) << attribute;
        EXPECT_EQ(x, 0.0) << attribute;
        expectVector(vectorOf(attribute), {0, 0, 0}, attribute);
    }
    expectVector(vectorOf("linearVelocity"), {24, 0, 0}, "the linear outputs are refreshed");
}

} // namespace
