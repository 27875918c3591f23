#include <algorithm>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "tests/solver/TestMeshes.h"

namespace {

void expectEntryCouples(const ClothSolver& solver, int entry, int a, int b) {
    ASSERT_GE(entry, 0);
    ASSERT_LT(entry, solver.blockEntryCount);
    EXPECT_EQ(solver.blockEntries[entry].row, 3 * std::min(a, b)) << "entry " << entry;
    EXPECT_EQ(solver.blockEntries[entry].col, 3 * std::max(a, b)) << "entry " << entry;
}

// Every element pair's entry couples exactly that pair and lies among the entries a step keeps.
void expectElementEntriesAreStatic(const ClothSolver& solver) {
    EXPECT_EQ(solver.blockEntryCount, solver.staticBlockEntryCount);
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* v = &solver.triangles[3 * t];
        const int* entry = &solver.triangleBlockIndices[3 * t];
        expectEntryCouples(solver, entry[0], v[0], v[1]);
        expectEntryCouples(solver, entry[1], v[0], v[2]);
        expectEntryCouples(solver, entry[2], v[1], v[2]);
    }
    for (int b = 0; b < solver.bendCount; ++b) {
        const int* v = &solver.bendElements[6 * b];
        const int* entry = &solver.bendBlockIndices[6 * b];
        const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
        for (int p = 0; p < 6; ++p) {
            expectEntryCouples(solver, entry[p], v[pairs[p][0]], v[pairs[p][1]]);
        }
    }
}

} // namespace

// A converted mesh can leave a triangle edge out of the edge list: its pair still gets an entry that knows
// its vertices and that the step does not free.
TEST(SetupBlockEntriesTest, PairsMissingFromTheEdgeListGetStaticEntries) {
    MeshGeometry mesh = twoTriangles();
    // Drop the shared edge (1, 2), edge 1; the triangles' corners on it have no edge id.
    mesh.edges = {0, 1, 2, 0, 1, 3, 3, 2};
    mesh.triangleEdges = {0, -1, 1, -1, 2, 3};
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(mesh));

    EXPECT_EQ(solver.blockEntryCapacity, 10);
    // Four edges and the bend coupling, then one entry for each of the three lookups of the pair (1, 2).
    EXPECT_EQ(solver.staticBlockEntryCount, 8);
    expectElementEntriesAreStatic(solver);
    EXPECT_EQ(solver.edgeTriangles, (std::vector<int>{0, -1, 0, -1, 1, -1, 1, -1}));
}

TEST(SetupBlockEntriesTest, EntriesGrowFromAnEmptyArray) {
    MeshGeometry mesh = meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
    mesh.edges.clear();
    mesh.triangleEdges = {-1, -1, -1};
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(mesh));
    // Capacity 0 grows to 1, 2 and 3.
    EXPECT_EQ(solver.blockEntryCapacity, 3);
    EXPECT_EQ(solver.staticBlockEntryCount, 3);
    expectElementEntriesAreStatic(solver);
}

TEST(SetupBlockEntriesTest, ElementEntriesOfIrregularMeshesAreTheirPairs) {
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(irregularMesh(12, 9, 5)));
    expectElementEntriesAreStatic(solver);
}

TEST(SetupBlockEntriesTest, AppendGrowsByHalfAndKeepsTheEntries) {
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(twoTriangles()));
    ASSERT_EQ(solver.blockEntryCapacity, 12);
    for (int k = solver.blockEntryCount; k < 12; ++k) {
        EXPECT_EQ(solver.blockEntries[k].row, -1) << "set-up's spare entries are free";
        EXPECT_EQ(solver.blockEntries[k].col, -1);
    }
    solver.blockEntries[5].block(1, 2) = 7.0;
    while (solver.blockEntryCount < 12) {
        ASSERT_GE(solver.appendBlockEntry(), 0);
    }
    EXPECT_EQ(solver.appendBlockEntry(), 12);
    EXPECT_EQ(solver.blockEntryCapacity, 18);
    EXPECT_EQ(solver.blockEntryCount, 13);
    EXPECT_EQ(solver.blockEntries[5].block(1, 2), 7.0);
    EXPECT_EQ(solver.blockEntries[5].col, 9);
    for (int k = 12; k < 18; ++k) {
        EXPECT_EQ(solver.blockEntries[k].row, -1);
        EXPECT_EQ(solver.blockEntries[k].col, -1);
        EXPECT_EQ(solver.blockEntries[k].block(2, 2), 0.0);
    }
}

TEST(SetupBlockEntriesTest, AppendRefusesToOverflowTheCount) {
    ClothSolver solver;
    solver.blockEntryCount = solver.blockEntryCapacity = INT_MAX;
    EXPECT_EQ(solver.appendBlockEntry(), -1);
    EXPECT_EQ(solver.blockEntryCapacity, INT_MAX);
    EXPECT_EQ(solver.blockEntryCount, INT_MAX);
    solver.blockEntryCount = solver.blockEntryCapacity = 0;
}
