/*
 * Feeds meshes through a mesh shape into a wfTriangulate node and reads back the triangulated
 * output. The first feed creates and connects both nodes; later ones only set the shape's inMesh,
 * so the same node sees each new mesh. Its rebuild count then tells whether the triangulation was
 * reused, and is read after the output has been pulled.
 */
#include "PluginScene.h"

#include "geometry/wfTriangulate.h"

#include <maya/MFloatArray.h>
#include <maya/MItMeshPolygon.h>

#include <wfhost/HostControl.h>

namespace {

using Ints = std::vector<int>;

class TriangulateTest : public PluginScene {
protected:
    void feed(const MObject& data) {
        if (shape.isNull()) {
            shape = meshShape(data);
            node = create("wfTriangulate", "triangulate1");
            ASSERT_TRUE(
                wfhost::connectPlugs(plug(shape, "worldMesh").elementByLogicalIndex(0), plug(node, "input")));
        } else {
            ASSERT_TRUE(plug(shape, "inMesh").setValue(data));
        }
    }
    MObject result() { return plug(node, "output").asMObject(); }
    int rebuilds() const {
        return static_cast<const wfTriangulate*>(MFnDependencyNode(node).userNode())->rebuildCount();
    }

    MObject shape;
    MObject node;
};

// A unit quad and a triangle beside it, the quad's corners mapped to UVs 3 2 1 0 when asked.
MObject quadAndTriangle(double lift, bool mapQuad) {
    const MObject data =
        makeMesh({{0, 0, 0}, {1, 0, lift}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}}, {{0, 1, 2, 3}, {1, 4, 2}});
    MFnMesh fn(data);
    MFloatArray u;
    MFloatArray v;
    for (int i = 0; i < 4; ++i) {
        u.append(0.25f * static_cast<float>(i));
        v.append(lift > 0.0 ? 0.5f : 0.0f);
    }
    fn.setUVs(u, v);
    MIntArray counts;
    MIntArray ids;
    counts.append(mapQuad ? 4 : 0);
    counts.append(0);
    for (int i = 0; mapQuad && i < 4; ++i) {
        ids.append(3 - i);
    }
    EXPECT_TRUE(fn.assignUVs(counts, ids));
    return data;
}

TEST_F(TriangulateTest, ADeformingMeshIsTriangulatedOnceAndFollowsItsPointsAndUVs) {
    feed(quadAndTriangle(0.0, true));
    MIntArray counts;
    MIntArray vertices;
    MFnMesh(result()).getVertices(counts, vertices);
    EXPECT_EQ(toVector(counts), (Ints{3, 3, 3}));
    // The quad 0 1 2 3 is split from its first corner into 0 1 2 and 0 2 3. Its UV ids 3 2 1 0 are
    // split alike, giving 3 2 1 and 3 1 0 below.
    EXPECT_EQ(toVector(vertices), (Ints{0, 1, 2, 0, 2, 3, 1, 4, 2}));
    MIntArray uvCounts;
    MIntArray uvIds;
    MFnMesh(result()).getAssignedUVs(uvCounts, uvIds);
    EXPECT_EQ(toVector(uvCounts), (Ints{3, 3, 0})) << "the unmapped triangle gets no UVs";
    EXPECT_EQ(toVector(uvIds), (Ints{3, 2, 1, 3, 1, 0}));
    EXPECT_EQ(rebuilds(), 1);

    for (const double lift : {0.25, 0.5}) {
        // The new mesh has no UVs assigned, so the ids checked below can only come from the first
        // one.
        feed(quadAndTriangle(lift, false));
        MPoint point;
        MFnMesh(result()).getPoint(1, point);
        EXPECT_EQ(point.z, lift);
        MFloatArray u;
        MFloatArray v;
        MFnMesh(result()).getUVs(u, v);
        EXPECT_EQ(v[0], 0.5f) << "UV coordinates are taken afresh";
        MFnMesh(result()).getAssignedUVs(uvCounts, uvIds);
        EXPECT_EQ(toVector(uvIds), (Ints{3, 2, 1, 3, 1, 0})) << "the assignment is the cached one";
    }
    EXPECT_EQ(rebuilds(), 1);

    // These are the triangles the quad was split into, but three polygons instead of two, so the
    // input differs even where the output would not.
    feed(
        makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}}, {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}}));
    result();
    EXPECT_EQ(rebuilds(), 2) << "other polygons rebuild";
}

TEST_F(TriangulateTest, APolygonWithoutAreaIsLeftOutAndAMeshWithoutPolygonsHasNoFaces) {
    // Vertices 0, 1 and 2 lie on one line, so the first polygon goes while all four vertices stay.
    feed(makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 3}}));
    EXPECT_EQ(MFnMesh(result()).numPolygons(), 1);
    EXPECT_EQ(MFnMesh(result()).numVertices(), 4);

    // With a null shape, feed builds a new node, whose count starts at zero.
    SetUp();
    shape = MObject();
    feed(makeMesh({{0, 0, 0}, {1, 0, 0}}, {}));
    EXPECT_EQ(MFnMesh(result()).numPolygons(), 0);
    EXPECT_EQ(MFnMesh(result()).numVertices(), 2);
    EXPECT_EQ(rebuilds(), 0) << "an empty key matches the empty cache";
}

} // namespace
