/*
 * Runs the extrude node on small meshes and checks the shell it makes: a front layer, a back layer
 * behind it, and a rim of quads along the open boundary. The tests pin down exact point and UV
 * numbers, so a change in the order in which the node emits them breaks them. The extrude helper
 * feeds a mesh in and pulls the result, which triggers the evaluation and any error message.
 */
#include "PluginScene.h"

#include <maya/MFloatArray.h>
#include <maya/MItMeshEdge.h>

#include <wfhost/HostControl.h>

#include <cmath>
#include <numbers>

namespace {

using Ints = std::vector<int>;

// An n x n grid of unit quads in the plane z = 0, each quad's corners counter-clockwise seen from +z.
MObject grid(int n, double x0 = 0.0) {
    // Points go row by row, n + 1 to a row. With n = 1 the quad's corners are 0, 1, 3, 2.
    MPointArray points;
    for (int row = 0; row <= n; ++row) {
        for (int column = 0; column <= n; ++column) {
            points.append(x0 + column, row, 0.0, 1.0);
        }
    }
    MIntArray counts;
    MIntArray connects;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int a = row * (n + 1) + column;
            for (const int corner : {a, a + 1, a + n + 2, a + n + 1}) {
                connects.append(corner);
            }
            counts.append(4);
        }
    }
    MFnMeshData dataFn;
    MObject data = dataFn.create();
    MFnMesh().create(static_cast<int>(points.length()), n * n, points, counts, connects, data);
    return data;
}

class RoundedExtrudeTest : public PluginScene {
protected:
    MObject extrude(const MObject& data, int subdivision) {
        node = create("wfRoundedExtrude", "extrude1");
        // A null mesh leaves the input unconnected, which is how the missing mesh error is
        // reached.
        if (!data.isNull()) {
            EXPECT_TRUE(wfhost::connectPlugs(plug(meshShape(data), "outMesh"), plug(node, "inMesh")));
        }
        plug(node, "subdivision").setValue(subdivision);
        return plug(node, "outMesh").asMObject();
    }
    MObject node;
};

TEST_F(RoundedExtrudeTest, AQuadGetsTwoLayersAndOneRimQuadPerSide) {
    const MObject shell = extrude(grid(1), 1);
    MFnMesh fn(shell);
    EXPECT_EQ(fn.numVertices(), 8);
    MIntArray counts;
    MIntArray vertices;
    fn.getVertices(counts, vertices);
    EXPECT_EQ(toVector(counts), Ints(6, 4));
    // Input point i becomes 2i in front and 2i + 1 behind. The front face 0, 1, 3, 2 thus turns
    // into 0, 2, 6, 4, and the back face runs the other way round to face outwards. The four rim
    // quads follow, the first along the edge from point 1 to point 3.
    EXPECT_EQ(toVector(vertices),
              (Ints{0, 2, 6, 4, 5, 7, 3, 1, 2, 6, 7, 3, 6, 4, 5, 7, 4, 0, 1, 5, 0, 2, 3, 1}));
    MPoint back;
    fn.getPoint(1, back);
    EXPECT_NEAR(back.z, -0.01, 1e-15) << "the back layer lies behind, along the normal";
}

// Five subdivisions split the half circle into steps of 180 / 5 = 36 degrees, with four new points
// between front and back. They come after the eight layer points, so the first boundary point's
// are 8 to 11. That point is input point 1, whose copies are 2 and 3.
TEST_F(RoundedExtrudeTest, RimPointsLieOnTheHalfCircleEveryThirtySixDegrees) {
    MFnMesh fn(extrude(grid(1), 5));
    MPoint front;
    MPoint back;
    fn.getPoint(2, front);
    fn.getPoint(3, back);
    const MPoint middle = front + 0.5 * (back - front);
    for (int k = 1; k <= 4; ++k) {
        MPoint rim;
        fn.getPoint(7 + k, rim);
        const MVector radius = rim - middle;
        const MVector toFront = front - middle;
        // The radius is half of the 0.01 between the layers.
        EXPECT_NEAR(radius.length(), 0.005, 1e-12);
        // The product of two MVectors is their dot product, so this is the angle between them.
        const double degrees =
            std::acos(radius * toFront / (radius.length() * toFront.length())) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(degrees, 36.0 * k, 1e-9) << k;
    }
}

