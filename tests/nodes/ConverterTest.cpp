/*
 * Feeds generated meshes to a converter node and checks the geometry record that comes out.
 * `convert` puts mesh data in a shape and connects the shape's world mesh to a new converter;
 * `record` then reads the output plug, which makes the node compute. The shape, the converter and
 * the latest output are kept in the fixture, so `convert` has to run before `record`. Switches and
 * transforms are changed through those members, and the next `record` shows their effect.
 */
#include "PluginScene.h"

#include "geometry/MeshGeometryCheck.h"
#include "geometry/wfMeshData.h"
#include "solver/wfSolverAPI.h"

#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MFnPluginData.h>

#include <wfhost/HostControl.h>

namespace {

using Ints = std::vector<int>;

// kPartial gives UVs to the first of the two quads and none to the second.
enum class Mapping { kNone, kFull, kPartial };

// Two unit quads side by side, mapped in the unit square as asked.
MObject twoQuads(Mapping mapping) {
    // Vertices 0 1 2 form the lower row and 3 4 5 the upper one, so the quads share the side 1-4.
    // The UVs below are appended in the same order, which makes each UV id equal to its vertex id;
    // a later test relies on that.
    const MObject data = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                                  {{0, 1, 4, 3}, {1, 2, 5, 4}});
    if (mapping != Mapping::kNone) {
        MFnMesh fn(data);
        MFloatArray u;
        MFloatArray v;
        for (const float x : {0.0f, 0.5f, 1.0f}) {
            u.append(x);
            v.append(0.0f);
        }
        for (const float x : {0.0f, 0.5f, 1.0f}) {
            u.append(x);
            v.append(1.0f);
        }
        fn.setUVs(u, v);
        MIntArray counts;
        MIntArray ids;
        for (const int id : {0, 1, 4, 3}) {
            ids.append(id);
        }
        counts.append(4);
        if (mapping == Mapping::kFull) {
            for (const int id : {1, 2, 5, 4}) {
                ids.append(id);
            }
        }
        // assignUVs takes one count per polygon, and the counts must add up to the number of ids.
        // The unmapped quad is therefore listed with 0 rather than left out: 4 + 0 matches the
        // four ids.
        counts.append(mapping == Mapping::kFull ? 4 : 0);
        EXPECT_TRUE(fn.assignUVs(counts, ids));
    }
    return data;
}

class ConverterTest : public PluginScene {
protected:
    // A converter fed by a mesh shape holding `data`, through the shape's world mesh.
    MObject convert(const MObject& data) {
        shape = meshShape(data);
        converter = create("wfConverter", "converter1");
        EXPECT_TRUE(wfhost::connectPlugs(plug(shape, "worldMesh").elementByLogicalIndex(0),
                                         plug(converter, "input")));
        return converter;
    }
    const MeshGeometry& record() {
        // The returned reference points into the data stored here. The next call replaces that
        // data, so finish with one record before asking for another.
        held = plug(converter, "output").asMObject();
        MFnPluginData fn(held);
        const auto* data = static_cast<const wfMeshData*>(fn.constData());
        EXPECT_NE(data, nullptr);
        return *data->geometry;
    }

    MObject shape;
    MObject converter;
    // Keeps the output data alive while a test uses the reference returned by `record`.
    MObject held;
};

TEST_F(ConverterTest, ChoosesTheRestShapeModeFromTheSwitchesAndTheMapping) {
    const char* warning =
        "converter1: not every polygon has UVs; the rest shape is taken from the 3-D shape\n";
    // Modes 1 and 2 take the rest shape from the UVs, 3 and 4 from the 3-D shape; the odd mode of
    // each pair preserves wrinkles. UVs count just when every polygon has them, so a partial
    // mapping falls from 1 to 3 or from 2 to 4. The warning belongs to that fall: with
    // `metricFromUV` off, a partial mapping is silent.
    const struct {
        Mapping mapping;
        bool metricFromUV;
        bool preserveWrinkle;
        int mode;
        bool warns;
    } cases[] = {
        {Mapping::kFull, true, true, 1, false},     {Mapping::kFull, true, false, 2, false},
        {Mapping::kFull, false, true, 3, false},    {Mapping::kFull, false, false, 4, false},
        {Mapping::kNone, true, true, 3, true},      {Mapping::kNone, true, false, 4, true},
        {Mapping::kPartial, true, true, 3, true},   {Mapping::kPartial, true, false, 4, true},
        {Mapping::kPartial, false, true, 3, false},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh start, because the messages are compared as a whole and the
        // warning names the node converter1.
        SetUp();
        convert(twoQuads(c.mapping));
        plug(converter, "metricFromUV").setValue(c.metricFromUV);
        plug(converter, "preserveWrinkle").setValue(c.preserveWrinkle);
        const MeshGeometry& mesh = record();
        const std::string what = "mapping " + std::to_string(static_cast<int>(c.mapping)) + " muv " +
                                 std::to_string(c.metricFromUV) + " pw " + std::to_string(c.preserveWrinkle);
        // Two quads give four triangles, each with its own mode entry. The parentheses matter:
        // Ints{4, c.mode} would be a list of two numbers.
        EXPECT_EQ(mesh.triangleModes, Ints(4, c.mode)) << what;
        EXPECT_EQ(messages(wfhost::Message::Kind::Warning), c.warns ? warning : "") << what;
        EXPECT_EQ(checkMeshStructure(mesh), MeshStructureFault::kNone) << what;
    }
}

