/*
 * Checks how a record takes in a source mesh and how its points are moved afterwards. The fixture
 * loads a five-vertex mesh and computes the bounding box before a test body runs, so a refused
 * input shows as those known points left unchanged. Some tests load again, with edited, empty or
 * spoiled meshes, and read the compacted copy. Others feed plain arrays, state sequences or
 * selected indices, where weld pairs make one vertex follow another. The message log is global, so
 * it is cleared before its contents are judged.
 */
#include "nodes/cloth/ClothMeshRecord.h"

#include <wfhost/MessageLog.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Compared with the logged error as a whole, so the wording must match exactly.
const char* const kMismatch = "Weftrix : number of vertices from solver output and cloth geom mismatched";

// Five vertices, the fourth (2) on no edge; one triangle (0, 1, 3) and one of the source mesh's polygons.
MeshGeometry fiveVertices() {
    MeshGeometry mesh;
    mesh.patternCount = 1;
    mesh.triangleModes = {3};
    // Vertex 2 sits far out at (9, 9, 9), so the bounding box shows whether it was counted
    // although no edge uses it.
    mesh.positions = {0, 0, 0, 1, 0, 0, 9, 9, 9, 0, 1, 0, 2, 0, 0};
    mesh.triangles = {0, 1, 3};
    // The last edge reaches vertex 4, which is in no triangle. It keeps its place in the compact
    // mesh, which shows that edges and not triangles decide.
    mesh.edges = {0, 1, 1, 3, 3, 0, 1, 4};
    mesh.triangleEdges = {0, 1, 2};
    mesh.trianglePatterns = {0};
    mesh.uCoords = {0.25, 0.5};
    mesh.vCoords = {0.75, 1};
    mesh.polygonVertices = {0, 1, 3};
    mesh.polygonCounts = {3};
    mesh.uvIds = {0, 1, 1};
    mesh.uvCounts = {3};
    return mesh;
}

std::vector<int> valuesOf(const MIntArray& array) {
    return {array.begin(), array.end()};
}

// The x of every point, which the weld tests give distinct values.
std::vector<double> xsOf(const ClothMeshRecord& record) {
    std::vector<double> xs;
    for (const MPoint& point : record.points) {
        xs.push_back(point.x);
    }
    return xs;
}

class ClothMeshRecordTest : public testing::Test {
protected:
    void SetUp() override {
        wfhost::clearMessages();
        ASSERT_TRUE(record.loadFromMeshGeometry(&mesh));
        record.computeBoundingBox();
    }

    // Three vertices at x = 0, 1, 2 with the given weld pairs.
    void loadWelded(std::vector<int> welds) {
        // This mesh is gone when the helper returns, while the tests go on using the record, so
        // the record must hold its own copy of what it needs.
        MeshGeometry welded;
        welded.patternCount = 1;
        welded.positions = {0, 0, 0, 1, 0, 0, 2, 0, 0};
        welded.weldPairs = std::move(welds);
        ASSERT_TRUE(record.loadFromMeshGeometry(&welded));
    }

    // A member rather than a local, so that a test can change one part and load it again.
    MeshGeometry mesh = fiveVertices();
    ClothMeshRecord record;
};

