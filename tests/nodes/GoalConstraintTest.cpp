// The goal constraint node: its check against the cloth, the repair of its maps, its moved goal mesh and
// its drawing.
#include "ConstraintScene.h"

#include "tests/host/MeshFixtures.h"

#include <maya/MDGContext.h>

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

// A unit square of four vertices and one face at height z. Goal and cloth built from it have equal
// vertex counts whatever their heights.
MObject square(double z = 0.0) {
    return makeMesh({{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}}, {{0, 1, 2, 3}});
}

// Starts from a matching pair, the goal at z = 2 above a cloth at z = 0, so a test has to change
// only the input it is about.
class GoalConstraintTest : public ConstraintScene {
protected:
    void SetUp() override {
        ConstraintScene::SetUp();
        goal = create("wfGoalConstraintShape", "goalShape");
        ASSERT_TRUE(plug(goal, "inputGoalMesh").setValue(square(2.0)));
        ASSERT_TRUE(plug(goal, "clothMesh").setValue(square()));
    }
    // Reading the output plug is what makes the node compute, and with it check the meshes and
    // repair the maps; some tests call this for that effect alone. After a failed computation the
    // points are those of the last good mesh, so pass a status to tell the two apart.
    MPointArray goalPoints(MStatus* status = nullptr) const {
        const MObject mesh = plug(goal, "outputGoalMesh").asMObject(MDGContext::fsNormal, status);
        MPointArray points;
        MFnMesh(mesh).getPoints(points);
        return points;
    }

    MObject goal;
};

TEST_F(GoalConstraintTest, EmptyMapsBecomeOnesAndRightLengthMapsStay) {
    // Four entries fit the four vertices, while the strength and force limit maps are left empty
    // for the node to fill.
    setDoubles(plug(goal, "dampingMap"), {0.5, 0.25, 0.125, 2.0});
    // Comparing handles shows identity: a rewritten map with equal numbers would pass the value
    // check but not this one.
    const MObject kept = plug(goal, "dampingMap").asMObject();
    const MPointArray points = goalPoints();
    ASSERT_EQ(points.length(), 4u);
    EXPECT_EQ(points[2], MPoint(1, 1, 2));
    EXPECT_EQ(doubles(plug(goal, "strengthMap")), std::vector<double>(4, 1.0));
    EXPECT_EQ(doubles(plug(goal, "forceLimitMap")), std::vector<double>(4, 1.0));
    EXPECT_EQ(doubles(plug(goal, "dampingMap")), (std::vector<double>{0.5, 0.25, 0.125, 2.0}));
    EXPECT_EQ(plug(goal, "dampingMap").asMObject(), kept) << "the same data, untouched";
    // One entry for four vertices is a wrong length, and the map is replaced as a whole: the 3.0
    // is not kept for vertex 0. The new goal mesh makes the output stale, so the next read
    // computes again.
    setDoubles(plug(goal, "strengthMap"), {3.0});
    ASSERT_TRUE(plug(goal, "inputGoalMesh").setValue(square(1.0)));
    goalPoints();
    EXPECT_EQ(doubles(plug(goal, "strengthMap")), std::vector<double>(4, 1.0));
}

TEST_F(GoalConstraintTest, TheGoalMeshIsMovedByTheMatrix) {
    // A first result under the unset matrix makes the next read prove that a matrix change alone
    // causes a new computation. Vertex 1 then goes from (1, 0, 2) to (2, 2, 5).
    goalPoints();
    setMatrix(plug(goal, "inputMatrix"), translation(1, 2, 3));
    EXPECT_EQ(goalPoints()[1], MPoint(2, 2, 5));
    // A projective matrix stores the points it stands for.
    MMatrix projective;
    // With row vectors this entry makes w = x + 1. Vertex 1 becomes (1, 0, 2, 2) and is stored
    // divided as (0.5, 0, 1); vertex 0 has x = 0, hence w = 1, and stays put.
    projective[0][3] = 1.0;
    setMatrix(plug(goal, "inputMatrix"), projective);
    const MPointArray points = goalPoints();
    EXPECT_EQ(points[1], MPoint(0.5, 0, 1));
    EXPECT_EQ(points[0], MPoint(0, 0, 2));
}

