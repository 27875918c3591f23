/*
 * Checks how the attach spring node ties chosen source vertices to points on a target mesh, and
 * how it measures the distance to them later. The fixture feeds two small meshes and a list of
 * source ids into one node, and the tests read its outputs through plugs. Evaluation is lazy, so
 * the first read of an output makes the binding; tests that then move a mesh or save the scene
 * therefore read once beforehand. The binding is a set of flat arrays with three target ids, two
 * weights and one rest length per source vertex, while the current lengths follow the meshes.
 */
#include "NodeScene.h"

#include "tests/host/MeshFixtures.h"

#include <maya/MDGContext.h>
#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

// A target of two quads in z = 0, (0..2) x (0..1), and a source of four points above and around it.
MObject targetQuads() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                    {{0, 1, 4, 3}, {1, 2, 5, 4}});
}

// Vertex 0 is above the target's plane, 1 below it, 2 on it, and 3 and 4 lie in the plane but past
// the target's edge.
MObject sourcePoints() {
    return makeMesh({{0.25, 0.5, 1}, {1.75, 0.25, -0.5}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}},
                    {{0, 1, 2}, {0, 3, 4}});
}

// The quads are cut into the triangles T0 = (0, 1, 4), T1 = (0, 4, 3), T2 = (1, 2, 5), T3 = (1, 5, 4), with
// the target's own ids. Source vertex 0 lies over T1, 1 under T2; 2 is target vertex 4, 3 is nearest to
// target vertex 0 and 4 to target vertex 1, and T0, the lowest triangle holding each, takes them.
const std::vector<int> kBoundIds{0, 4, 3, 1, 2, 5, 0, 1, 4, 0, 1, 4, 0, 1, 4};
// Each row stores the weights of its first two ids, and the third is what is left to 1. Row 0 has
// 0.5, 0.25 and so 0.25 on vertices 0, 4 and 3, which gives (0.25, 0.5, 0), the point right under
// source vertex 0. A row of 0, 0 puts everything on its third id.
const std::vector<double> kWeights{0.5, 0.25, 0.25, 0.5, 0, 0, 1, 0, 0, 1};

class AttachSpringTest : public NodeScene {
protected:
    void SetUp() override {
        NodeScene::SetUp();
        source = create("mesh", "sourceShape");
        target = create("mesh", "targetShape");
        ASSERT_TRUE(plug(source, "inMesh").setValue(sourcePoints()));
        ASSERT_TRUE(plug(target, "inMesh").setValue(targetQuads()));
        attach = create("wfAttachSpringShape", "attachShape");
        ASSERT_TRUE(wfhost::connectPlugs(plug(source, "outMesh"), plug(attach, "sourceMesh")));
        ASSERT_TRUE(wfhost::connectPlugs(plug(target, "outMesh"), plug(attach, "targetMesh")));
        setInts(plug(attach, "sourceVertexIds"), {0, 1, 2, 3, 4});
    }

    std::vector<int> boundIds() const { return ints(plug(attach, "outputVertexIds")); }
    std::vector<double> weights() const { return doubles(plug(attach, "outputBarycentricCoord")); }
    std::vector<double> restLengths() const { return doubles(plug(attach, "outputRestLength")); }
    std::vector<double> currentLengths() const { return doubles(plug(attach, "currentLength")); }

    MObject source;
    MObject target;
    MObject attach;
};