TEST_F(ClothMeshRecordTest, LoadCompactsTheVerticesOnEdges) {
    EXPECT_EQ(record.mode, 3);
    EXPECT_EQ(record.points.length(), 5u);
    EXPECT_EQ(record.points[2], MPoint(9, 9, 9, 1));
    // Vertex 2 maps to -1 and the later ones move down by one, so triangle (0, 1, 3) becomes (0,
    // 1, 2) in the compact mesh. The full point list keeps its five entries.
    EXPECT_EQ(valuesOf(record.vertexRemap), (std::vector<int>{0, 1, -1, 2, 3}));
    EXPECT_EQ(record.compactPoints.length(), 4u);
    EXPECT_EQ(valuesOf(record.compactTriangles), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(valuesOf(record.triangleCounts), (std::vector<int>{3}));
    EXPECT_EQ(valuesOf(record.uvIds), (std::vector<int>{0, 1, 1}));
    EXPECT_FLOAT_EQ(record.v[0], 0.75f);
    EXPECT_EQ(record.boundingBox().max(), MPoint(9, 9, 9));
}

TEST_F(ClothMeshRecordTest, ModeFollowsTheFirstTriangle) {
    MeshGeometry unmoded;
    ASSERT_TRUE(record.loadFromMeshGeometry(&unmoded));
    // The fixture's load had set 3, so a mesh without triangles must reset the mode and not leave
    // the old one.
    EXPECT_EQ(record.mode, 0);
    mesh.triangleModes = {4};
    ASSERT_TRUE(record.loadFromMeshGeometry(&mesh));
    EXPECT_EQ(record.mode, 4);
}

TEST_F(ClothMeshRecordTest, ALoadWithoutPointsLeavesNoOldCompactMesh) {
    MeshGeometry empty;
    ASSERT_TRUE(record.loadFromMeshGeometry(&empty));
    EXPECT_EQ(record.points.length(), 0u);
    EXPECT_EQ(record.compactTriangles.length(), 0u);
    EXPECT_EQ(record.compactPoints.length(), 0u);
    EXPECT_EQ(record.vertexRemap.length(), 0u);
}

TEST_F(ClothMeshRecordTest, ARecordThatFailsTheStructuralCheckChangesNothing) {
    struct Case {
        const char* what;
        void (*spoil)(MeshGeometry&);
    };
    // Each entry breaks one rule in an otherwise good mesh: 5 is the first index past the five
    // vertices, 14 positions are not a multiple of three, and neither are four triangle corners.
    const Case cases[] = {
        {"edge end out of range", [](MeshGeometry& m) { m.edges.back() = 5; }},
        {"negative triangle corner", [](MeshGeometry& m) { m.triangles[1] = -1; }},
        {"weld partner out of range",
         [](MeshGeometry& m) {
             m.weldPairs = {2, 7};
         }},
        {"half a weld pair", [](MeshGeometry& m) { m.weldPairs = {2}; }},
        {"positions not whole", [](MeshGeometry& m) { m.positions.pop_back(); }},
        {"triangles not whole", [](MeshGeometry& m) { m.triangles.push_back(0); }},
    };
    for (const Case& c : cases) {
        MeshGeometry spoiled = fiveVertices();
        // A mode unlike the loaded 3 exposes a load that stores the mode before its checks are
        // done.
        spoiled.triangleModes = {1};
        c.spoil(spoiled);
        EXPECT_FALSE(record.loadFromMeshGeometry(&spoiled)) << c.what;
        EXPECT_EQ(record.mode, 3) << c.what;
        EXPECT_EQ(record.points.length(), 5u) << c.what;
        EXPECT_EQ(valuesOf(record.vertexRemap), (std::vector<int>{0, 1, -1, 2, 3})) << c.what;
    }
    EXPECT_FALSE(record.loadFromMeshGeometry(nullptr));
    EXPECT_EQ(record.points.length(), 5u);
}

TEST_F(ClothMeshRecordTest, WeldsApplyFromTheLastPairToTheFirst) {
    struct Case {
        std::vector<int> welds;
        std::vector<double> xs;
        int resolvedTwo;
    };
    // Pairs read as vertex, then partner. In the first row 1 takes the place of 0 and then 2 that
    // of 1, so x becomes 0, 0, 0. In the second row 2 takes 1's x while it is still 1, and only
    // then does 1 move to 0. Resolving goes in the same direction: 2 stops at 1 in the first row,
    // but goes on through 1 to 0 in the second.
    const Case cases[] = {
        {{2, 1, 1, 0}, {0, 0, 0}, 1},
        {{1, 0, 2, 1}, {0, 0, 1}, 0},
        {{}, {0, 1, 2}, 2},
    };
    for (const Case& c : cases) {
        loadWelded(c.welds);
        record.setPoints(std::vector<double>{0, 0, 0, 1, 0, 0, 2, 0, 0});
        EXPECT_EQ(xsOf(record), c.xs);
        EXPECT_EQ(record.resolveWeldedVertex(2), c.resolvedTwo);
        // An index found in no pair comes back as it was, even a negative one.
        EXPECT_EQ(record.resolveWeldedVertex(-4), -4);
    }
}

TEST_F(ClothMeshRecordTest, SetPointsTakesTheArraysLength) {
    const MBoundingBox before = record.boundingBox();
    // Five points need 15 values. With 14 the whole array is refused, including the vertices it
    // would have covered.
    record.setPoints(std::vector<double>(14, 1.0));
    EXPECT_EQ(record.points[0], MPoint(0, 0, 0));
    EXPECT_EQ(record.boundingBox().max(), before.max());
    record.setPoints({});
    EXPECT_EQ(record.points[2], MPoint(9, 9, 9));
    record.setPoints(std::vector<double>(15, -1.0));
    EXPECT_EQ(record.points[4], MPoint(-1, -1, -1, 1));
    // The box is built anew from the points; growing the old one would have left its maximum at 9.
    EXPECT_EQ(record.boundingBox().max(), MPoint(-1, -1, -1));
}

TEST_F(ClothMeshRecordTest, PointsFromASequenceComeFromItsPositionsBlock) {
    // 60 values are 12 for each of five vertices, and the first 15 are the positions. Vertex 4
    // therefore reads values 12 to 14. The fraction counts back from the last state, so 0 samples
    // that one.
    StateVector last(60, 0.0);
    for (int i = 0; i < 15; ++i) {
        last[i] = i;
    }
    record.setPointsFromSequence({StateVector(60, 100.0), last}, 0.0);
    EXPECT_EQ(record.points[4], MPoint(12, 13, 14));
    EXPECT_EQ(record.boundingBox().max(), MPoint(12, 13, 14));
    record.setPointsFromSequence({StateVector(60, 100.0), last}, 1.0);
    EXPECT_EQ(record.points[4], MPoint(100, 100, 100)) << "fraction 1 samples the first state";
    record.setPointsFromSequence({StateVector(15, 3.0)}, 0.0);
    EXPECT_EQ(record.points[0], MPoint(3, 3, 3)) << "exactly 3n values are enough";
    EXPECT_TRUE(wfhost::messages().empty());
}

TEST_F(ClothMeshRecordTest, ShortOrUnsampledStatesChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        StateSequence sequence;
        double fraction;
        bool reported;
    };
    // The record is not reloaded between cases, since none may change it. A sampled state that is
    // too short is reported as an error; when no sample can be formed, the call returns silently.
    const Case cases[] = {
        {"3n - 1 values", {StateVector(14, 5.0)}, 0.0, true},
        {"empty state", {StateVector()}, 0.0, true},
        {"empty sequence", {}, 0.0, false},
        {"NaN fraction", {StateVector(15, 5.0)}, nan, false},
        {"ragged states", {StateVector(15, 5.0), StateVector(3, 5.0)}, 0.5, false},
    };
    for (const Case& c : cases) {
        wfhost::clearMessages();
        record.setPointsFromSequence(c.sequence, c.fraction);
        EXPECT_EQ(record.points[2], MPoint(9, 9, 9)) << c.what;
        const std::vector<wfhost::Message> expected =
            c.reported ? std::vector<wfhost::Message>{{wfhost::Message::Kind::Error, kMismatch}}
                       : std::vector<wfhost::Message>{};
        EXPECT_EQ(wfhost::messages(), expected) << c.what;
    }
    wfhost::clearMessages();
    ClothMeshRecord empty;
    empty.setPointsFromSequence({StateVector(3, 1.0)}, 0.0);
    EXPECT_TRUE(wfhost::messages().empty()) << "a record without points takes nothing";
}

