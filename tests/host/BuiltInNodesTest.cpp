/*
 * Tests the transform and animation curve nodes by running scene commands and reading the results
 * through getAttr or plugs. Matrices are checked by moving points through them, with points as row
 * vectors on the left, so in a product the matrix nearest the point acts first. The curve tests
 * move the current time, and one also switches the linear unit, so the order of the commands
 * matters within a test.
 */
#include "TestScene.h"

#include <maya/MDoubleArray.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>

#include <numbers>

namespace {

using BuiltInNodesTest = TestScene;

// Rebuilds a matrix from the flat row-by-row list that getAttr gives: value 14 goes to [14 / 4][14
// % 4] = [3][2], the z translation. A failed or short answer leaves the remaining entries at the
// identity, and the failure is recorded without ending the test.
MMatrix matrixOf(const std::string& plugName) {
    MDoubleArray values;
    EXPECT_TRUE(MGlobal::executeCommand(MString(("getAttr " + plugName).c_str()), values)) << plugName;
    MMatrix matrix;
    for (unsigned i = 0; i < 16 && i < values.length(); ++i) {
        matrix[i / 4][i % 4] = values[i];
    }
    return matrix;
}

void expectPoint(const MPoint& actual, double x, double y, double z) {
    EXPECT_NEAR(actual.x, x, 1e-12);
    EXPECT_NEAR(actual.y, y, 1e-12);
    EXPECT_NEAR(actual.z, z, 1e-12);
}

TEST_F(BuiltInNodesTest, WorldMatricesChainThroughTheDag) {
    ASSERT_TRUE(run("createNode transform -n a; setAttr a.t 1 2 3"));
    ASSERT_TRUE(run("createNode transform -n b -p a; setAttr b.r 0 0 90; setAttr b.s 2 2 2"));
    ASSERT_TRUE(run("createNode testLag -n c -p b"));
    // Scaled by 2, turned a quarter about z (x goes to y), then moved by a's translation.
    expectPoint(MPoint(1, 0, 0) * matrixOf("b.worldMatrix[0]"), 1, 4, 3);
    EXPECT_TRUE(matrixOf("c.worldMatrix[0]").isEquivalent(matrixOf("b.worldMatrix[0]")))
        << "a shape sits where its transform puts it";
    EXPECT_TRUE((matrixOf("c.worldMatrix[0]") * matrixOf("c.worldInverseMatrix[0]")).isEquivalent(MMatrix()));
    EXPECT_TRUE(matrixOf("c.parentInverseMatrix[0]").isEquivalent(matrixOf("b.worldMatrix[0]").inverse()));

    // Moving a transform moves what lies below it; a new parent carries it along.
    ASSERT_TRUE(run("setAttr a.tx 10"));
    expectPoint(MPoint(0, 0, 0) * matrixOf("c.worldMatrix[0]"), 10, 2, 3);
    ASSERT_TRUE(run("createNode transform -n d; setAttr d.tz -3; parent b d"));
    // The parent command keeps b's local values, so a's translation drops out: (1, 0, 0) is scaled
    // to (2, 0, 0), turned to (0, 2, 0) and moved by d to (0, 2, -3).
    expectPoint(MPoint(1, 0, 0) * matrixOf("c.worldMatrix[0]"), 0, 2, -3);
}

TEST_F(BuiltInNodesTest, RotationsTurnRowVectorsRightHandedInXyzOrder) {
    ASSERT_TRUE(run("createNode transform -n t; setAttr t.rx 90"));
    expectPoint(MPoint(0, 1, 0) * matrixOf("t.matrix"), 0, 0, 1);
    ASSERT_TRUE(run("setAttr t.r 90 90 0"));
    // x first: y goes to z; then y: z goes to x.
    expectPoint(MPoint(0, 1, 0) * matrixOf("t.matrix"), 1, 0, 0);
}

TEST_F(BuiltInNodesTest, AnimationCurvesInterpolateTheirKeysInUserUnits) {
    ASSERT_TRUE(run("createNode transform -n t; createNode animCurveTL -n tx; createNode animCurveTA -n ry"));
    // The values are time and value pairs: tx runs 0, 10, 4 at frames 1, 11, 21, and ry goes from
    // 0 to 90 between frames 1 and 5.
    ASSERT_TRUE(run("setAttr -s 3 \"tx.ktv[0:2]\" 1 0 11 10 21 4; setAttr \"ry.ktv[0:1]\" 1 0 5 90"));
    ASSERT_TRUE(run("connectAttr tx.output t.tx; connectAttr ry.output t.ry"));
    // Frames before the first key and after the last hold the end values; frame 16 is halfway from
    // 10 to 4, so 7.
    const std::pair<double, double> cases[] = {{-5, 0}, {1, 0}, {6, 5}, {11, 10}, {16, 7}, {40, 4}};
    for (const auto& [frame, expected] : cases) {
        ASSERT_TRUE(run("currentTime " + std::to_string(frame)));
        double value = 0.0;
        ASSERT_TRUE(MGlobal::executeCommand("getAttr t.tx", value));
        EXPECT_DOUBLE_EQ(value, expected) << "frame " << frame;
    }
    const MPlug output = plug(wfhost::findNode("ry"), "output");
    // Frame 3 is halfway between the keys at 1 and 5, which gives 45 degrees. The context asks for
    // that time without moving the scene's current time, which the loop left at 40.
    EXPECT_DOUBLE_EQ(output.asDouble(MDGContext(MTime(3.0))), std::numbers::pi / 4.0)
        << "degrees in, radians out";
    EXPECT_DOUBLE_EQ(output.asDouble(), std::numbers::pi / 2.0)
        << "the normal value stays at the current time";
    ASSERT_TRUE(run("currentUnit -l m; currentTime 6"));
    // Frame 6 gives 5, now read as metres, and the plug answers in centimetres.
    EXPECT_DOUBLE_EQ(plug(wfhost::findNode("t"), "translateX").asDouble(), 500.0)
        << "key values are in the UI unit: metres now";
}

} // namespace
