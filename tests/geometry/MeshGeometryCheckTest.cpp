/*
 * Checks that checkMeshStructure accepts consistent mesh records and gives the expected fault for
 * damaged ones. The damaged records all start from the two-triangle square of the fixtures, which
 * has 4 vertices, 5 edges, one face pair, one polygon and no UVs. A case changes that square
 * through a small function, and the returned fault is compared with the one listed beside it.
 */
#include "geometry/MeshGeometryCheck.h"

#include "MeshRecordFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

TEST(MeshGeometryCheckTest, SoundRecordsPass) {
    EXPECT_EQ(checkMeshStructure(MeshGeometry{}), MeshStructureFault::kNone);
    EXPECT_EQ(checkMeshStructure(fixtures::oneTriangle()), MeshStructureFault::kNone);
    EXPECT_EQ(checkMeshStructure(fixtures::twoTriangleSquare()), MeshStructureFault::kNone);

    // One UV triple serves two triangles, -1 marks the missing edge, and the four owners match the
    // four vertices.
    MeshGeometry partlyMapped = fixtures::twoTriangleSquare();
    partlyMapped.uCoords = {0, 1, 1};
    partlyMapped.vCoords = {0, 0, 1};
    partlyMapped.triangleUVs = {0, 1, 2};
    partlyMapped.triangleEdges[3] = -1;
    partlyMapped.vertexOwners = {0, 0, 1, 1};
    EXPECT_EQ(checkMeshStructure(partlyMapped), MeshStructureFault::kNone)
        << "fewer UV triples than triangles, a missing edge and owners per vertex are all sound";
}

// One way to damage a sound record; breakIt edits the mesh in place, and expected is the fault
// that must be reported for it.
struct BrokenRecordCase {
    const char* what;
    std::function<void(MeshGeometry&)> breakIt;
    MeshStructureFault expected;
};