TEST_F(ConverterTest, RecordsPointsPolygonsTrianglesAndUVsOfAMappedMesh) {
    convert(twoQuads(Mapping::kFull));
    const MeshGeometry& mesh = record();
    EXPECT_EQ(mesh.patternCount, 1);
    EXPECT_EQ(mesh.positions.size(), 18u);
    EXPECT_EQ(mesh.polygonVertices, (Ints{0, 1, 4, 3, 1, 2, 5, 4}));
    EXPECT_EQ(mesh.polygonCounts, (Ints{4, 4}));
    // Each quad is split from its first corner: 0 1 4 3 gives 0 1 4 and 0 4 3.
    EXPECT_EQ(mesh.triangles, (Ints{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4}));
    EXPECT_EQ(mesh.triangleUVs, mesh.triangles) << "the UV ids follow the vertex ids in this mapping";
    EXPECT_EQ(mesh.uvCounts, (Ints{4, 4}));
    EXPECT_EQ(mesh.uCoords.size(), 6u);
    EXPECT_EQ(mesh.trianglePatterns, Ints(4, 0));
    // `facePairs` is a flat list with two triangle indices per pair, hence the division by two to
    // get one angle per pair.
    EXPECT_EQ(mesh.facePairRestAngles, std::vector<double>(mesh.facePairs.size() / 2, 0.0));
    EXPECT_EQ(mesh.facePairs.size() / 2, 3u) << "two diagonals and the shared side";
    EXPECT_TRUE(mesh.vertexOwners.empty());
    for (std::size_t t = 0; t < 4; ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            // Entry 3t + k is the edge from corner k to the next corner, wrapping from 2 back to
            // 0: for triangle 0 1 4 the third edge joins 4 and 0. An edge may store its ends in
            // either order, so both sides are sorted before comparing.
            const int e = mesh.triangleEdges[3 * t + k];
            EXPECT_EQ(std::minmax(mesh.edges[2 * e], mesh.edges[2 * e + 1]),
                      std::minmax(mesh.triangles[3 * t + k], mesh.triangles[3 * t + (k + 1) % 3]));
        }
    }
}

TEST_F(ConverterTest, ADegeneratePolygonIsListedWithoutTrianglesAndThreeTrianglesOnAnEdgeGiveThreePairs) {
    // Vertices 0, 1 and 5 lie on the x axis, so the last polygon has no area. The other three are
    // triangles that all share the edge 0-1.
    convert(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {2, 0, 0}},
                     {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {0, 1, 5}}));
    const MeshGeometry& mesh = record();
    EXPECT_EQ(mesh.polygonCounts, (Ints{3, 3, 3, 3}));
    EXPECT_EQ(mesh.triangles.size(), 9u) << "the flat polygon 0 1 5 has no triangles";
    // Three triangles on one edge are paired each with each: 0-1, 0-2 and 1-2.
    EXPECT_EQ(mesh.facePairs, (Ints{0, 1, 0, 2, 1, 2}));
    // The angles are zero although triangle 2 stands at a right angle to the other two, so the
    // fold of the mesh is not what is recorded here.
    EXPECT_EQ(mesh.facePairRestAngles, (std::vector<double>{0.0, 0.0, 0.0}));
}

TEST_F(ConverterTest, PositionsAreInWorldSpace) {
    convert(twoQuads(Mapping::kNone));
    MDagPath path;
    ASSERT_TRUE(MDagPath::getAPathTo(shape, path));
    // Positions are stored as x, y, z in a row, so index 3 is the x of vertex 1. Moving the parent
    // transform by 10 takes it from 1 to 11 while the shape's own points stay as they were.
    EXPECT_EQ(record().positions[3], 1.0);
    plug(path.transform(), "translateX").setValue(10.0);
    EXPECT_EQ(record().positions[3], 11.0);
}

TEST_F(ConverterTest, AMappedSheetMergedWithAnotherIsAcceptedByTheSolver) {
    convert(twoQuads(Mapping::kFull));
    plug(converter, "metricFromUV").setValue(true);
    // Appending the same sheet twice gives two sheets in one record, both with a rest shape taken
    // from their UVs.
    MeshGeometry merged;
    merged.append(record(), 0);
    merged.append(record(), 1);
    wfSolverAPI solver;
    EXPECT_TRUE(solver.setupMesh(merged));
}

TEST_F(ConverterTest, AnEmptyOrMissingInputGivesAnEmptyRecordOrAnError) {
    convert(makeMesh({}, {}));
    const MeshGeometry& mesh = record();
    EXPECT_TRUE(mesh.triangles.empty());
    EXPECT_EQ(mesh.patternCount, 1);

    // Nothing is connected to this converter; reading its output makes it compute without a mesh,
    // and that must not log an error.
    const MObject lone = create("wfConverter", "lone");
    plug(lone, "output").asMObject();
    EXPECT_EQ(messages(wfhost::Message::Kind::Error), "") << "an unconnected input reads as no mesh";
}

} // namespace
