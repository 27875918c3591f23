/*
 * Checks a spring locator that measures from its own world position to a mesh vertex and draws
 * that distance as a line. The fixture feeds the locator's world matrix and a three-vertex second
 * mesh into the node. The tests then change vertex indices or the transform, pull the output plugs
 * and capture what is drawn. The last test connects and disconnects nodes of four types and looks
 * up by name which of them survive.
 */
#include "NodeScene.h"

#include "tests/host/MeshFixtures.h"

#include <maya/MDagPath.h>

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

#include <cmath>
#include <limits>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

class SpringTest : public NodeScene {
protected:
    void SetUp() override {
        NodeScene::SetUp();
        spring = create("wfSpringShape", "springShape");
        MDagPath::getAPathTo(spring, path);
        // Without this connection the node would not follow its transform, and the anchor
        // expectations below depend on it.
        ASSERT_TRUE(wfhost::connectPlugs(plug(path.transform(), "worldMatrix").elementByLogicalIndex(0),
                                         plug(spring, "inputMatrix")));
        plug(path.transform(), "translateX").setValue(5.0);
        // Seen from the locator at (5, 0, 0), vertex 1 is 4 away and vertex 2 is sqrt(16 + 4 + 4)
        // away. inMesh1 is left without a mesh, so end 1 has no vertex to find.
        ASSERT_TRUE(
            plug(spring, "inMesh2").setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 2, 2}}, {{0, 1, 2}})));
    }

    double currentLength() const { return plug(spring, "currentLength").asDouble(); }
    // Draws the locator once and returns its line primitives in drawing order, checking on the way
    // that GL state came back balanced. These checks are EXPECTs because an ASSERT cannot be used
    // in a function that returns a value.
    std::vector<wfhost::DrawnPrimitive> lines(M3dView::DisplayStatus status = M3dView::kDormant) const {
        const auto capture = wfhost::drawLocator(path, status);
        EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
        EXPECT_TRUE(capture.attributesBalanced);
        EXPECT_TRUE(capture.beginEndBalanced);
        return capture.ofKind(Kind::Line);
    }

    MObject spring;
    MDagPath path;
};

TEST_F(SpringTest, TheAnchorIsTheLocatorsPosition) {
    const MPlug anchor = plug(spring, "anchorPosition");
    EXPECT_EQ(anchor.child(0).asDouble(), 5.0);
    plug(path.transform(), "translateY").setValue(-2.0);
    EXPECT_EQ(anchor.child(1).asDouble(), -2.0);
    EXPECT_EQ(plug(spring, "originalLength").asDouble(), 0.0);
}

// Ends that name no vertex of their mesh stay at the locator; the icon is five zigzag sides.
TEST_F(SpringTest, EndsWithoutAVertexStayAtTheLocator) {
    // The length and the line are separate expectations: in the last case the length is still 4
    // from the locator to vertex 1, yet no line is drawn.
    const struct {
        int index1;
        int index2;
        double length;
        bool line;
    } cases[] = {
        {-1, -1, 0.0, false}, // a new node
        {3, -1, 0.0, false},  // index 3 of an unconnected mesh
        {-1, 3, 0.0, false},  // one past the three vertices of inMesh2
        {-1, 2, std::sqrt(16.0 + 4 + 4), true},
        {-7, 1, 4.0, true},
        {0, 1, 4.0, false}, // end 1 names a vertex of a mesh it does not have
    };
    for (const auto& c : cases) {
        plug(spring, "vertexIndex1").setValue(c.index1);
        plug(spring, "vertexIndex2").setValue(c.index2);
        EXPECT_DOUBLE_EQ(currentLength(), c.length) << c.index1 << " " << c.index2;
        const auto drawn = lines();
        // The five icon sides come first, so a sixth primitive is the line between the ends. The
        // ASSERT guards the indexing of drawn[0] below.
        ASSERT_EQ(drawn.size(), c.line ? 6u : 5u) << c.index1 << " " << c.index2;
        EXPECT_NEAR(drawn[0].vertices[0].position.distanceTo(MPoint(5 - 0.09, 0.06, 0)), 0.0, 1e-4);
        EXPECT_EQ(drawn[0].vertices[0].color, MColor(1, 0, 1));
    }
}

TEST_F(SpringTest, TheLineRunsFromTheLocatorToTheVertex) {
    plug(spring, "vertexIndex2").setValue(2);
    // The lead status gives yellow, where the dormant default of lines() gives magenta.
    const auto drawn = lines(M3dView::kLead);
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_NEAR(drawn[5].vertices[0].position.distanceTo(MPoint(5, 0, 0)), 0.0, 1e-4);
    EXPECT_NEAR(drawn[5].vertices[1].position.distanceTo(MPoint(1, 2, 2)), 0.0, 1e-4);
    EXPECT_EQ(drawn[5].vertices[0].color, MColor(1, 1, 0));
}

TEST_F(SpringTest, MovingTheLocatorChangesAnchorAndLength) {
    plug(spring, "vertexIndex2").setValue(1);
    EXPECT_DOUBLE_EQ(currentLength(), 4.0);
    plug(path.transform(), "translateX").setValue(3.0);
    EXPECT_DOUBLE_EQ(currentLength(), 2.0);
    EXPECT_EQ(plug(spring, "anchorPosition").child(0).asDouble(), 3.0);
}

// Colliders and springs mean nothing without what feeds them; a relation is kept for its switch.
TEST_F(SpringTest, CuttingTheLastIncomingConnectionDeletesColliderAndSpringsButNoRelation) {
    const MObject meshShape = create("mesh", "sourceShape");
    plug(meshShape, "inMesh").setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    const MPlug source = plug(meshShape, "outMesh");
    const struct {
        const char* type;
        const char* name;
        const char* destination;
        bool deleted;
    } cases[] = {{"wfColliderShape", "colliderShape", "input", true},
                 {"wfSpringShape", "otherSpringShape", "inMesh1", true},
                 {"wfAttachSpringShape", "attachShape", "targetMesh", true},
                 {"wfCollisionRelation", "relation", "object1", false}};
    for (const auto& c : cases) {
        const MObject node = create(c.type, c.name);
        const MPlug destination = plug(node, c.destination);
        // A relation's object1 takes the collisionRelation plug of a collider, while the other
        // three destinations take the mesh output.
        const MPlug from = std::string(c.destination) == "object1"
                               ? plug(create("wfColliderShape", "relatedShape"), "collisionRelation")
                               : source;
        ASSERT_TRUE(wfhost::connectPlugs(from, destination)) << c.type;
        ASSERT_TRUE(wfhost::disconnectPlugs(from, destination)) << c.type;
        // The node is looked up by name because its handle says nothing reliable once the node may
        // have been deleted.
        EXPECT_EQ(wfhost::findNode(c.name).isNull(), c.deleted) << c.type;
    }
}

} // namespace