TEST_F(AttachSpringTest, BindsEachSourceVertexToItsClosestPointOnTheTargetsTriangles) {
    EXPECT_EQ(boundIds(), kBoundIds);
    const std::vector<double> b = weights();
    ASSERT_EQ(b.size(), kWeights.size());
    for (std::size_t k = 0; k < b.size(); ++k) {
        EXPECT_NEAR(b[k], kWeights[k], 1e-15) << k;
    }
    const std::vector<double> rest = restLengths();
    // Source vertex 3 at (-1, -1, 0) is nearest to the corner (0, 0, 0), hence the root of 2. The
    // others are straight distances along one axis.
    const std::vector<double> expectedRest{1.0, 0.5, 0.0, std::sqrt(2.0), 1.0};
    const std::vector<double> current = currentLengths();
    ASSERT_EQ(rest.size(), 5u);
    ASSERT_EQ(current.size(), 5u);
    for (unsigned j = 0; j < 5; ++j) {
        EXPECT_NEAR(rest[j], expectedRest[j], 1e-14) << j;
        EXPECT_NEAR(current[j], rest[j], 1e-12) << j;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(AttachSpringTest, DeformingTheTargetKeepsTheBindingAndChangesTheCurrentLengths) {
    const std::vector<int> ids = boundIds();
    const std::vector<double> b = weights();
    const std::vector<double> rest = restLengths();
    const MPlug pnts = plug(target, "pnts");
    // Values in pnts are offsets added to the mesh's points, so this lowers the whole target to z
    // = -1 without replacing its inMesh.
    for (unsigned vertex = 0; vertex < 6; ++vertex) {
        pnts.elementByLogicalIndex(vertex).child(2).setValue(-1.0);
    }
    EXPECT_EQ(boundIds(), ids);
    EXPECT_EQ(weights(), b);
    EXPECT_EQ(restLengths(), rest);
    const std::vector<double> current = currentLengths();
    ASSERT_EQ(current.size(), 5u);
    // Source vertex 0 at z = 1 is now 2 away, and vertex 2 at z = 0 is 1 away. Row 1 would prove
    // nothing: its vertex at z = -0.5 is 0.5 from the plane both before and after.
    EXPECT_NEAR(current[0], 2.0, 1e-12);
    EXPECT_NEAR(current[2], 1.0, 1e-12);
}

TEST_F(AttachSpringTest, ANewSourceListRebindsAgainstTheMeshesAsTheyAreThen) {
    // Read for its effect: it makes the binding while the target is still at z = 0.
    boundIds();
    for (unsigned vertex = 0; vertex < 6; ++vertex) {
        plug(target, "pnts").elementByLogicalIndex(vertex).child(2).setValue(-1.0);
    }
    EXPECT_NEAR(restLengths()[0], 1.0, 1e-14) << "moving the target does not rebind";
    // Setting the list is what asks for a new binding. It replaces all five rows with one,
    // measured from z = 1 to the lowered target at z = -1.
    setInts(plug(attach, "sourceVertexIds"), {0});
    EXPECT_EQ(boundIds(), (std::vector<int>{0, 4, 3}));
    ASSERT_EQ(restLengths().size(), 1u);
    EXPECT_NEAR(restLengths()[0], 2.0, 1e-14);
}

TEST_F(AttachSpringTest, AnEmptyListBindsNothingAndNoArrayFails) {
    setInts(plug(attach, "sourceVertexIds"), {});
    EXPECT_TRUE(boundIds().empty());
    EXPECT_TRUE(weights().empty());
    EXPECT_TRUE(restLengths().empty());
    EXPECT_TRUE(currentLengths().empty());
    // This node has neither meshes nor a list, unlike the one above whose list is set but empty.
    // Its outputs fail, yet without an error message.
    const MObject bare = create("wfAttachSpringShape", "bareShape");
    MStatus status;
    plug(bare, "currentLength").asMObject(MDGContext::fsNormal, &status);
    EXPECT_FALSE(status);
    plug(bare, "output").child(0).asMObject(MDGContext::fsNormal, &status);
    EXPECT_FALSE(status);
    EXPECT_TRUE(errors().empty());
}

// Source ids come from the scene: one that names no vertex fails the binding, which writes nothing.
TEST_F(AttachSpringTest, ASourceIdOutsideTheSourceMeshFailsTheBinding) {
    const std::vector<int> ids = boundIds();
    // The source has vertices 0 to 4, so 5 is the first id past the end. The valid 0 ahead of the
    // bad id does not save the list.
    for (const int bad : {-1, 5, 1 << 30}) {
        wfhost::clearMessages();
        setInts(plug(attach, "sourceVertexIds"), {0, bad});
        MStatus status;
        plug(attach, "outputVertexIds").asMObject(MDGContext::fsNormal, &status);
        EXPECT_FALSE(status) << bad;
        EXPECT_EQ(errors().size(), 1u) << bad;
        plug(attach, "currentLength").asMObject(MDGContext::fsNormal, &status);
        EXPECT_FALSE(status) << bad;
    }
}

// A stored binding that no longer fits the meshes gives no current lengths and draws no line for its bad row.
TEST_F(AttachSpringTest, AStoredBindingThatDoesNotFitGivesNoLengths) {
    // The binding must exist before the cases overwrite it, so that their arrays stand in for a
    // stored one.
    boundIds();
    const auto with = [](std::size_t index, int id) {
        std::vector<int> ids = kBoundIds;
        ids[index] = id;
        return ids;
    };
    // Each case spoils exactly one row: a missing last entry hits row 4, index 7 is in row 2 and
    // index 3 in row 1. The target has six vertices, so id 6 is the first one it lacks.
    const struct {
        const char* name;
        std::vector<int> ids;
        std::vector<double> weights;
    } cases[] = {
        {"too few ids", std::vector<int>(kBoundIds.begin(), kBoundIds.end() - 1), kWeights},
        {"too few weights", kBoundIds, std::vector<double>(kWeights.begin(), kWeights.end() - 1)},
        {"an id past the target", with(7, 6), kWeights},
        {"a negative id", with(3, -1), kWeights},
    };
    MDagPath path;
    MDagPath::getAPathTo(attach, path);
    for (const auto& c : cases) {
        setInts(plug(attach, "outputVertexIds"), c.ids);
        setDoubles(plug(attach, "outputBarycentricCoord"), c.weights);
        // Touching the source makes the lengths compute again; the binding is not remade.
        plug(source, "pnts").elementByLogicalIndex(0).child(0).setValue(0.0);
        MStatus status;
        plug(attach, "currentLength").asMObject(MDGContext::fsNormal, &status);
        EXPECT_FALSE(status) << c.name;
        EXPECT_EQ(ints(plug(attach, "outputVertexIds")), c.ids) << c.name;
        const auto capture = wfhost::drawLocator(path, M3dView::kActive);
        EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
        // The bad row loses its line but not its point, because points are drawn at the source
        // vertices, which are all still valid.
        EXPECT_EQ(capture.ofKind(Kind::Line).size(), 5u + 4u) << c.name << ": the icon and four good rows";
        EXPECT_EQ(capture.ofKind(Kind::Point).size(), 5u) << c.name;
    }
}

TEST_F(AttachSpringTest, ATargetWithoutTrianglesCannotBeBoundTo) {
    // The three corners lie on one line, so the only polygon has no area and yields no triangle to
    // search.
    ASSERT_TRUE(plug(target, "inMesh").setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}})));
    MStatus status;
    plug(attach, "outputVertexIds").asMObject(MDGContext::fsNormal, &status);
    EXPECT_FALSE(status);
    EXPECT_EQ(errors(), std::vector<std::string>{"getClosestPoint  failed"});
}