TEST_F(ClothMeshRecordTest, SelectedPointsPassOverIndicesOutsideThePointsOrTheSample) {
    loadWelded({2, 1});
    StateVector sample(9, 0.0);
    for (int i = 0; i < 9; ++i) {
        sample[i] = 10 + i;
    }
    // Vertex 1 reads sample values 3 to 5, so its x is 13. The index 3 is the first past the three
    // points, and vertex 0 is not selected and keeps its 0.
    record.setSelectedPointsFromSequence({sample}, 0.0, MIntArray(std::vector<int>{1, -1, 3, 99}.data(), 4));
    EXPECT_EQ(xsOf(record), (std::vector<double>{0, 13, 13})) << "vertex 2 follows its weld partner";
    // Five values cover vertex 0, but vertex 1 would need value 5, one past the end, and keeps its
    // 13. Unlike setPointsFromSequence, a short sample is used as far as it reaches.
    record.setSelectedPointsFromSequence({StateVector(5, 7.0)}, 0.0,
                                         MIntArray(std::vector<int>{0, 1}.data(), 2));
    EXPECT_EQ(xsOf(record), (std::vector<double>{7, 13, 13})) << "vertex 1 lies past a short sample";
    record.setSelectedPointsFromSequence({}, 0.0, MIntArray());
    EXPECT_EQ(record.boundingBox().max().x, 13.0);
}

} // namespace
