// The mesh a cloth outputs for each rest shape mode and output option, its strain colours and the display
// overrides of the mesh shape it feeds.
#include "ClothScene.h"

#include <maya/MColorArray.h>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ClothOutputMeshTest = ClothScene;

std::vector<int> valuesOf(const MIntArray& array) {
    return {array.begin(), array.end()};
}

// One case: the record and the two plug values that go in, and the mesh arrays expected out. The
// connects list the polygons' vertices one after another, split by the counts.
struct MeshRow {
    const char* what;
    MeshGeometry record;
    int option;
    bool internal;
    int vertexCount;
    std::vector<int> polygonCounts;
    std::vector<int> polygonConnects;
    // Empty for a mesh without UVs.
    std::vector<int> uvIds;
};

TEST_F(ClothOutputMeshTest, EveryModeAndOptionOutputsItsTopology) {
    // sewnPanels welds 3 onto 0 and 4 onto 2, so the sewn second triangle 3, 4, 5 is expected as
    // 0, 2, 5 with all six points still there. Over the compact points, 3 and 4 are dropped and 5
    // moves down to 3, which gives 0, 2, 3 and four points. The UV ids stay 0 to 5 in each panel
    // row, since the two sides of the seam keep their own UVs.
    const MeshRow rows[] = {
        {"panels sewn over all points",
         cloth_fixtures::sewnPanels(),
         0,
         false,
         6,
         {3, 3},
         {0, 1, 2, 0, 2, 5},
         {0, 1, 2, 3, 4, 5}},
        {"panels unsewn",
         cloth_fixtures::sewnPanels(),
         1,
         false,
         6,
         {3, 3},
         {0, 1, 2, 3, 4, 5},
         {0, 1, 2, 3, 4, 5}},
        {"panels sewn over the compact points",
         cloth_fixtures::sewnPanels(),
         2,
         true,
         4,
         {3, 3},
         {0, 1, 2, 0, 2, 3},
         {0, 1, 2, 3, 4, 5}},
        {"an unknown option",
         cloth_fixtures::sewnPanels(),
         7,
         false,
         6,
         {3, 3},
         {0, 1, 2, 0, 2, 5},
         {0, 1, 2, 3, 4, 5}},
        {"host mesh polygons", cloth_fixtures::hostSquare(), 1, false, 4, {4}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"host mesh triangles", cloth_fixtures::hostSquare(), 0, true, 4, {3, 3}, {0, 1, 2, 0, 2, 3}, {}},
    };
    for (const MeshRow& row : rows) {
        // makeCloth uses the same node names each time and connects by name, so the previous row's
        // scene has to go first.
        wfhost::resetScene();
        makeCloth(row.record);
        ASSERT_TRUE(plug(clothNode, "panelMeshOutputMode").setValue(row.option));
        ASSERT_TRUE(plug(clothNode, "showInternalMesh").setValue(row.internal));
        ASSERT_TRUE(evaluate()) << row.what;
        const MFnMesh mesh(plug(clothNode, "outputMesh").asMObject());
        EXPECT_EQ(mesh.numVertices(), row.vertexCount) << row.what;
        MIntArray counts;
        MIntArray connects;
        mesh.getVertices(counts, connects);
        EXPECT_EQ(valuesOf(counts), row.polygonCounts) << row.what;
        EXPECT_EQ(valuesOf(connects), row.polygonConnects) << row.what;
        MIntArray uvCounts;
        MIntArray uvIds;
        mesh.getAssignedUVs(uvCounts, uvIds);
        EXPECT_EQ(valuesOf(uvIds), row.uvIds) << row.what;
        // A mesh without UV ids must have no UVs either, even where the record holds some, as in
        // the triangles row of hostSquare.
        EXPECT_EQ(mesh.numUVs(), row.uvIds.empty() ? 0 : static_cast<int>(row.record.uCoords.size()))
            << row.what;
    }
}

TEST_F(ClothOutputMeshTest, TheCompactMeshTakesThePointsOfTheVerticesOnEdges) {
    MeshGeometry record = cloth_fixtures::sewnPanels();
    // Index 15 is the x of vertex 5 (5 * 3), which becomes compact point 3. Moving it to 0.25
    // shows that the point is not taken from vertex 3, which is welded away.
    record.positions[15] = 0.25;
    makeCloth(record);
    ASSERT_TRUE(plug(clothNode, "panelMeshOutputMode").setValue(2));
    ASSERT_TRUE(evaluate());
    const MPointArray points = outputPoints();
    ASSERT_EQ(points.length(), 4u);
    EXPECT_EQ(points[3], MPoint(0.25, 1, 0));
    EXPECT_EQ(points[2], MPoint(1, 1, 0));
}

