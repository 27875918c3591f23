/*
 * Checks the triangle-only copy made of a mesh and the binding of a point to its closest place on
 * that copy. The copy keeps the vertex ids of the source, so the three ids and weights of a
 * binding also hold for the original mesh. Polygons without area yield no triangles, and binding
 * to a copy that has none fails without changing the result.
 */
#include "nodes/constraints/StaticTriangleCopy.h"

#include "tests/host/MeshFixtures.h"

#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

using weftrix::bindToClosestPoint;
using weftrix::makeStaticTriangleCopy;
using weftrix::SurfaceBinding;

// Two unit quads side by side in z = 0 and one unused vertex at the end.
MObject twoQuads() {
    // Vertices 0 to 2 form the lower row and 3 to 5 the upper one, so the quads share the edge
    // from 1 to 4.
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {9, 9, 9}},
                    {{0, 1, 4, 3}, {1, 2, 5, 4}});
}

TEST(StaticTriangleCopyTest, KeepsEveryPointAndIdAndTriangulatesEachPolygon) {
    MStatus status;
    const MObject copy = makeStaticTriangleCopy(twoQuads(), MSpace::kObject, &status);
    ASSERT_TRUE(status);
    const MFnMesh copyFn(copy);
    EXPECT_EQ(copyFn.numVertices(), 7);
    ASSERT_EQ(copyFn.numPolygons(), 4);
    MIntArray counts;
    MIntArray connects;
    copyFn.getVertices(counts, connects);
    // Each quad is split from its first corner: (0, 1, 4, 3) becomes (0, 1, 4) and (0, 4, 3).
    EXPECT_EQ(toVector(connects), (std::vector<int>{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4}));
    MPoint unused;
    copyFn.getPoint(6, unused);
    EXPECT_EQ(unused, MPoint(9, 9, 9));
}

TEST(StaticTriangleCopyTest, LeavesOutPolygonsWithoutTriangulation) {
    // The first polygon lies on one line and is left out. The second moves up to polygon 0 of the
    // copy, so polygon ids can shift while vertex ids do not.
    const MObject mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 3}});
    const MFnMesh copyFn(makeStaticTriangleCopy(mesh, MSpace::kObject));
    ASSERT_EQ(copyFn.numPolygons(), 1);
    MIntArray ids;
    copyFn.getPolygonVertices(0, ids);
    EXPECT_EQ(toVector(ids), (std::vector<int>{0, 1, 3}));
}

TEST(StaticTriangleCopyTest, RefusesWhatIsNoMesh) {
    MStatus status;
    EXPECT_TRUE(makeStaticTriangleCopy(MObject::kNullObj, MSpace::kObject, &status).isNull());
    EXPECT_FALSE(status);
}

TEST(StaticTriangleCopyTest, BindsToTheClosestPointWithTheMeshsOwnIds) {
    const MFnMesh copyFn(makeStaticTriangleCopy(twoQuads(), MSpace::kObject));
    SurfaceBinding binding;
    ASSERT_TRUE(bindToClosestPoint(copyFn, MPoint(1.75, 0.5, 2.0), binding));
    EXPECT_EQ(binding.boundPoint.distanceTo(MPoint(1.75, 0.5, 0.0)), 0.0);
    // In the triangle (1, 2, 5) the point is 5 + b0 (1 - 5) + b1 (2 - 5).
    EXPECT_EQ(std::vector<int>(binding.vertexIds, binding.vertexIds + 3), (std::vector<int>{1, 2, 5}));
    // The height y = 0.5 comes from vertex 5 alone, so its weight is 0.5. The other two share the
    // rest, and x = 0.25 * 1 + 0.25 * 2 + 0.5 * 2 = 1.75 confirms it.
    EXPECT_NEAR(binding.weights.b0, 0.25, 1e-14);
    EXPECT_NEAR(binding.weights.b1, 0.25, 1e-14);
}

// A polygon without area has no triangulation, so a copy of a mesh made only of such has no triangles.
TEST(StaticTriangleCopyTest, BindingToACopyWithoutTrianglesFailsAndChangesNothing) {
    const MObject flat = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    const MFnMesh noTriangles(makeStaticTriangleCopy(flat, MSpace::kObject));
    SurfaceBinding binding;
    // 42 is no vertex id of this mesh, so it marks a binding that was not written to.
    binding.vertexIds[0] = 42;
    EXPECT_FALSE(bindToClosestPoint(noTriangles, MPoint(0, 1, 0), binding));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(bindToClosestPoint(noTriangles, MPoint(nan, 0, 0), binding));
    EXPECT_EQ(binding.vertexIds[0], 42);
}

} // namespace