TEST(MeshGeometryCheckTest, EachBrokenRecordIsNamed) {
    using F = MeshStructureFault;
    // Some edits break more than one rule, so the expected value also fixes which fault is
    // reported first. A pattern count of -1, for example, puts the pattern ids 0 out of range as
    // well, yet the negative count is what must be named.
    const BrokenRecordCase cases[] = {
        {"negative pattern count", [](MeshGeometry& m) { m.patternCount = -1; }, F::kNegativePatternCount},
        {"positions not whole points", [](MeshGeometry& m) { m.positions.pop_back(); }, F::kPartialTuple},
        {"triangles not whole", [](MeshGeometry& m) { m.triangles.push_back(0); }, F::kPartialTuple},
        {"edges not whole", [](MeshGeometry& m) { m.edges.pop_back(); }, F::kPartialTuple},
        {"weld pair not whole", [](MeshGeometry& m) { m.weldPairs = {1}; }, F::kPartialTuple},
        {"triangle UVs not whole",
         [](MeshGeometry& m) {
             // Two ids cannot form a triple, and the record has no UVs for them either; the
             // partial triple is what must be reported.
             m.triangleUVs = {0, 1};
         },
         F::kPartialTuple},
        {"face pairs not whole", [](MeshGeometry& m) { m.facePairs.pop_back(); }, F::kPartialTuple},
        {"modes short", [](MeshGeometry& m) { m.triangleModes.pop_back(); }, F::kLengthMismatch},
        {"patterns long", [](MeshGeometry& m) { m.trianglePatterns.push_back(0); }, F::kLengthMismatch},
        {"triangle edges short", [](MeshGeometry& m) { m.triangleEdges.resize(3); }, F::kLengthMismatch},
        {"more UV triples than triangles",
         [](MeshGeometry& m) {
             // Nine ids make three triples for two triangles. The single UV keeps each id 0 in
             // range, so the length is the only thing wrong.
             m.uCoords = m.vCoords = {0};
             m.triangleUVs.assign(9, 0);
         },
         F::kLengthMismatch},
        {"rest angles short", [](MeshGeometry& m) { m.facePairRestAngles.clear(); }, F::kLengthMismatch},
        {"U and V differ", [](MeshGeometry& m) { m.uCoords = {0.5}; }, F::kLengthMismatch},
        {"owners for some vertices", [](MeshGeometry& m) { m.vertexOwners = {0}; }, F::kLengthMismatch},
        {"polygon counts exceed corners", [](MeshGeometry& m) { m.polygonCounts = {5}; },
         F::kPolygonCountMismatch},
        {"negative polygon count",
         [](MeshGeometry& m) {
             // The counts add up to 4, the true number of corners, so a check of the sum alone
             // would accept them; the negative entry has to be caught by itself.
             m.polygonCounts = {-4, 8};
         },
         F::kPolygonCountMismatch},
        {"polygon counts that overflow int",
         [](MeshGeometry& m) {
             // The sum is 4294967296, which does not fit in a 32-bit int, so the total has to be
             // formed without overflowing.
             m.polygonCounts = {INT_MAX, INT_MAX, 2};
         },
         F::kPolygonCountMismatch},
        {"UV counts for another polygon count",
         [](MeshGeometry& m) {
             // The UV counts add up to the four UV ids, but they describe two polygons where the
             // record has one.
             m.uCoords = m.vCoords = {0, 0, 0, 0};
             m.uvIds = {0, 1, 2, 3};
             m.uvCounts = {2, 2};
         },
         F::kPolygonCountMismatch},
        {"triangle vertex past the end", [](MeshGeometry& m) { m.triangles[4] = 4; }, F::kVertexOutOfRange},
        {"negative triangle vertex", [](MeshGeometry& m) { m.triangles[0] = -1; }, F::kVertexOutOfRange},
        {"edge vertex past the end", [](MeshGeometry& m) { m.edges[9] = INT_MAX; }, F::kVertexOutOfRange},
        {"weld vertex past the end",
         [](MeshGeometry& m) {
             // Valid vertex ids run from 0 to 3, so 4 is the first one past the end.
             m.weldPairs = {4, 0};
         },
         F::kVertexOutOfRange},
        {"polygon vertex past the end", [](MeshGeometry& m) { m.polygonVertices[3] = 9; },
         F::kVertexOutOfRange},
        {"face pair past the triangles", [](MeshGeometry& m) { m.facePairs[1] = 2; }, F::kTriangleOutOfRange},
        {"edge id past the edges", [](MeshGeometry& m) { m.triangleEdges[5] = 5; }, F::kEdgeOutOfRange},
        {"edge id -2", [](MeshGeometry& m) { m.triangleEdges[0] = -2; }, F::kEdgeOutOfRange},
        {"triangle UV past the UVs",
         [](MeshGeometry& m) {
             // Two UVs allow the ids 0 and 1, so only the last id of the triple is out of range.
             m.uCoords = m.vCoords = {0, 1};
             m.triangleUVs = {0, 1, 2};
         },
         F::kUVOutOfRange},
        {"polygon UV past the UVs",
         [](MeshGeometry& m) {
             // Unlike a triangle edge, a polygon corner may not use -1 to say that its UV is
             // missing.
             m.uvIds = {0, 1, 2, -1};
             m.uvCounts = {4};
             m.uCoords = m.vCoords = {0, 1, 2};
         },
         F::kUVOutOfRange},
        {"pattern id past the count", [](MeshGeometry& m) { m.trianglePatterns[1] = 1; },
         F::kPatternOutOfRange},
    };
    for (const BrokenRecordCase& c : cases) {
        // A fresh square for each case keeps the damage of one case from leaking into the next.
        MeshGeometry mesh = fixtures::twoTriangleSquare();
        c.breakIt(mesh);
        const MeshStructureFault fault = checkMeshStructure(mesh);
        EXPECT_EQ(fault, c.expected) << c.what << ": " << describeMeshStructureFault(fault);
    }
}

} // namespace
