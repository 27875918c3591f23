/*
 * Checks how MeshGeometry::append joins several cloths into one record. Index arrays are shifted
 * by the number of vertices, edges, triangles, UV points or patterns already present, while plain
 * values and counts are copied as they are. The owner passed to append is written for each added
 * vertex. Two small hand-written meshes keep the expected numbers easy to work out.
 */
#include "solver/MeshGeometry.h"

#include <gtest/gtest.h>

namespace {

using Ints = std::vector<int>;

// The vertex owners are left empty on purpose of the tests: append has to fill them from its
// argument.
MeshGeometry oneTriangle() {
    MeshGeometry mesh;
    mesh.patternCount = 1;
    mesh.triangleModes = {0};
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    mesh.triangles = {0, 1, 2};
    mesh.edges = {0, 1, 1, 2, 2, 0};
    mesh.triangleEdges = {0, 1, 2};
    mesh.uCoords = {0, 1, 0};
    mesh.vCoords = {0, 0, 1};
    mesh.triangleUVs = {0, 1, 2};
    mesh.trianglePatterns = {0};
    mesh.polygonVertices = {0, 1, 2};
    mesh.polygonCounts = {3};
    mesh.uvIds = {0, 1, 2};
    mesh.uvCounts = {3};
    return mesh;
}

// Two triangles sharing the edge (1, 2), with one face pair and a weld.
MeshGeometry twoTriangles() {
    MeshGeometry mesh;
    mesh.patternCount = 2;
    mesh.triangleModes = {0, 3};
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    mesh.triangles = {0, 1, 2, 2, 1, 3};
    mesh.edges = {0, 1, 1, 2, 2, 0, 1, 3, 3, 2};
    mesh.facePairs = {0, 1};
    mesh.facePairRestAngles = {0.25};
    // The ids follow the corner order: triangle (2, 1, 3) has the sides 2-1, 1-3 and 3-2, which
    // are edges 1, 3 and 4.
    mesh.triangleEdges = {0, 1, 2, 1, 3, 4};
    mesh.uCoords = {0, 1, 0, 1};
    mesh.vCoords = {0, 0, 1, 1};
    mesh.triangleUVs = {0, 1, 2, 2, 1, 3};
    mesh.trianglePatterns = {0, 1};
    mesh.weldPairs = {3, 0};
    return mesh;
}

} // namespace

// An empty target makes the offsets zero, so the arrays must come out unchanged. Ints(4, 4) is
// four vertices, each owned by 4.
TEST(MeshGeometryTest, AppendingToAnEmptyRecordCopiesAndOwnsEveryVertex) {
    MeshGeometry merged;
    const MeshGeometry cloth = twoTriangles();
    merged.append(cloth, 4);
    EXPECT_EQ(merged.patternCount, 2);
    EXPECT_EQ(merged.triangles, cloth.triangles);
    EXPECT_EQ(merged.facePairs, cloth.facePairs);
    EXPECT_EQ(merged.triangleEdges, cloth.triangleEdges);
    EXPECT_EQ(merged.weldPairs, cloth.weldPairs);
    EXPECT_EQ(merged.positions, cloth.positions);
    EXPECT_EQ(merged.facePairRestAngles, cloth.facePairRestAngles);
    EXPECT_EQ(merged.vertexOwners, Ints(4, 4));
}

// The second copy shifts vertices, edges and UV points by 3 and the pattern by 1. The polygon and
// UV counts are sizes, not indices, and stay 3.
TEST(MeshGeometryTest, TwoCopiesOfOneTriangleAreRenumbered) {
    MeshGeometry merged;
    merged.append(oneTriangle(), 0).append(oneTriangle(), 1);
    EXPECT_EQ(merged.triangles, (Ints{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(merged.edges, (Ints{0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3}));
    EXPECT_EQ(merged.triangleEdges, (Ints{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(merged.triangleUVs, (Ints{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(merged.uvIds, (Ints{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(merged.polygonVertices, (Ints{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(merged.polygonCounts, (Ints{3, 3}));
    EXPECT_EQ(merged.uvCounts, (Ints{3, 3}));
    EXPECT_EQ(merged.trianglePatterns, (Ints{0, 1}));
    EXPECT_EQ(merged.patternCount, 2);
    EXPECT_EQ(merged.vertexOwners, (Ints{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(merged.vertexCount(), 6);
}

// The first cloth has one triangle and three vertices, so mixing up the two offsets would show:
// face pair (0, 1) becomes (1, 2), and weld (3, 0) becomes (6, 3).
TEST(MeshGeometryTest, FacePairsAreOffsetByTrianglesAndWeldsByVertices) {
    MeshGeometry merged;
    merged.append(oneTriangle(), 0).append(twoTriangles(), 1);
    EXPECT_EQ(merged.facePairs, (Ints{1, 2}));
    EXPECT_EQ(merged.weldPairs, (Ints{6, 3}));
    EXPECT_EQ(merged.triangleEdges, (Ints{0, 1, 2, 3, 4, 5, 4, 6, 7}));
    EXPECT_EQ(merged.trianglePatterns, (Ints{0, 1, 2}));
    EXPECT_EQ(merged.patternCount, 3);
    EXPECT_EQ(merged.triangleModes, (Ints{0, 0, 3}));
}

// A placeholder of -1 must not be shifted, as -1 + 3 = 2 would point to a real edge or UV point of
// the first cloth. The valid ids beside it still move, from 1 and 2 to 4 and 5.
TEST(MeshGeometryTest, OwnOwnersAreIgnoredAndPlaceholdersStayPlaceholders) {
    MeshGeometry converted = oneTriangle();
    converted.vertexOwners = {7, 7, 7};
    converted.triangleEdges = {-1, -1, -1};
    converted.uvIds = {-1, 1, 2};
    MeshGeometry merged;
    merged.append(oneTriangle(), 0).append(converted, 1);
    EXPECT_EQ(merged.vertexOwners, (Ints{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(merged.triangleEdges, (Ints{0, 1, 2, -1, -1, -1}));
    EXPECT_EQ(merged.uvIds, (Ints{0, 1, 2, -1, 4, 5}));
}
