/*
 * Checks the exact result of mesh set-up on meshes small enough to work out by hand. A table pairs
 * each mesh with its expected counts, colour groups, block entries and rest shape, and a single
 * parameterised test compares a newly set-up solver with each row. Lists that a row leaves empty
 * are skipped, as is a mean edge length of zero. Further checks apply to every row: the number of
 * entries, their capacity, and the collision distances derived from the mean edge length.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/collision/CollisionDistances.h"
#include "tests/solver/TestMeshes.h"

namespace {

using Groups = std::vector<std::vector<int>>;

// What set-up must make of one small mesh. Empty expectations are not checked.
struct SmallMeshCase {
    // The table fills these fields by position, so a field that is moved or inserted here must be
    // moved or inserted in each row as well.
    std::string name;
    MeshGeometry mesh;
    int vertices, triangles, edges, bends;
    Groups triangleGroups;
    Groups bendGroups;
    // Six integers per element: the vertex opposite the shared edge, the two edge vertices, the
    // other opposite vertex, then the two triangles. {1, 2, 0, 3, 0, 1} joins triangles 0 and 1
    // across the edge (2, 0).
    std::vector<int> bendElements;
    // One list per vertex, compared in order and not as a set.
    std::vector<std::vector<int>> neighbours;
    // (row, col) of every static entry, in order.
    std::vector<std::pair<int, int>> staticEntries;
    // Twice the sum of edges and bend elements: 2 * (7 + 2) = 18 for the three triangles around a
    // vertex.
    int capacity;
    // Three entries per triangle, for its corner pairs (0, 1), (0, 2) and (1, 2). The triangle (2,
    // 1, 3) gets {3, 5, 4}, because its pairs are (2, 1), (2, 3) and (1, 3).
    std::vector<int> triangleBlockIndices;
    std::vector<double> restInverse;
    std::vector<double> restArea;
    double meanEdgeLength;
};

const double kRoot2 = std::sqrt(2.0);

// The sides are 2, 1 and sqrt 5, so the area is 1, the mean edge length (3 + sqrt 5) / 3 and the
// inverse rest matrix diag(0.5, 1). The unequal legs would reveal swapped axes.
MeshGeometry flatTriangle(int mode) {
    return meshFromTriangles({0, 0, 0, 2, 0, 0, 0, 1, 0}, {0, 1, 2}, mode);
}

// The second triangle's three corners share one UV point.
MeshGeometry collapsedUVTriangle() {
    // Such a triangle has no rest area to invert. Set-up must still succeed and leave its rest
    // inverse and area at zero. Its sides count as zero in the mean, which halves it: (2 + sqrt 2
    // + 0) / 6.
    MeshGeometry mesh = twoTriangles();
    mesh.triangleUVs = {0, 1, 2, 3, 3, 3};
    return mesh;
}

// Three triangles around vertex 0 all contain that vertex, so each needs a colour group of its
// own, and so do the two bend elements. Two sides are shared there, which leaves 3 * 3 - 2 = 7
// edges.
std::vector<SmallMeshCase> smallMeshCases() {
    return {
        {"SingleTriangle",
         meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}),
         3,
         1,
         3,
         0,
         Groups{{0}},
         Groups{},
         {},
         {{1, 2}, {0, 2}, {1, 0}},
         {{0, 3}, {0, 6}, {3, 6}},
         6,
         {0, 1, 2},
         {1, 0, 0, 1},
         {0.5},
         (2.0 + kRoot2) / 3.0},
        {"ThreeTrianglesAroundAVertex",
         meshFromTriangles({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, -1, 1, 0}, {0, 1, 2, 0, 2, 3, 0, 3, 4}),
         5,
         3,
         7,
         2,
         Groups{{0}, {1}, {2}},
         Groups{{0}, {1}},
         {1, 2, 0, 3, 0, 1, 2, 3, 0, 4, 1, 2},
         {},
         {},
         18,
         {},
         {},
         {},
         0.0},
        {"TwoTrianglesSharingAnEdge",
         twoTriangles(),
         4,
         2,
         5,
         1,
         Groups{{0}, {1}},
         Groups{{0}},
         {0, 1, 2, 3, 0, 1},
         {{1, 2, 3}, {0, 2, 3}, {1, 0, 3}, {1, 2, 0}},
         {{0, 3}, {0, 6}, {0, 9}, {3, 6}, {3, 9}, {6, 9}},
         12,
         {0, 1, 3, 3, 5, 4},
         {},
         {0.5, 0.5},
         (2.0 + kRoot2) / 3.0},
        {"FlatTriangleShapeMode3",
         flatTriangle(3),
         3,
         1,
         3,
         0,
         Groups{{0}},
         Groups{},
         {},
         {},
         {},
         6,
         {},
         {0.5, 0, 0, 1},
         {1.0},
         (3.0 + std::sqrt(5.0)) / 3.0},
        {"FlatTriangleShapeMode4",
         flatTriangle(4),
         3,
         1,
         3,
         0,
         Groups{{0}},
         Groups{},
         {},
         {},
         {},
         6,
         {},
         {0.5, 0, 0, 1},
         {1.0},
         (3.0 + std::sqrt(5.0)) / 3.0},
        {"CollapsedUVTriangle",
         collapsedUVTriangle(),
         4,
         2,
         5,
         1,
         Groups{{0}, {1}},
         Groups{{0}},
         {},
         {},
         {},
         12,
         {},
         {1, 0, 0, 1, 0, 0, 0, 0},
         {0.5, 0.0},
         (2.0 + kRoot2) / 6.0},
    };
}

// Without this overload, found through the namespace of SmallMeshCase, a failure would not print
// the case by its name.
void PrintTo(const SmallMeshCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SetupSmallMeshTest : public testing::TestWithParam<SmallMeshCase> {};

TEST_P(SetupSmallMeshTest, GivesTheStatedStructureAndRestShape) {
    const SmallMeshCase& expected = GetParam();
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(expected.mesh));

    EXPECT_EQ(solver.vertexCount, expected.vertices);
    EXPECT_EQ(solver.dofCount, 3 * expected.vertices);
    EXPECT_EQ(solver.triangleCount, expected.triangles);
    EXPECT_EQ(solver.edgeCount, expected.edges);
    EXPECT_EQ(solver.bendCount, expected.bends);
    EXPECT_EQ(solver.triangleGroups, expected.triangleGroups);
    EXPECT_EQ(solver.bendGroups, expected.bendGroups);
    if (!expected.bendElements.empty()) {
        EXPECT_EQ(solver.bendElements, expected.bendElements);
    }
    // The bound is the size of the expected list, so a row without neighbours compares nothing
    // here.
    for (std::size_t v = 0; v < expected.neighbours.size(); ++v) {
        EXPECT_EQ(solver.neighbourLists[v].neighbours, expected.neighbours[v]) << "vertex " << v;
    }
    if (!expected.staticEntries.empty()) {
        // The size must match before the loop, which indexes the expected list by the solver's
        // count.
        ASSERT_EQ(solver.staticBlockEntryCount, static_cast<int>(expected.staticEntries.size()));
        for (int k = 0; k < solver.staticBlockEntryCount; ++k) {
            EXPECT_EQ(solver.blockEntries[k].row, expected.staticEntries[k].first) << "entry " << k;
            EXPECT_EQ(solver.blockEntries[k].col, expected.staticEntries[k].second) << "entry " << k;
        }
    }
    // Each edge gives one entry and each bend element adds one for its two opposite vertices. Two
    // triangles have 5 edges plus the pair (0, 3), so 6 entries.
    EXPECT_EQ(solver.staticBlockEntryCount, expected.edges + expected.bends);
    EXPECT_EQ(solver.blockEntryCount, solver.staticBlockEntryCount);
    EXPECT_EQ(solver.blockEntryCapacity, expected.capacity);
    if (!expected.triangleBlockIndices.empty()) {
        EXPECT_EQ(solver.triangleBlockIndices, expected.triangleBlockIndices);
    }
    for (std::size_t i = 0; i < expected.restInverse.size(); ++i) {
        EXPECT_DOUBLE_EQ(solver.restInverse[i], expected.restInverse[i]) << "restInverse " << i;
    }
    for (std::size_t t = 0; t < expected.restArea.size(); ++t) {
        EXPECT_DOUBLE_EQ(solver.restArea[t], expected.restArea[t]) << "triangle " << t;
    }
    // The row with three triangles gives 0.0 to leave its mean unchecked.
    if (expected.meanEdgeLength > 0.0) {
        EXPECT_DOUBLE_EQ(solver.meanEdgeLength, expected.meanEdgeLength);
    }
    const double thickness = kThicknessPerEdgeLength * solver.meanEdgeLength;
    EXPECT_DOUBLE_EQ(solver.detector.thickness, thickness);
    // Right after set-up the thickness and its lower limit are the same value.
    EXPECT_DOUBLE_EQ(solver.detector.minThickness, thickness);
    EXPECT_DOUBLE_EQ(solver.detector.boxMargin, kBoxMarginPerThickness * thickness);
    EXPECT_DOUBLE_EQ(solver.handler.meanEdgeLength, solver.meanEdgeLength);
    EXPECT_DOUBLE_EQ(solver.handler.contactDistance, 0.1 * solver.meanEdgeLength);
    // These meshes are far below the size at which the hash limit applies, so the plain two per
    // triangle holds.
    EXPECT_EQ(solver.handler.hashSize, 2 * expected.triangles);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, SetupSmallMeshTest, testing::ValuesIn(smallMeshCases()),
                         [](const testing::TestParamInfo<SmallMeshCase>& info) { return info.param.name; });

} // namespace
