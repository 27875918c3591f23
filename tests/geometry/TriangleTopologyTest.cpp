/*
 * Checks how edges, face pairs and rest angles are derived from a plain triangle list. Hand-traced
 * cases fix the numbering, a recording lookup shows which pairs are asked for and in what order,
 * and a grid checks the counts by formula. An edge gets its number and direction when a triangle
 * side first uses it; triangleEdges then maps each side back to that number, or to -1 for a
 * triangle with a repeated corner.
 */
#include "geometry/TriangleTopology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace {

// An empty lookup is allowed and makes each rest angle 0.
MeshGeometry topologyOf(std::vector<int> triangles, const RestAngleLookup& restAngle = {}) {
    MeshGeometry mesh;
    mesh.triangles = std::move(triangles);
    deriveTriangleTopology(mesh, restAngle);
    return mesh;
}

struct TopologyCase {
    const char* what;
    std::vector<int> triangles;
    std::vector<int> edges;
    std::vector<int> facePairs;
    std::vector<int> triangleEdges;
};

TEST(TriangleTopologyTest, NumbersEdgesFirstSeenAndPairsEveryTwoFacesOfAnEdge) {
    // Three triangles on edge 0-1 give all the pairs (0, 1), (0, 2) and (1, 2); the second one
    // walks it as 1-0 and still finds edge 0. The triangle (1, 2, 1) gets -1 on its sides, but is
    // paired once with the triangle that has edge 1-2.
    const TopologyCase cases[] = {
        {"no triangles", {}, {}, {}, {}},
        {"one triangle", {0, 1, 2}, {0, 1, 1, 2, 2, 0}, {}, {0, 1, 2}},
        {"two triangles on a diagonal",
         {0, 1, 2, 0, 2, 3},
         {0, 1, 1, 2, 2, 0, 2, 3, 3, 0},
         {0, 1},
         {0, 1, 2, 2, 3, 4}},
        {"three triangles on one edge",
         {0, 1, 2, 1, 0, 3, 0, 1, 4},
         {0, 1, 1, 2, 2, 0, 0, 3, 3, 1, 1, 4, 4, 0},
         {0, 1, 0, 2, 1, 2},
         {0, 1, 2, 0, 3, 4, 0, 5, 6}},
        {"a triangle with a repeated corner has no edges of its own",
         {0, 1, 2, 1, 2, 1},
         {0, 1, 1, 2, 2, 0},
         {0, 1},
         {0, 1, 2, -1, -1, -1}},
        {"a trailing partial triple is ignored", {0, 1, 2, 7}, {0, 1, 1, 2, 2, 0}, {}, {0, 1, 2}},
        {"ids are only compared, never followed",
         {-5, INT_MAX, INT_MIN},
         {-5, INT_MAX, INT_MAX, INT_MIN, INT_MIN, -5},
         {},
         {0, 1, 2}},
    };
    for (const TopologyCase& c : cases) {
        const MeshGeometry mesh = topologyOf(c.triangles);
        EXPECT_EQ(mesh.edges, c.edges) << c.what;
        EXPECT_EQ(mesh.facePairs, c.facePairs) << c.what;
        EXPECT_EQ(mesh.triangleEdges, c.triangleEdges) << c.what;
        EXPECT_EQ(mesh.facePairRestAngles, std::vector<double>(c.facePairs.size() / 2, 0.0)) << c.what;
    }
}

TEST(TriangleTopologyTest, RestAnglesComeFromTheLookupPairByPair) {
    std::vector<std::pair<int, int>> asked;
    const MeshGeometry mesh = topologyOf({0, 1, 2, 1, 0, 3, 0, 1, 4}, [&asked](int first, int second) {
        asked.emplace_back(first, second);
        // The result encodes both arguments, so the pair (1, 2) gives 2.0 and swapped or misplaced
        // answers would show.
        return first + 0.5 * second;
    });
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}}));
    EXPECT_EQ(mesh.facePairRestAngles, (std::vector<double>{0.5, 1.0, 2.0}));
}

