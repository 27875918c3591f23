/*
 * Opens the manipulator container of a testAim node and checks what it shows, what a drag writes
 * back and what it draws. The fixture's setters write the node's plugs, show opens a session on
 * the node, and a test then reads, drags or draws the manipulator in that session. The node works
 * in its own space and the manipulator in world space, so the node's input matrix is applied on
 * the way out and undone on the way back.
 */
#include "GeoScene.h"

#include <maya/MFnArrayData.h>
#include <maya/MFnDirectionManip.h>
#include <maya/MFnMatrixData.h>
#include <maya/MTransformationMatrix.h>

#include <wfhost/ManipDriver.h>

#include <cmath>

namespace {

class ManipTest : public GeoScene {
protected:
    void SetUp() override {
        GeoScene::SetUp();
        aim = create("testAim", "aimShape");
        const MVector first(1, 2, 3);
        // The first of these positions is where the arrow starts, so the expected start points
        // below are (1, 2, 3) taken through the input matrix.
        plug(aim, "initPositions").setValue(MFnVectorArrayData().create(MVectorArray(&first, 1)));
    }

    void setMatrix(const MMatrix& matrix) {
        plug(aim, "inputMatrix").setValue(MFnMatrixData().create(matrix));
    }
    void setAim(const MVector& v) {
        for (unsigned i = 0; i < 3; ++i) {
            plug(aim, "aimDirection").child(i).setValue(v[i]);
        }
    }
    MVector storedAim() const {
        const MPlug direction = plug(aim, "aimDirection");
        return MVector(direction.child(0).asDouble(), direction.child(1).asDouble(),
                       direction.child(2).asDouble());
    }

    std::unique_ptr<wfhost::ManipSession> show() {
        // A refused session comes back as null with the reason in this text. Callers must test the
        // pointer before using it, as the check here does not stop them.
        std::string error;
        auto session = wfhost::ManipSession::show(aim, error);
        EXPECT_TRUE(session) << error;
        return session;
    }

    static void expectNear(const MVector& actual, const MVector& expected) {
        EXPECT_NEAR((actual - expected).length(), 0.0, 1e-12)
            << actual.x << " " << actual.y << " " << actual.z;
    }

    MObject aim;
};

TEST_F(ManipTest, TheContainerShowsTheNodesDirectionInWorldSpace) {
    MMatrix shift;
    // Points are row vectors, so the translation stands in the last row. It moves the start point
    // from (1, 2, 3) to (6, 2, 3) but leaves the direction alone, which is then shown with length
    // 1 instead of 3.
    shift[3][0] = 5.0;
    setMatrix(shift);
    setAim(MVector(0, 0, 3));
    const auto session = show();
    ASSERT_TRUE(session);
    const MDagPath arrow = session->manip("directionManip");
    ASSERT_TRUE(arrow.isValid());
    EXPECT_TRUE(arrow.hasFn(MFn::kDirectionManip));
    EXPECT_EQ(arrow.fullPathName(), "|testAimManip1|directionManip");
    MFnDirectionManip manip(arrow);
    EXPECT_EQ(manip.startPointIndex(), 0u);
    EXPECT_EQ(manip.directionIndex(), 1u);
    EXPECT_EQ(manip.startPoint(), MPoint(6, 2, 3));
    expectNear(manip.direction(), MVector(0, 0, 1));
}

TEST_F(ManipTest, DraggingWritesThePlugThroughTheCallback) {
    MTransformationMatrix turn;
    // A quarter turn about z takes (x, y) to (-y, x). The aim (3, 0, 0) becomes (0, 1, 0) at unit
    // length, and the start (1, 2, 3) becomes (-2, 1, 3), then (-2, 1, 10) with the shift of 7.
    const double angles[3] = {0, 0, M_PI / 2};
    turn.setRotation(angles, MTransformationMatrix::kXYZ);
    turn.setTranslation(MVector(0, 0, 7), MSpace::kObject);
    setMatrix(turn.asMatrix());
    setAim(MVector(3, 0, 0));
    const auto session = show();
    ASSERT_TRUE(session);
    MFnDirectionManip manip(session->manip("directionManip"));
    expectNear(manip.direction(), MVector(0, 1, 0));
    EXPECT_NEAR(manip.startPoint().distanceTo(MPoint(-2, 1, 10)), 0.0, 1e-12);

    // The dragged value is in world space. Turned back, (0, 2, 0) is (2, 0, 0), stored as (1, 0,
    // 0); in the same way (-1, 0, 0) below is stored as (0, 1, 0).
    ASSERT_TRUE(session->drag(manip.directionIndex(), MVector(0, 2, 0)));
    expectNear(storedAim(), MVector(1, 0, 0)); // back in the node's space, of unit length
    ASSERT_TRUE(session->drag(manip.directionIndex(), MVector(-1, 0, 0)));
    expectNear(storedAim(), MVector(0, 1, 0));
    expectNear(manip.direction(), MVector(-1, 0, 0)); // the arrow shows what the plug now holds

    setAim(MVector(0, 0, 0));
    // The plug was changed outside a drag, so the session is told to read it again.
    ASSERT_TRUE(session->refresh());
    expectNear(manip.direction(), MVector(0, 0, 0)); // a zero direction is shown unscaled
    EXPECT_FALSE(session->drag(9, MVector(1, 0, 0))) << "no such manipulator value";
}

TEST_F(ManipTest, TheContainerDrawsItsArrowAndLabel) {
    setAim(MVector(0, 2, 0));
    const auto session = show();
    ASSERT_TRUE(session);
    const auto capture = session->draw();
    EXPECT_EQ(capture.glError, 0u);
    EXPECT_TRUE(capture.attributesBalanced);
    EXPECT_TRUE(capture.beginEndBalanced);
    // The arrow is a single line of length 1 from the start point, (1, 2, 3) to (1, 3, 3),
    // although the stored aim has length 2.
    const auto lines = capture.ofKind(wfhost::DrawnPrimitive::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(1, 2, 3)), 0.0, 1e-4);
    EXPECT_NEAR(lines[0].vertices[1].position.distanceTo(MPoint(1, 3, 3)), 0.0, 1e-4);
    ASSERT_EQ(capture.texts.size(), 1u);
    EXPECT_EQ(capture.texts[0].text, "Aim Direction");
    EXPECT_EQ(capture.texts[0].position, MPoint(1, 2, 3));
}

TEST_F(ManipTest, OnlyNodesInTheConnectTableShowAContainer) {
    std::string error;
    EXPECT_FALSE(wfhost::ManipSession::show(create("testLocator"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(wfhost::ManipSession::show(MObject(), error));
}

} // namespace
