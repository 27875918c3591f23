/*
 * Checks the flat sheet generator on one small grid: its counts, the link from triangles to edges,
 * and the winding of the triangles.
 */
#include "app/SheetMesh.h"

#include <algorithm>

#include <gtest/gtest.h>

TEST(SheetMeshTest, CountsAndConnectivityOfAGrid) {
    SheetSpec spec;
    spec.columns = 5;
    spec.rows = 4;
    const MeshGeometry mesh = makeSheetMesh(spec);
    EXPECT_EQ(mesh.vertexCount(), 20);
    // Five columns and four rows of vertices make 4 * 3 = 12 cells of two triangles each.
    EXPECT_EQ(mesh.triangleCount(), 2 * 4 * 3);
    // 16 edges run along the rows, 15 along the columns and 12 across the cells, 43 in all. Taking
    // off the 14 on the border leaves 29 inner edges.
    EXPECT_EQ(mesh.edgeCount(), 4 * 4 + 5 * 3 + 4 * 3);
    EXPECT_EQ(mesh.facePairCount(), mesh.edgeCount() - 2 * (4 + 3)) << "one pair per inner edge";
    ASSERT_EQ(mesh.triangleEdges.size(), mesh.triangles.size());

    // Every triangle edge id names the edge between two of the triangle's corners, in corner order.
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            const int e = mesh.triangleEdges[3 * t + corner];
            // Sorting both pairs makes the comparison independent of the direction in which an
            // edge is stored.
            const std::pair<int, int> ends = std::minmax(mesh.edges[2 * e], mesh.edges[2 * e + 1]);
            const std::pair<int, int> corners =
                std::minmax(mesh.triangles[3 * t + corner], mesh.triangles[3 * t + (corner + 1) % 3]);
            EXPECT_EQ(ends, corners);
        }
    }
    // Every face normal points up.
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        const double* p[3];
        for (int corner = 0; corner < 3; ++corner) {
            p[corner] = &mesh.positions[3 * mesh.triangles[3 * t + corner]];
        }
        const double ux = p[1][0] - p[0][0], uz = p[1][2] - p[0][2];
        const double vx = p[2][0] - p[0][0], vz = p[2][2] - p[0][2];
        // This is the y component of the cross product of the two triangle sides, so swapping two
        // corners would turn its sign.
        EXPECT_GT(uz * vx - ux * vz, 0.0) << "triangle " << t;
    }
}
