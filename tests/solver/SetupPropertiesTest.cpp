/*
 * Checks rules that set-up must keep on larger meshes, where listing the expected arrays by hand
 * is not practical. The fixture builds the mesh of the current parameter and sets up a solver
 * before each test body. The tests then recompute areas, edge lengths and strains from the stored
 * positions, or check the colour groups and neighbour lists against the element arrays. The suite
 * runs on one regular sheet and one irregular mesh, so a rule cannot pass merely because the grid
 * is even.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/collision/CollisionDistances.h"
#include "solver/forces/Vector3.h"
#include "tests/solver/TestMeshes.h"

namespace {

struct MeshCase {
    // Test names are built from this text, and GoogleTest accepts letters, digits and underscores
    // there; the names must also be unique within the suite.
    std::string name;
    // Holding a function rather than a mesh delays the building until SetUp runs.
    std::function<MeshGeometry()> build;
};

// GoogleTest finds this function by the argument's namespace, so it has to stay beside MeshCase
// for failures to show the name.
void PrintTo(const MeshCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SetupPropertiesTest : public testing::TestWithParam<MeshCase> {
protected:
    void SetUp() override {
        mesh = GetParam().build();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // rely on a solver that is set up.
        ASSERT_TRUE(solver.setupMesh(mesh));
    }

    Vector3 position(int vertex) const { return Vector3::at(solver.positionBuffers[0].data(), vertex); }

    MeshGeometry mesh;
    ClothSolver solver;
};

// Every element once, ascending within a group, no vertex twice within a group.
void expectColouring(const std::vector<std::vector<int>>& groups, const std::vector<int>& elementData,
                     int stride, int verticesPerElement, int vertexCount) {
    // The stride and the number of vertices differ for bend elements: each takes six integers, of
    // which the first four are vertices.
    const auto elementCount = elementData.size() / static_cast<std::size_t>(stride);
    std::vector<int> seen(elementCount, 0);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<int>& group = groups[g];
        EXPECT_TRUE(std::is_sorted(group.begin(), group.end())) << "group " << g;
        // The owners start afresh for each group, because a vertex may well appear again in
        // another group. Within one group a second use is an error, and the stored element names
        // the other party in the message.
        std::vector<int> owner(static_cast<std::size_t>(vertexCount), -1);
        for (const int element : group) {
            ++seen[element];
            for (int i = 0; i < verticesPerElement; ++i) {
                const int vertex = elementData[stride * element + i];
                EXPECT_EQ(owner[vertex], -1)
                    << "group " << g << " elements " << owner[vertex] << " and " << element;
                owner[vertex] = element;
            }
        }
    }
    // A 0 in the counts means an element was left out, and a 2 means it was placed twice.
    EXPECT_EQ(seen, std::vector<int>(elementCount, 1));
}

TEST_P(SetupPropertiesTest, ColourGroupsAreVertexDisjointAndCoverEveryElementOnce) {
    expectColouring(solver.triangleGroups, solver.triangles, 3, 3, solver.vertexCount);
    expectColouring(solver.bendGroups, solver.bendElements, 6, 4, solver.vertexCount);
}

TEST_P(SetupPropertiesTest, NeighbourListsAreSymmetricAndShareTheirEntries) {
    for (int v = 0; v < solver.vertexCount; ++v) {
        const NeighbourList& list = solver.neighbourLists[v];
        ASSERT_EQ(list.neighbours.size(), list.blockIndices.size());
        for (std::size_t slot = 0; slot < list.neighbours.size(); ++slot) {
            const int u = list.neighbours[slot];
            const auto& back = solver.neighbourLists[u].neighbours;
            // Comparing counts instead of mere presence also covers a pair listed more than once:
            // both sides must then list it equally often.
            EXPECT_EQ(std::count(back.begin(), back.end(), v),
                      std::count(list.neighbours.begin(), list.neighbours.end(), u))
                << v << " and " << u;
            const BlockEntry& entry = solver.blockEntries[list.blockIndices[slot]];
            // One entry serves both directions, filed under the smaller vertex. Vertices 5 and 2
            // share row 6 and column 15, whichever list leads there.
            EXPECT_EQ(entry.row, 3 * std::min(u, v));
            EXPECT_EQ(entry.col, 3 * std::max(u, v));
        }
    }
    EXPECT_EQ(solver.blockEntryCount, solver.staticBlockEntryCount);
    // Set-up reserves twice the static entries, which leaves room for entries appended later. A
    // mesh with 5 edges and 1 bend element gets 12.
    EXPECT_EQ(solver.blockEntryCapacity, 2 * (solver.edgeCount + solver.bendCount));
}

TEST_P(SetupPropertiesTest, TotalMassIsDensityTimesArea) {
    MaterialInput cloth;
    cloth.density = 0.3;
    ASSERT_TRUE(solver.setMaterials({cloth}));
    const double area = std::accumulate(solver.restArea.begin(), solver.restArea.end(), 0.0);
    const double mass = std::accumulate(solver.materials.mass.begin(), solver.materials.mass.end(), 0.0);
    // The sum does not depend on how a triangle's mass is split among its corners, so this checks
    // the total and not the split.
    EXPECT_NEAR(mass, 0.3 * area, 1e-12 * area);
    // The rest areas themselves are the triangles' areas: the rest shape of these meshes is their shape.
    double shapeArea = 0.0;
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* corner = &solver.triangles[3 * t];
        shapeArea += 0.5 * length(cross(position(corner[1]) - position(corner[0]),
                                        position(corner[2]) - position(corner[0])));
    }
    EXPECT_NEAR(area, shapeArea, 1e-12 * area);
}

TEST_P(SetupPropertiesTest, ThicknessIsTheUnitOfTheMeanRestEdgeLength) {
    double perimeters = 0.0;
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* corner = &solver.triangles[3 * t];
        for (int i = 0; i < 3; ++i) {
            perimeters += length(position(corner[(i + 1) % 3]) - position(corner[i]));
        }
    }
    // Each triangle adds its full perimeter, so the divisor is three sides per triangle and inner
    // edges weigh double.
    const double meanEdge = perimeters / (3.0 * solver.triangleCount);
    EXPECT_NEAR(solver.meanEdgeLength, meanEdge, 1e-12 * meanEdge);
    EXPECT_DOUBLE_EQ(solver.detector.thickness, kThicknessPerEdgeLength * solver.meanEdgeLength);
}

// The deformation gradient [e1 e2] R of every triangle at rest has orthonormal columns: no stretch along
// the rest axes and no shear along the diagonals.
TEST_P(SetupPropertiesTest, RestMeshHasZeroStrain) {
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* corner = &solver.triangles[3 * t];
        // The four numbers are a 2 x 2 matrix stored by rows, so r[0] and r[2] form the first
        // column. For edges of length 2 and 1 at a right angle it is {0.5, 0, 0, 1}, and wu
        // becomes half of e1, a unit vector.
        const double* r = &solver.restInverse[4 * t];
        const Vector3 e1 = position(corner[1]) - position(corner[0]);
        const Vector3 e2 = position(corner[2]) - position(corner[0]);
        const Vector3 wu = r[0] * e1 + r[2] * e2;
        const Vector3 wv = r[1] * e1 + r[3] * e2;
        const double strain = std::pow(length(wu) - 1.0, 2) + std::pow(length(wv) - 1.0, 2) +
                              std::pow(length(wu + wv) / std::sqrt(2.0) - 1.0, 2) +
                              std::pow(length(wu - wv) / std::sqrt(2.0) - 1.0, 2);
        // The terms are squares, so this bound holds each length to within about 1e-10 of its rest
        // value.
        EXPECT_LT(strain, 1e-20) << "triangle " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, SetupPropertiesTest,
                         testing::Values(MeshCase{"Sheet50x50", [] { return mergedSheet(50, 50); }},
                                         MeshCase{"Irregular", [] { return irregularMesh(30, 24, 7); }}),
                         [](const testing::TestParamInfo<MeshCase>& info) { return info.param.name; });

} // namespace
