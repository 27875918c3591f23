/*
 * Checks that mesh set-up copies its input into the solver and derives the right lists, sizes and
 * rest angles from it. The tests build a MeshGeometry, hand it to setupMesh and compare the
 * solver's public arrays with the input or with values worked out by hand. Set-up must also be
 * repeatable: a solver set up a second time has to match a new one in the structures compared
 * here, while its field values carry over. No step is run, so the values are the ones set-up
 * leaves behind.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "app/SheetMesh.h"
#include "solver/ClothSolver.h"
#include "solver/collision/CollisionDistances.h"
#include "solver/wfSolverAPI.h"
#include "tests/solver/TestMeshes.h"

namespace {

// Two triangles folded by a quarter turn about their shared edge (1, 2).
MeshGeometry foldedPair(int mode) {
    // Vertex 3 stands straight above (0.5, 0.5, 0), the middle of the shared edge, at height
    // 0.707. Vertex 0 is equally far from that point within the plane, so the angle of the fold is
    // pi / 2.
    MeshGeometry mesh = meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, 0.5, 0.5 * std::numbers::sqrt2},
                                          {0, 1, 2, 2, 1, 3}, mode);
    // This differs from the shape's own angle of pi / 2, so the result shows which of the two
    // sources set-up used.
    mesh.facePairRestAngles = {0.25};
    return mesh;
}

} // namespace

TEST(SetupMeshTest, CopiesPositionsOwnersAndTopology) {
    MeshGeometry merged = mergedSheet(3, 3);
    merged.append(makeSheetMesh(SheetSpec{}), 1);
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(merged));

    for (int role = 0; role < 3; ++role) {
        EXPECT_EQ(solver.positionBuffers[role], merged.positions);
        EXPECT_EQ(solver.velocityBuffers[role], std::vector<double>(merged.positions.size(), 0.0));
    }
    EXPECT_EQ(solver.vertexCloth, merged.vertexOwners);
    EXPECT_EQ(solver.vertexCloth.back(), 1);
    EXPECT_EQ(solver.triangles, merged.triangles);
    EXPECT_EQ(solver.edges, merged.edges);
    EXPECT_EQ(solver.triangleEdges, merged.triangleEdges);
    EXPECT_EQ(solver.trianglePatterns, merged.trianglePatterns);
    EXPECT_EQ(solver.trianglePatterns.back(), 1) << "the second cloth's pattern slot";
    EXPECT_EQ(solver.bufferIndex, 0);
    EXPECT_EQ(solver.currentBuffer, 1);
}

TEST(SetupMeshTest, ListsTrianglesOfEdgesAndVertices) {
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(irregularMesh(10, 8, 3)));
    for (int v = 0; v < solver.vertexCount; ++v) {
        const std::vector<int>& around = solver.vertexTriangles[v];
        EXPECT_TRUE(std::is_sorted(around.begin(), around.end()));
        for (const int t : around) {
            const int* corner = &solver.triangles[3 * t];
            EXPECT_TRUE(corner[0] == v || corner[1] == v || corner[2] == v);
        }
    }
    std::vector<int> uses(static_cast<std::size_t>(solver.edgeCount), 0);
    for (int t = 0; t < solver.triangleCount; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            const int e = solver.triangleEdges[3 * t + corner];
            ++uses[e];
            const int* slots = &solver.edgeTriangles[2 * e];
            EXPECT_TRUE(slots[0] == t || slots[1] == t) << "edge " << e << " lacks triangle " << t;
        }
    }
    for (int e = 0; e < solver.edgeCount; ++e) {
        // With two slots per edge, the second is filled exactly when two triangles use the edge;
        // on a boundary edge it stays -1.
        EXPECT_EQ(solver.edgeTriangles[2 * e + 1] != -1, uses[e] == 2) << "edge " << e;
    }
}

TEST(SetupMeshTest, ThirdTriangleOnAnEdgeIsNotRecorded) {
    // Three triangles on the edge (0, 1).
    MeshGeometry mesh =
        meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1, 0, 0.5, 0, 1}, {0, 1, 2, 1, 0, 3, 0, 1, 4});
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(mesh));
    EXPECT_EQ(solver.edgeTriangles[0], 0);
    EXPECT_EQ(solver.edgeTriangles[1], 1);
    // The two slots of the edge could describe one triangle pair, yet two bend elements are
    // expected: the third triangle still bends against a neighbour.
    EXPECT_EQ(solver.bendCount, 2);
}

TEST(SetupMeshTest, RestAnglesComeFromTheShapeForModesOneAndThree) {
    for (const int mode : {0, 1, 2, 3, 4}) {
        ClothSolver solver;
        ASSERT_TRUE(solver.setupMesh(foldedPair(mode)));
        const double expected = (mode == 1 || mode == 3) ? std::numbers::pi / 2.0 : 0.25;
        EXPECT_NEAR(solver.bendRestAngles[0], expected, 1e-12) << "mode " << mode;
    }
}

TEST(SetupMeshTest, HashSizeIsTwoPerTriangleUpToThreeMillion) {
    EXPECT_EQ(collisionHashSize(1000), 2000);
    EXPECT_EQ(collisionHashSize(1500000), 3000000);
    // Two per triangle would give 4000000 here, so the upper limit takes over.
    EXPECT_EQ(collisionHashSize(2000000), 3000000);
}

TEST(SetupMeshTest, SecondSetUpGivesWhatAFreshSolverGives) {
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(irregularMesh(9, 9, 1)));
    // These marks show whether the second set-up clears the field. The sheet has 4 * 3 = 12
    // vertices, so 36 values must survive.
    solver.velocityField.current.assign(solver.velocityField.current.size(), 2.0);
    const MeshGeometry sheet = mergedSheet(4, 3);
    ASSERT_TRUE(solver.setupMesh(sheet));
    ClothSolver fresh;
    ASSERT_TRUE(fresh.setupMesh(sheet));

    EXPECT_EQ(solver.vertexCount, 12);
    EXPECT_EQ(solver.positionBuffers[2], sheet.positions);
    EXPECT_EQ(solver.triangleGroups, fresh.triangleGroups);
    EXPECT_EQ(solver.bendGroups, fresh.bendGroups);
    EXPECT_EQ(solver.blockEntryCapacity, fresh.blockEntryCapacity);
    EXPECT_EQ(solver.staticBlockEntryCount, fresh.staticBlockEntryCount);
    EXPECT_EQ(solver.bendBlockIndices, fresh.bendBlockIndices);
    EXPECT_EQ(solver.restInverse, fresh.restInverse);
    EXPECT_EQ(solver.meanEdgeLength, fresh.meanEdgeLength);
    EXPECT_EQ(solver.velocityField.current, std::vector<double>(36, 2.0))
        << "fields keep their values up to 3N";
}

// The mean runs over triangles, not over the edge list, so an inner edge counts twice. Each
// triangle here has two sides of 0.25 and one diagonal, which makes all the triangle means equal.
TEST(SetupMeshTest, FacadeSetsUpAndReportsTheThickness) {
    wfSolverAPI api;
    ASSERT_TRUE(api.setupMesh(mergedSheet(5, 5)));
    EXPECT_EQ(api.getVertexCount(), 25);
    // Edges 0.25 long, diagonals 0.25 sqrt 2.
    EXPECT_DOUBLE_EQ(api.getThickness(), kThicknessPerEdgeLength * (0.5 + 0.25 * std::numbers::sqrt2) / 3.0);
}
