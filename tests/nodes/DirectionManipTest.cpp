// The line and plane constraints' direction manipulators, shown, dragged and drawn through the host.
#include "ConstraintScene.h"

#include <maya/MFnDirectionManip.h>
#include <maya/MTransformationMatrix.h>

#include <wfhost/ManipDriver.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// One row for each node type under test. `direction` serves twice: as the attribute the
// manipulator edits and as the suffix of the test's name.
const struct ManipCase {
    const char* type;
    const char* direction;
    const char* label;
} kCases[] = {{"wfLineConstraintShape", "lineDirection", "Line Direction"},
              {"wfPlaneConstraintShape", "planeNormal", "Plane Normal Direction"}};

// Each test runs once per row of kCases. SetUp makes the node, the test sets its matrix and
// direction, and only then does show() open the manipulator on it.
class DirectionManipTest : public ConstraintScene, public ::testing::WithParamInterface<ManipCase> {
protected:
    void SetUp() override {
        ConstraintScene::SetUp();
        node = create(GetParam().type);
        // Two positions that differ, so an arrow placed at the second one or at an average would
        // miss the expected start point.
        setVectors(plug(node, "initPositions"), {{1, 2, 3}, {7, 7, 7}});
    }
    MPlug direction() const { return plug(node, GetParam().direction); }
    std::unique_ptr<wfhost::ManipSession> show() const {
        std::string error;
        // EXPECT_TRUE only records a failure and goes on, so a null session can be returned.
        // Callers assert on it before they use it.
        auto session = wfhost::ManipSession::show(node, error);
        EXPECT_TRUE(session) << error;
        return session;
    }
    static MMatrix quarterTurnAboutZ() {
        MTransformationMatrix turn;
        // The angles are radians. Maya multiplies row vectors from the left, so this turn takes
        // (x, y, z) to (-y, x, z).
        const double angles[3] = {0, 0, M_PI / 2};
        turn.setRotation(angles, MTransformationMatrix::kXYZ);
        return turn.asMatrix();
    }

    MObject node;
};

TEST_P(DirectionManipTest, ShowsTheDirectionInWorldSpaceAndStoresADragInTheNodesSpace) {
    // The turn applies first, then the shift: (1, 2, 3) becomes (-2, 1, 3) and then (-2, 1, 8).
    // The direction (3, 0, 0) turns to (0, 3, 0) and is shown at length 1; the shift does not
    // touch it.
    setMatrix(plug(node, "inputMatrix"), quarterTurnAboutZ() * translation(0, 0, 5));
    setTriple(direction(), {3, 0, 0});
    const auto session = show();
    ASSERT_TRUE(session);
    MFnDirectionManip manip(session->manip("directionManip"));
    EXPECT_TRUE(manip.startPoint().isEquivalent(MPoint(-2, 1, 8), 1e-12));
    EXPECT_TRUE(manip.direction().isEquivalent(MVector(0, 1, 0), 1e-12));
    // The drag is given in world space. Undoing the turn takes (0, 1, 0) back to (1, 0, 0).
    ASSERT_TRUE(session->drag(manip.directionIndex(), MVector(0, 1, 0)));
    EXPECT_TRUE(triple(direction()).isEquivalent(MVector(1, 0, 0), 1e-12)) << "in the node's space, unit";
    ASSERT_TRUE(session->drag(manip.directionIndex(), MVector(0, 0, -4)));
    EXPECT_TRUE(triple(direction()).isEquivalent(MVector(0, 0, -1), 1e-12));
    setTriple(direction(), {0, 0, 0});
    ASSERT_TRUE(session->refresh());
    EXPECT_EQ(manip.direction(), MVector(0, 0, 0)) << "a zero direction shows unscaled";
}

// A matrix that flattens space has no way back: the drag leaves the node's direction as it was.
TEST_P(DirectionManipTest, ADragUnderAFlatteningMatrixKeepsTheDirection) {
    // A default MMatrix is the identity, so clearing [1][1] drops y and leaves the matrix without
    // an inverse.
    MMatrix flat;
    flat[1][1] = 0.0;
    setMatrix(plug(node, "inputMatrix"), flat);
    setTriple(direction(), {0, 2, 0});
    const auto session = show();
    ASSERT_TRUE(session);
    MFnDirectionManip manip(session->manip("directionManip"));
    const MVector shown = manip.direction();
    // The direction (0, 2, 0) flattens to length 0, and dividing by that length would give NaN.
    EXPECT_TRUE(std::isfinite(shown.x) && std::isfinite(shown.y) && std::isfinite(shown.z));
    ASSERT_TRUE(session->drag(manip.directionIndex(), MVector(1, 0, 0)));
    EXPECT_EQ(triple(direction()), MVector(0, 2, 0));
}

TEST_P(DirectionManipTest, WithoutHeldPositionsTheArrowStartsAtTheOrigin) {
    // With no position to start from, the node's own origin is used, which the matrix moves to (1,
    // 1, 1).
    setVectors(plug(node, "initPositions"), {});
    setMatrix(plug(node, "inputMatrix"), translation(1, 1, 1));
    const auto session = show();
    ASSERT_TRUE(session);
    EXPECT_EQ(MFnDirectionManip(session->manip("directionManip")).startPoint(), MPoint(1, 1, 1));
    const auto capture = session->draw();
    ASSERT_EQ(capture.texts.size(), 1u);
    EXPECT_EQ(capture.texts[0].position, MPoint(1, 1, 1));
}

TEST_P(DirectionManipTest, DrawsTheArrowAndItsLabelAtTheFirstPositionInWorldSpace) {
    setMatrix(plug(node, "inputMatrix"), translation(0, 0, 10));
    const auto session = show();
    ASSERT_TRUE(session);
    const auto capture = session->draw();
    EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_TRUE(capture.beginEndBalanced);
    EXPECT_TRUE(capture.attributesBalanced);
    EXPECT_FALSE(capture.ofKind(wfhost::DrawnPrimitive::Kind::Line).empty());
    ASSERT_EQ(capture.texts.size(), 1u);
    EXPECT_EQ(capture.texts[0].text, GetParam().label);
    EXPECT_EQ(capture.texts[0].position, MPoint(1, 2, 13));
}

// GoogleTest needs a unique name of letters, digits or underscores for each row, and the attribute
// names fit that.
INSTANTIATE_TEST_SUITE_P(LineAndPlane, DirectionManipTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.direction); });

} // namespace
