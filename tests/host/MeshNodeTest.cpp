/*
 * Checks the host's mesh shape through its plugs, function sets, component iterators and DAG
 * paths. SetUp puts a square into the shape's input and keeps the shape, its path and its
 * transform. The tests then move the transform, offset points or connect further nodes, and read
 * the geometry again to see that the change has come through.
 */
#include "MeshFixtures.h"
#include "TestScene.h"

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnGeometryData.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MItMeshEdge.h>
#include <maya/MItMeshVertex.h>

namespace {

class MeshNodeTest : public TestScene {
protected:
    void SetUp() override {
        TestScene::SetUp();
        shape = create("mesh", "quadShape");
        // The square uses vertices 0 to 3. Vertex 4 at (2, 2, 2) belongs to no polygon, which lets
        // the tests see that loose vertices are kept and counted.
        const MObject data =
            makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}}, {{0, 1, 2, 3}});
        ASSERT_TRUE(plug(shape, "inMesh").setValue(data));
        // The shape was created without a parent, so the path found here runs through the
        // transform made for it.
        ASSERT_TRUE(MDagPath::getAPathTo(shape, path));
        transform = path.transform();
    }

    MObject shape;
    MObject transform;
    MDagPath path;
};

TEST_F(MeshNodeTest, WorldMeshCarriesTheTransformsMatrix) {
    EXPECT_EQ(path.fullPathName(), "|transform1|quadShape");
    plug(transform, "translateX").setValue(3.0);
    const MObject world = plug(shape, "worldMesh").elementByLogicalIndex(0).asMObject();
    ASSERT_TRUE(world.hasFn(MFn::kMeshData));
    MMatrix matrix;
    MFnGeometryData(world).getMatrix(matrix);
    EXPECT_EQ(matrix[3][0], 3.0);
    MPoint point;
    // The points in the data stay in object space, and the matrix it carries is applied on
    // request: x is 1 + 3 = 4 in world space and still 1 in object space.
    MFnMesh(world).getPoint(1, point, MSpace::kWorld);
    EXPECT_EQ(point, MPoint(4, 0, 0));
    MFnMesh(world).getPoint(1, point, MSpace::kObject);
    EXPECT_EQ(point, MPoint(1, 0, 0));

    plug(transform, "translateX").setValue(-1.0);
    // The plug is read again after the move, and now gives 1 - 1 = 0.
    const MObject moved = plug(shape, "worldMesh").elementByLogicalIndex(0).asMObject();
    MFnMesh(moved).getPoint(1, point, MSpace::kWorld);
    EXPECT_EQ(point, MPoint(0, 0, 0)) << "moving the transform dirties the world mesh";
    MFnMesh(path).getPoint(1, point, MSpace::kWorld);
    EXPECT_EQ(point, MPoint(0, 0, 0)) << "a path's world space is the shape's world matrix";
    EXPECT_EQ(path.inclusiveMatrix()[3][0], -1.0);
    const MBoundingBox box = MFnDagNode(path).boundingBox();
    EXPECT_EQ(box.max(), MPoint(2, 2, 2)) << "the box is in object space and holds unused vertices";
}

TEST_F(MeshNodeTest, PntsOffsetsMoveThePoints) {
    const MPlug pnts = plug(shape, "pnts");
    // Child 1 is the y offset, so vertex 2 moves from (1, 1, 0) to (1, 1.5, 0).
    pnts.elementByLogicalIndex(2).child(1).setValue(0.5);
    pnts.elementByLogicalIndex(40).child(0).setValue(7.0); // beyond the mesh: ignored
    MFnMesh mesh(shape);
    MPoint point;
    mesh.getPoint(2, point);
    EXPECT_EQ(point, MPoint(1, 1.5, 0));
    mesh.getPoint(4, point);
    EXPECT_EQ(point, MPoint(2, 2, 2));
    // The offset set for element 40 has not added vertices to the mesh.
    EXPECT_EQ(mesh.numVertices(), 5);
    MPoint input;
    MFnMesh(plug(shape, "inMesh").asMObject()).getPoint(2, input);
    EXPECT_EQ(input, MPoint(1, 1, 0)) << "the input keeps its points";
    // Offsets are added to the input points and not built up in them, so setting one back to zero
    // restores the point.
    pnts.elementByLogicalIndex(2).child(1).setValue(0.0);
    mesh.getPoint(2, point);
    EXPECT_EQ(point, MPoint(1, 1, 0));
}