TEST(TriangleTopologyTest, ReplacesWhatTheRecordHeld) {
    MeshGeometry mesh;
    mesh.triangles = {0, 1, 2};
    // Old contents, some longer than the new result, must be replaced and not appended to.
    mesh.edges = {5, 6};
    mesh.facePairs = {0, 0};
    mesh.facePairRestAngles = {1.0};
    mesh.triangleEdges = {9, 9, 9, 9};
    deriveTriangleTopology(mesh);
    EXPECT_EQ(mesh.edges, (std::vector<int>{0, 1, 1, 2, 2, 0}));
    EXPECT_TRUE(mesh.facePairs.empty());
    EXPECT_TRUE(mesh.facePairRestAngles.empty());
    EXPECT_EQ(mesh.triangleEdges, (std::vector<int>{0, 1, 2}));
}

// A grid of n x n quads, each split along a diagonal that alternates, so that vertices meet 4 to 8 edges.
std::vector<int> gridTriangles(int n) {
    std::vector<int> triangles;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            // A row holds n + 1 vertices. For n = 6, the quad in row 1, column 2 has a = 9, b =
            // 10, c = 17 and d = 16.
            const int a = row * (n + 1) + column;
            const int b = a + 1;
            const int c = a + n + 2;
            const int d = a + n + 1;
            const bool flip = (row + column) % 2 == 1;
            // Both ways to split the quad go round it in the same sense, so that neighbouring
            // triangles walk their common edge in opposite directions.
            const std::vector<int> quad =
                flip ? std::vector<int>{a, b, d, b, c, d} : std::vector<int>{a, b, c, a, c, d};
            triangles.insert(triangles.end(), quad.begin(), quad.end());
        }
    }
    return triangles;
}

TEST(TriangleTopologyTest, OnAGridEveryEdgeIsListedOnceAndEveryTriangleSideFindsItsEdge) {
    const int n = 6;
    const MeshGeometry mesh = topologyOf(gridTriangles(n));
    const std::size_t triangleCount = mesh.triangles.size() / 3;

    std::set<std::pair<int, int>> undirected;
    for (std::size_t e = 0; e < mesh.edges.size() / 2; ++e) {
        // Sorting the ends makes 3-4 and 4-3 the same key, so an edge listed once per direction
        // would shrink the set below the list.
        undirected.insert(std::minmax(mesh.edges[2 * e], mesh.edges[2 * e + 1]));
    }
    EXPECT_EQ(undirected.size(), mesh.edges.size() / 2) << "no edge twice";
    // For n = 6 there are 2 * 6 * 7 = 84 grid lines and 36 diagonals, 120 edges in all.
    EXPECT_EQ(undirected.size(), static_cast<std::size_t>(2 * n * (n + 1) + n * n));

    for (std::size_t t = 0; t < triangleCount; ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            const int e = mesh.triangleEdges[3 * t + k];
            // minmax returns references here. They stay valid because the mesh is not changed
            // while they are in use.
            const auto side = std::minmax(mesh.triangles[3 * t + k], mesh.triangles[3 * t + (k + 1) % 3]);
            EXPECT_EQ(std::minmax(mesh.edges[2 * e], mesh.edges[2 * e + 1]), side)
                << "triangle " << t << " side " << k;
        }
    }
    // Interior edges: all but the 4n on the border; each has exactly two triangles, so one pair.
    EXPECT_EQ(mesh.facePairs.size() / 2, undirected.size() - 4 * n);
    for (std::size_t p = 0; p < mesh.facePairs.size() / 2; ++p) {
        // The lower triangle index comes first in a pair.
        EXPECT_LT(mesh.facePairs[2 * p], mesh.facePairs[2 * p + 1]);
    }
}

} // namespace
