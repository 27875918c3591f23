/*
 * Converts stitched garments into mesh records and checks that the records are consistent before
 * and after sewing. The tests build two panels, sew them into a tube or write seam data by hand,
 * and convert with recordOf(). Seam angles recorded by the stitcher must come out as rest angles
 * of the matching face pairs, and welded vertices must keep their place in the arrays while no
 * triangle or edge uses them.
 */
#include "TubeGarment.h"

#include "geometry/MeshGeometryCheck.h"
#include "solver/wfSolverAPI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

MeshGeometry recordOf(const wfStitcher& garment) {
    MeshGeometry record;
    wfDiscretizer::stitchedMeshToMeshGeometry(garment, record);
    record.patternCount = 2; // the caller's part
    return record;
}

TEST(StitchedMeshRecordTest, UnsewnPanelsCopyTheStitcherWithFlatFacePairs) {
    const wfStitcher garment = tubePanels(20);
    const MeshGeometry record = recordOf(garment);
    EXPECT_EQ(record.positions, garment.points);
    EXPECT_EQ(record.triangles, garment.triangles);
    EXPECT_EQ(record.uCoords, garment.u);
    EXPECT_EQ(record.vCoords, garment.v);
    EXPECT_EQ(record.trianglePatterns, garment.trianglePatterns);
    EXPECT_TRUE(record.weldPairs.empty());
    // Without seams, face pairs come from neighbouring triangles within a panel, which lie flat,
    // so their rest angles are 0.
    EXPECT_EQ(record.triangleModes, std::vector<int>(record.triangleCount(), 0));
    EXPECT_EQ(record.triangleEdges.size(), record.triangles.size());
    EXPECT_FALSE(record.facePairs.empty());
    EXPECT_EQ(record.facePairRestAngles, std::vector<double>(record.facePairCount(), 0.0));
    EXPECT_EQ(checkMeshStructure(record), MeshStructureFault::kNone);
}

TEST(StitchedMeshRecordTest, SeamFacePairsTakeTheCreaseAngleAndRemovedVerticesAreUnused) {
    wfStitcher garment = tubePanels(20);
    const int vertices = garment.vertexCount();
    // Both sizes are read before sewing, so that the record is compared with the unsewn garment.
    const std::size_t seamVertices = garment.curveVertices[1].size();
    sewTube(garment, 0.5);
    const MeshGeometry record = recordOf(garment);
    EXPECT_EQ(record.vertexCount(), vertices);
    EXPECT_EQ(record.uvCount(), vertices);
    // A seam of n vertices has n - 1 segments and gives one face pair per segment. The tube has
    // two seams, hence the factor 2.
    EXPECT_EQ(std::count(record.facePairRestAngles.begin(), record.facePairRestAngles.end(), 0.5),
              static_cast<long>(2 * (seamVertices - 1)));
    std::set<int> removed;
    // Weld pairs are flat (removed, kept) couples. Both vertices must share one position, and the
    // set shows that no vertex is removed twice.
    for (std::size_t k = 0; k < record.weldPairs.size(); k += 2) {
        removed.insert(record.weldPairs[k]);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(record.positions[3 * record.weldPairs[k] + axis],
                      record.positions[3 * record.weldPairs[k + 1] + axis]);
    }
    EXPECT_EQ(removed.size(), 2 * seamVertices);
    for (const std::vector<int>* ids : {&record.triangles, &record.edges})
        for (const int id : *ids)
            EXPECT_EQ(removed.count(id), 0u) << "a removed vertex is still used";
    EXPECT_EQ(checkMeshStructure(record), MeshStructureFault::kNone);
}

TEST(StitchedMeshRecordTest, TubeIsManifoldAndTheSolverTakesIt) {
    wfStitcher garment = tubePanels(20);
    sewTube(garment);
    MeshGeometry record = recordOf(garment);
    // The record has one UV per vertex, so the position indices also serve as UV indices.
    record.triangleUVs = record.triangles;
    std::vector<int> facesPerEdge(record.edgeCount(), 0);
    // A negative entry marks a triangle side without an edge and must not be used as an index.
    for (const int edge : record.triangleEdges)
        if (edge >= 0)
            ++facesPerEdge[edge];
    for (int edge = 0; edge < record.edgeCount(); ++edge)
        EXPECT_TRUE(facesPerEdge[edge] == 1 || facesPerEdge[edge] == 2) << edge;
    // The sewn sides are inside the tube now: only the two open rims are boundary edges.
    const long rimEdges = std::count(facesPerEdge.begin(), facesPerEdge.end(), 1);
    EXPECT_EQ(rimEdges, 2 * 2 * 10);
    MeshGeometry merged;
    merged.append(record, 0);
    wfSolverAPI solver;
    ASSERT_TRUE(solver.isValid());
    EXPECT_TRUE(solver.setupMesh(merged));
}

TEST(StitchedMeshRecordTest, TheSeamSewnFirstGivesThePairItsAngle) {
    wfStitcher garment = tubePanels(20);
    // The same two triangles are listed twice, in opposite order and with different angles. The
    // pair must get 0.3, so the lookup ignores the order and the first entry wins.
    garment.seamFacePairs = {0, 1, 1, 0};
    garment.seamValues = {0.3, 0.7};
    const MeshGeometry record = recordOf(garment);
    for (int pair = 0; pair < record.facePairCount(); ++pair) {
        const bool seamPair = std::min(record.facePairs[2 * pair], record.facePairs[2 * pair + 1]) == 0 &&
                              std::max(record.facePairs[2 * pair], record.facePairs[2 * pair + 1]) == 1;
        EXPECT_EQ(record.facePairRestAngles[pair], seamPair ? 0.3 : 0.0);
    }
}

} // namespace