TEST_F(AttachSpringTest, DrawsItsSpringsAndItsIconAtTheFirstSourceVertex) {
    MDagPath path;
    MDagPath::getAPathTo(attach, path);
    const auto selected = wfhost::drawLocator(path, M3dView::kLead);
    EXPECT_TRUE(selected.attributesBalanced);
    EXPECT_TRUE(selected.beginEndBalanced);
    const auto points = selected.ofKind(Kind::Point);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points[3].vertices[0].position.distanceTo(MPoint(-1, -1, 0)), 0.0, 1e-4);
    const auto lines = selected.ofKind(Kind::Line);
    // The icon's five lines come first, then one line per spring, so index 5 is the spring of
    // source vertex 0 and its second end is the bound point on the target.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(0.25 - 0.09, 0.5 + 0.06, 1)), 0.0, 1e-4);
    EXPECT_NEAR(lines[5].vertices[1].position.distanceTo(MPoint(0.25, 0.5, 0)), 0.0, 1e-4);
    EXPECT_EQ(lines[5].vertices[1].color, MColor(1, 1, 0));
    const auto dormant = wfhost::drawLocator(path, M3dView::kDormant);
    EXPECT_TRUE(dormant.ofKind(Kind::Point).empty());
    EXPECT_EQ(dormant.ofKind(Kind::Line)[0].vertices[0].color, MColor(1, 0, 1));
}

// The binding is stored with the scene: opening it again with the target moved keeps it.
TEST_F(AttachSpringTest, AReopenedSceneKeepsItsBinding) {
    const std::vector<int> ids = boundIds();
    const std::vector<double> b = weights();
    const std::vector<double> rest = restLengths();
    const std::string file = (std::filesystem::temp_directory_path() / "attach-spring-binding.wfa").string();
    ASSERT_TRUE(MFileIO::saveAs(file.c_str()));
    ASSERT_TRUE(MFileIO::open(file.c_str()));
    std::remove(file.c_str());
    const MObject reopened = wfhost::findNode("attachShape");
    ASSERT_FALSE(reopened.isNull());
    // Opening the file replaces the scene, so the handles from SetUp no longer apply. The helpers
    // read through attach, which has to be the node found by name.
    attach = reopened;
    // Target vertex 4 carries rows 0 and 2, so a binding made afresh after this move would have
    // other weights. Equal arrays show that the stored one was used.
    plug(wfhost::findNode("targetShape"), "pnts").elementByLogicalIndex(4).child(0).setValue(0.5);
    EXPECT_EQ(boundIds(), ids);
    EXPECT_EQ(weights(), b);
    EXPECT_EQ(restLengths(), rest);
}

} // namespace
