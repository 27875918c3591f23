/*
 * Checks which mesh records validateMesh accepts and which fault it names for the others. A table
 * of small edits each spoils a fresh copy of a good mesh, and one test runs the result through the
 * validator, a ClothSolver that already holds a mesh, and the facade. The solver must refuse the
 * record and keep its previous mesh. A last test covers unusual records that have to pass, so that
 * stricter checks do not shut them out.
 */
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/MeshValidation.h"
#include "solver/wfSolverAPI.h"
#include "tests/solver/TestMeshes.h"

namespace {

// The function edits the mesh in place. Where an edit breaks more than one rule, fault is the one
// that validateMesh must report, so these cases also fix part of the order of its checks.
struct MalformedCase {
    std::string name;
    std::function<void(MeshGeometry&)> spoil;
    MeshFault fault;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<MalformedCase> malformedCases() {
    using M = MeshGeometry&;
    // Several indices sit just past the end: vertex 4 of 4, edge 5 of 5, UV point 4 of 4, triangle
    // 2 of 2. Clearing the triangles leaves the per-triangle arrays too long, yet kNoTriangles is
    // expected. In the last case the corners of each triangle share one UV point, so the rest
    // lengths are zero.
    return {
        {"PositionsNotTriples", [](M m) { m.positions.pop_back(); }, MeshFault::kLengthMismatch},
        {"TrianglesNotTriples", [](M m) { m.triangles.push_back(0); }, MeshFault::kLengthMismatch},
        {"EdgesNotPairs", [](M m) { m.edges.push_back(0); }, MeshFault::kLengthMismatch},
        {"FacePairsNotPairs", [](M m) { m.facePairs.push_back(0); }, MeshFault::kLengthMismatch},
        {"NoTriangles", [](M m) { m.triangles.clear(); }, MeshFault::kNoTriangles},
        {"ShortModes", [](M m) { m.triangleModes.pop_back(); }, MeshFault::kLengthMismatch},
        {"ShortPatterns", [](M m) { m.trianglePatterns.pop_back(); }, MeshFault::kLengthMismatch},
        {"ShortTriangleEdges", [](M m) { m.triangleEdges.resize(3); }, MeshFault::kLengthMismatch},
        {"ShortRestAngles", [](M m) { m.facePairRestAngles.clear(); }, MeshFault::kLengthMismatch},
        {"ShortOwners", [](M m) { m.vertexOwners.pop_back(); }, MeshFault::kLengthMismatch},
        {"UnevenUVs", [](M m) { m.vCoords.pop_back(); }, MeshFault::kLengthMismatch},
        {"ShortTriangleUVs", [](M m) { m.triangleUVs.resize(4); }, MeshFault::kLengthMismatch},
        {"NaNPosition", [](M m) { m.positions[4] = kNaN; }, MeshFault::kNonFiniteValue},
        {"InfiniteUV", [](M m) { m.uCoords[0] = std::numeric_limits<double>::infinity(); },
         MeshFault::kNonFiniteValue},
        {"NaNRestAngle", [](M m) { m.facePairRestAngles[0] = kNaN; }, MeshFault::kNonFiniteValue},
        {"NegativeOwner", [](M m) { m.vertexOwners[2] = -1; }, MeshFault::kNegativeOwnerOrPattern},
        {"NegativePattern", [](M m) { m.trianglePatterns[1] = -3; }, MeshFault::kNegativeOwnerOrPattern},
        {"CornerPastTheVertices", [](M m) { m.triangles[5] = 4; }, MeshFault::kVertexOutOfRange},
        {"NegativeCorner", [](M m) { m.triangles[0] = -1; }, MeshFault::kVertexOutOfRange},
        {"RepeatedCorner", [](M m) { m.triangles[2] = 0; }, MeshFault::kRepeatedVertex},
        {"ModeFive", [](M m) { m.triangleModes[0] = 5; }, MeshFault::kBadRestShapeMode},
        {"NegativeMode", [](M m) { m.triangleModes[1] = -1; }, MeshFault::kBadRestShapeMode},
        {"EdgeIdPastTheEdges", [](M m) { m.triangleEdges[4] = 5; }, MeshFault::kEdgeOutOfRange},
        {"UVIdPastThePoints", [](M m) { m.triangleUVs[3] = 4; }, MeshFault::kUVOutOfRange},
        {"EdgeEndPastTheVertices", [](M m) { m.edges[9] = 7; }, MeshFault::kVertexOutOfRange},
        {"EdgeWithEqualEnds", [](M m) { m.edges[1] = 0; }, MeshFault::kRepeatedVertex},
        {"FacePairPastTheTriangles", [](M m) { m.facePairs[1] = 2; }, MeshFault::kTriangleOutOfRange},
        {"FacePairOfOneTriangle", [](M m) { m.facePairs[1] = 0; }, MeshFault::kUnsharedFacePair},
        {"FacePairSharingNoEdge",
         [](M m) {
             // Two triangles without a common vertex need six vertices. The positions grow to 6 *
             // 3 = 18 numbers and the owners to 6; otherwise a range or length fault would be
             // reported before the face pair is judged.
             m.triangles = {0, 1, 2, 3, 4, 5};
             m.positions.resize(18, 0.5);
             m.vertexOwners.resize(6, 0);
         },
         MeshFault::kUnsharedFacePair},
        {"AllTrianglesCollapsed", [](M m) { m.triangleUVs = {0, 0, 0, 3, 3, 3}; },
         MeshFault::kZeroMeanEdgeLength},
    };
}

// Names the case in failure messages, as the std::function inside has no readable form.
void PrintTo(const MalformedCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class MalformedMeshTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedMeshTest, IsRefusedBeforeAnythingChanges) {
    // The mesh is built anew for each case, because spoil changes it.
    MeshGeometry mesh = twoTriangles();
    GetParam().spoil(mesh);
    EXPECT_EQ(validateMesh(mesh), GetParam().fault);

    ClothSolver solver;
    // The earlier mesh has nine vertices and the spoiled ones have fewer, so a partial takeover
    // would show in the vertex count or the positions.
    const MeshGeometry previous = mergedSheet(3, 3);
    ASSERT_TRUE(solver.setupMesh(previous));
    EXPECT_FALSE(solver.setupMesh(mesh));
    EXPECT_EQ(solver.vertexCount, 9) << "the previous mesh stays";
    EXPECT_EQ(solver.positionBuffers[1], previous.positions);

    wfSolverAPI api;
    // The facade starts without a mesh, so after a refusal its vertex count must still be 0.
    EXPECT_FALSE(api.setupMesh(mesh));
    EXPECT_EQ(api.getVertexCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, MalformedMeshTest, testing::ValuesIn(malformedCases()),
                         [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

TEST(MeshValidationTest, AcceptsWhatProducersEmit) {
    EXPECT_EQ(validateMesh(twoTriangles()), MeshFault::kNone);
    EXPECT_EQ(validateMesh(mergedSheet(6, 4)), MeshFault::kNone);
    EXPECT_EQ(validateMesh(irregularMesh(8, 8, 2)), MeshFault::kNone);

    // A face that is not a triangle has no edge ids, and a triangle whose rest shape comes from its 3-D
    // shape needs no UVs.
    MeshGeometry converted = meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, 2, 2, 1, 3}, 3);
    // The first triangle uses -1 as a placeholder for missing edge ids; the second keeps real
    // ones. Other ids must lie within the edge list.
    converted.triangleEdges = {-1, -1, -1, 1, 3, 4};
    // The three UV arrays are emptied together. Coordinates of unequal length are a fault, and ids
    // left behind would point to UV points that are gone.
    converted.triangleUVs.clear();
    converted.uCoords.clear();
    converted.vCoords.clear();
    EXPECT_EQ(validateMesh(converted), MeshFault::kNone);

    // A vertex that no triangle uses, like the removed vertex of a seam weld.
    MeshGeometry welded = twoTriangles();
    // The coordinates and the owner are added together, because the owner list must match the
    // vertex count.
    welded.positions.insert(welded.positions.end(), {5, 5, 5});
    welded.vertexOwners.push_back(0);
    EXPECT_EQ(validateMesh(welded), MeshFault::kNone);
}

} // namespace