TEST_F(RoundedExtrudeTest, CountsFollowTheFormulasAndTheShellIsClosed) {
    const MObject shell = extrude(grid(10), 5);
    MFnMesh fn(shell);
    // Ten edges on each of four sides. That gives 242 + 160 = 402 points, 200 + 200 = 400 faces,
    // and six rim UVs for each boundary point.
    const int boundary = 40;
    EXPECT_EQ(fn.numVertices(), 2 * 121 + boundary * 4);
    EXPECT_EQ(fn.numPolygons(), 2 * 100 + boundary * 5);
    MFloatArray u;
    MFloatArray v;
    fn.getUVs(u, v);
    EXPECT_EQ(u.length(), static_cast<unsigned>(boundary * 6));

    // A closed shell has no edge with a single face, so a gap between a layer and the rim would be
    // found here.
    for (MItMeshEdge edge(shell); !edge.isDone(); edge.next()) {
        MIntArray faces;
        edge.getConnectedFaces(faces);
        ASSERT_EQ(faces.length(), 2u) << "edge " << edge.index();
    }
}

TEST_F(RoundedExtrudeTest, EachLoopTakesABandOfRimUVsBelowThePrevious) {
    const MObject data =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}},
                 {{0, 1, 2, 3}, {4, 5, 6, 7}});
    MFnMesh fn(extrude(data, 5));
    MFloatArray u;
    MFloatArray v;
    fn.getUVs(u, v);
    // Two loops of four boundary points with six UVs each. The second loop starts at entry 24, and
    // its v begins at -0.06, one step of 0.01 below the first loop's last value of -0.05.
    ASSERT_EQ(u.length(), 48u);
    EXPECT_EQ(u[0], -1.0f);
    EXPECT_FLOAT_EQ(u[6], -0.99f);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(v[k], -0.01 * k, 1e-6) << k;
        EXPECT_NEAR(v[24 + k], -0.06 - 0.01 * k, 1e-6) << k;
    }
}

TEST_F(RoundedExtrudeTest, AClosedMeshGivesNoShellAndNoMeshIsAnError) {
    const MObject cube =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                 {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
    // A closed mesh has no boundary, and the result is an empty mesh without an error.
    EXPECT_EQ(MFnMesh(extrude(cube, 5)).numVertices(), 0);
    EXPECT_EQ(messages(wfhost::Message::Kind::Error), "");

    // Starts over with an empty message log, so the error text below belongs to the second
    // evaluation alone.
    SetUp();
    extrude(MObject(), 5);
    EXPECT_EQ(messages(wfhost::Message::Kind::Error), "extrude1: null input mesh\n");
}

TEST_F(RoundedExtrudeTest, FacesWithoutUVsGetNoneAndMappedOnesCarryTheirUVsToBothLayers) {
    const MObject data = grid(1);
    MFnMesh input(data);
    MFloatArray u;
    MFloatArray v;
    for (const float value : {0.0f, 1.0f, 1.0f, 0.0f}) {
        u.append(value);
        v.append(value);
    }
    input.setUVs(u, v);
    MIntArray counts;
    counts.append(4);
    MIntArray ids;
    for (const int id : {0, 1, 2, 3}) {
        ids.append(id);
    }
    ASSERT_TRUE(input.assignUVs(counts, ids));
    MIntArray uvCounts;
    MIntArray uvIds;
    MFnMesh(extrude(data, 1)).getAssignedUVs(uvCounts, uvIds);
    EXPECT_EQ(toVector(uvCounts), Ints(6, 4));
    // UV ids double as the points do, 2i in front and 2i + 1 behind, with the back face reversed.
    // The first eight ids are those two faces.
    EXPECT_EQ(Ints(uvIds.begin(), uvIds.begin() + 8), (Ints{0, 2, 4, 6, 7, 5, 3, 1}));

    SetUp();
    MFnMesh(extrude(grid(1), 1)).getAssignedUVs(uvCounts, uvIds);
    // Without input UVs the two layer faces have none, but the four rim quads still get theirs.
    EXPECT_EQ(toVector(uvCounts), (Ints{0, 0, 4, 4, 4, 4}));
}

} // namespace