TEST_F(MeshNodeTest, IteratorsOverAPathWalkComponentsInAscendingOrder) {
    MFnSingleIndexedComponent fn;
    const MObject vertices = fn.create(MFn::kMeshVertComponent);
    // Unsorted, with 3 given twice and 9 past the last vertex. The walk must visit 0, 1 and 3,
    // once each.
    const int wanted[] = {3, 0, 3, 9, 1};
    // The function set stays attached to the component it created, so elements added now also
    // appear in the vertices object above.
    fn.addElements(MIntArray(wanted, 5));
    plug(transform, "translateY").setValue(10.0);
    std::vector<int> visited;
    for (MItMeshVertex it(path, vertices); !it.isDone(); it.next()) {
        visited.push_back(it.index());
        EXPECT_EQ(it.position(MSpace::kWorld).y, it.position().y + 10.0);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 3})) << "vertex 9 is beyond the mesh";
    MItMeshVertex all(path);
    EXPECT_EQ(all.count(), 5);

    MFnSingleIndexedComponent edgeFn;
    const MObject edges = edgeFn.create(MFn::kMeshEdgeComponent);
    edgeFn.addElement(2);
    MItMeshEdge edge(path, edges);
    ASSERT_FALSE(edge.isDone());
    EXPECT_EQ(edge.index(0), 2);
    // Edge 2 runs from vertex 2 to vertex 3. Its second end is (0, 1, 0), raised by the
    // transform's 10 to y = 11.
    EXPECT_EQ(edge.point(1, MSpace::kWorld), MPoint(0, 11, 0));
    MStatus status;
    // A vertex component cannot limit an edge iterator. Construction reports this through status
    // and leaves the iterator already done, so a loop over it would not run.
    MItMeshEdge wrongKind(path, vertices, &status);
    EXPECT_FALSE(status);
    EXPECT_TRUE(wrongKind.isDone());
}

TEST_F(MeshNodeTest, PathsExtendFromTheTransformToItsFirstShape) {
    MDagPath top;
    ASSERT_TRUE(MDagPath::getAPathTo(transform, top));
    EXPECT_EQ(top.apiType(), MFn::kTransform);
    EXPECT_TRUE(top.hasFn(MFn::kMesh)) << "the transform's path answers for its shape";
    EXPECT_FALSE(top.hasFn(MFn::kNurbsCurve));
    MStatus status;
    // The function set finds the shape by itself and leaves the caller's path as it is, still
    // ending at the transform when it is extended below.
    EXPECT_EQ(MFnMesh(top, &status).numVertices(), 5);
    EXPECT_TRUE(status) << "the mesh function set extends the path to the shape";
    // Built just for its status: the shape below the transform is a mesh and not a curve.
    MFnNurbsCurve(top, &status);
    EXPECT_FALSE(status);
    ASSERT_TRUE(top.extendToShape());
    EXPECT_EQ(top, path);
    EXPECT_TRUE(top.hasFn(MFn::kMesh));
    EXPECT_TRUE(top.extendToShape()) << "a path at a shape stays";
    EXPECT_EQ(top.partialPathName(), "quadShape");

    MFnDependencyNode fn;
    fn.create("mesh", "secondShape");
    MDagPath second;
    MDagPath::getAPathTo(fn.object(), second);
    // Moves the second shape below the same transform, after the first, so that extending has two
    // to choose from.
    ASSERT_TRUE(MFnDagNode(transform).addChild(fn.object()));
    MDagPath both;
    MDagPath::getAPathTo(transform, both);
    EXPECT_TRUE(both.extendToShape()) << "two shapes below";
    EXPECT_EQ(both, path) << "the first one";
    MDagPath bare;
    ASSERT_TRUE(MDagPath::getAPathTo(create("transform"), bare));
    EXPECT_FALSE(bare.extendToShape());
    EXPECT_EQ(bare.apiType(), MFn::kTransform) << "left as it was";
    MDagPath time;
    EXPECT_FALSE(MDagPath::getAPathTo(wfhost::findNode("time1"), time)) << "not a DAG node";
}

// A pass-through modifier between a producer and a shape hands the mesh on as it is, and is told apart from
// a mesh by its own kind.
TEST_F(MeshNodeTest, PassThroughModifierHandsItsInputMeshOn) {
    const MObject modifier = create("meshPassThrough", "modifier");
    EXPECT_EQ(modifier.apiType(), MFn::kMeshPassThrough);
    EXPECT_FALSE(modifier.hasFn(MFn::kMesh));
    EXPECT_FALSE(modifier.hasFn(MFn::kDagNode)) << "a dependency node, not a shape";
    const MObject shown = create("mesh", "shownShape");
    // The mesh now runs from quadShape through the modifier into shownShape, and reading the last
    // node pulls it along the whole chain.
    ASSERT_TRUE(wfhost::connectPlugs(plug(shape, "outMesh"), plug(modifier, "input")));
    ASSERT_TRUE(wfhost::connectPlugs(plug(modifier, "output"), plug(shown, "inMesh")));
    MPoint point;
    MFnMesh(shown).getPoint(2, point);
    EXPECT_EQ(point, MPoint(1, 1, 0));
    // Child 2 is the z offset. It is set on the first shape after the last one has been read, so
    // the earlier result must be dropped all the way down for z = 4 to appear.
    plug(shape, "pnts").elementByLogicalIndex(2).child(2).setValue(4.0);
    MFnMesh(shown).getPoint(2, point);
    EXPECT_EQ(point, MPoint(1, 1, 4)) << "a change upstream passes through";
}

} // namespace