TEST_F(GoalConstraintTest, AGoalThatDoesNotMatchTheClothChangesNothing) {
    const MPointArray before = goalPoints();
    const std::vector<double> strength = doubles(plug(goal, "strengthMap"));
    // The fifth vertex belongs to no face, so the mismatch lies in the vertex count alone: 5
    // against 4.
    ASSERT_TRUE(
        plug(goal, "inputGoalMesh")
            .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}}, {{0, 1, 2, 3}})));
    // Emptied so that a repair would be visible: the comparison of the meshes has to come before
    // any map is touched.
    setDoubles(plug(goal, "strengthMap"), {});
    MStatus status;
    const MPointArray after = goalPoints(&status);
    EXPECT_FALSE(status);
    EXPECT_EQ(after.length(), before.length()) << "the last goal mesh stays";
    EXPECT_EQ(errors(), std::vector<std::string>{"Goal mesh doesn't match the cloth mesh"});
    EXPECT_TRUE(doubles(plug(goal, "strengthMap")).empty()) << "no map is repaired";
}

// Two missing meshes have the same vertex count, but there is nothing to copy: the node fails quietly.
TEST_F(GoalConstraintTest, AMissingMeshFailsWithoutRepairingAnything) {
    for (const char* missing : {"inputGoalMesh", "clothMesh"}) {
        // A new node for each round has no earlier goal mesh to fall back on, and its maps are
        // still empty.
        const MObject bare = create("wfGoalConstraintShape");
        // The comparison goes through std::string because two char pointers would compare
        // addresses. The result points to a literal, so it outlives the temporary.
        const char* other = std::string(missing) == "clothMesh" ? "inputGoalMesh" : "clothMesh";
        ASSERT_TRUE(plug(bare, other).setValue(square()));
        MStatus status;
        plug(bare, "outputGoalMesh").asMObject(MDGContext::fsNormal, &status);
        EXPECT_FALSE(status) << missing;
        EXPECT_TRUE(doubles(plug(bare, "strengthMap")).empty()) << missing;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(GoalConstraintTest, DrawsEveryGoalPointAndItsIconAtTheUpperCorner) {
    // Moves the upper corner of the goal from (1, 1, 2) to (2, 1, 2), where the icon's first
    // vertex is then expected: the drawing follows the moved mesh, not the input.
    setMatrix(plug(goal, "inputMatrix"), translation(1, 0, 0));
    for (const auto status : {M3dView::kDormant, M3dView::kLead}) {
        const auto capture = wfhost::drawLocator(pathOf(goal), status);
        EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
        EXPECT_TRUE(capture.attributesBalanced);
        EXPECT_TRUE(capture.beginEndBalanced);
        EXPECT_EQ(capture.ofKind(Kind::Point).size(), 4u);
        const auto lines = capture.ofKind(Kind::Line);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(2, 1, 2)), 0.0, 1e-4);
        EXPECT_EQ(lines[0].vertices[0].color, status == M3dView::kLead ? MColor(1, 1, 0) : MColor(1, 0, 1));
    }
    // Two meshes without vertices do match. There is no point to draw and no corner to hang the
    // icon on, so the icon falls back to the origin.
    const MObject empty = create("wfGoalConstraintShape");
    ASSERT_TRUE(plug(empty, "inputGoalMesh").setValue(makeMesh({}, {})));
    ASSERT_TRUE(plug(empty, "clothMesh").setValue(makeMesh({}, {})));
    const auto capture = wfhost::drawLocator(pathOf(empty), M3dView::kDormant);
    EXPECT_TRUE(capture.ofKind(Kind::Point).empty());
    const auto lines = capture.ofKind(Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint::origin), 0.0, 1e-4);
}

} // namespace