TEST_F(ClothOutputMeshTest, StrainShowsAsUnclampedColoursOnlyAtTheRecordsSize) {
    makeCloth(cloth_fixtures::hostSquare());
    ASSERT_TRUE(plug(clothNode, "showStrain").setValue(true));
    // The expected colours are red 0.5 + s, green and blue 0.5 - s: strain 1.0 gives 1.5, -0.5,
    // -0.5, outside the range 0 to 1, and strain 0 gives mid grey.
    setDoubles(plug(clothNode, "strainMap"), {1.0, 0.0, 0.5, -0.5});
    ASSERT_TRUE(evaluate());
    MColorArray colours;
    ASSERT_TRUE(MFnMesh(plug(clothNode, "outputMesh").asMObject()).getVertexColors(colours));
    ASSERT_EQ(colours.length(), 4u);
    EXPECT_EQ(colours[0], MColor(1.5f, -0.5f, -0.5f, 1.0f));
    EXPECT_EQ(colours[1], MColor(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(colours[2], MColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(colours[3], MColor(0.0f, 1.0f, 1.0f, 1.0f));
    setDoubles(plug(clothNode, "strainMap"), {1.0, 0.0, 0.5, -0.5, 2.0});
    ASSERT_TRUE(plug(clothNode, "showStrain").setValue(true));
    EXPECT_FALSE(MFnMesh(plug(clothNode, "outputMesh").asMObject()).getVertexColors(colours))
        << "a map left from another mesh colours nothing";
}

TEST_F(ClothOutputMeshTest, TheCompactPatternMeshShowsNoStrain) {
    makeCloth(cloth_fixtures::sewnPanels());
    ASSERT_TRUE(plug(clothNode, "showStrain").setValue(true));
    ASSERT_TRUE(plug(clothNode, "panelMeshOutputMode").setValue(2));
    // Six values fit the record's six vertices, so a wrong map size is not what keeps the
    // four-point mesh uncoloured. Mode 0 then shows the same map.
    setDoubles(plug(clothNode, "strainMap"), std::vector<double>(6, 0.25));
    ASSERT_TRUE(evaluate());
    MColorArray colours;
    EXPECT_FALSE(MFnMesh(plug(clothNode, "outputMesh").asMObject()).getVertexColors(colours));
    ASSERT_TRUE(plug(clothNode, "panelMeshOutputMode").setValue(0));
    EXPECT_TRUE(MFnMesh(plug(clothNode, "outputMesh").asMObject()).getVertexColors(colours));
}

TEST_F(ClothOutputMeshTest, TheOutputShapeIsShadedOnlyWhileTheClothIsActive) {
    // Wired to a solver node, so that the cloth outlives the loss of its output shape.
    makeCloth(cloth_fixtures::hostSquare(), true);
    // Inactive comes first, so the active pass has to take back the override that the inactive one
    // put on the shape.
    for (const bool active : {false, true}) {
        ASSERT_TRUE(plug(clothNode, "active").setValue(active));
        ASSERT_TRUE(evaluate());
        EXPECT_EQ(plug(outputShape, "overrideEnabled").asInt(), active ? 0 : 1);
        EXPECT_EQ(plug(outputShape, "overrideShading").asInt(), active ? 1 : 0);
    }
    EXPECT_EQ(cloth().findOutputShape(), outputShape);
    ASSERT_TRUE(run("disconnectAttr clothShape.outputMesh outputShape.inMesh"));
    EXPECT_TRUE(cloth().findOutputShape().isNull());
}

TEST_F(ClothOutputMeshTest, ANegativeModeHasNoMesh) {
    MeshGeometry record = cloth_fixtures::hostSquare();
    record.triangleModes = {-1, -1};
    makeCloth(record);
    EXPECT_FALSE(evaluate());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("clothShape: Error in creating mesh - "));
    EXPECT_EQ(plug(outputShape, "overrideEnabled").asInt(), 0) << "no overrides after a failed build";
}

} // namespace
