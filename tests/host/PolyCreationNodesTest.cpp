// The host's mesh creation nodes: counts, sizes, closed and outward-facing solids, one setAttr to resize.
#include "TestScene.h"

#include <maya/MFnMesh.h>
#include <maya/MItMeshEdge.h>
#include <maya/MPointArray.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

class PolyCreationNodesTest : public TestScene {
protected:
    // The mesh on `plugName` ("node.attribute"), evaluated.
    static MObject meshOn(const std::string& plugName) {
        // "p.output" is split at its first dot into the node "p" and the attribute "output". The
        // name must hold a dot: without one, both halves would be the whole string.
        const std::size_t dot = plugName.find('.');
        return plug(wfhost::findNode(plugName.substr(0, dot).c_str()), plugName.substr(dot + 1).c_str())
            .asMObject();
    }
    // The signed volume the polygons enclose, positive when they face out.
    static double enclosedVolume(const MFnMesh& mesh) {
        MPointArray points;
        mesh.getPoints(points);
        double volume = 0.0;
        for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
            MIntArray corners;
            mesh.getPolygonVertices(polygon, corners);
            const MVector first = points[corners[0]];
            // Cuts the polygon into a fan of triangles from its first corner: a quad gives (0, 1,
            // 2) and (0, 2, 3), a triangle just itself.
            for (unsigned k = 1; k + 1 < corners.length(); ++k) {
                // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b
                // × c) / 6. Over a closed mesh the parts outside the solid cancel, so the origin
                // may lie anywhere. For an open mesh the sum would depend on where the origin is,
                // which is why it is asked of closed shapes alone.
                volume += first * (MVector(points[corners[k]]) ^ MVector(points[corners[k + 1]])) / 6.0;
            }
        }
        return volume;
    }
    // Every edge between exactly two polygons.
    static bool isClosed(const MObject& data) {
        // A border edge has one polygon, so a plane fails at the first one met. A mesh without
        // edges would count as closed.
        for (MItMeshEdge edge(data); !edge.isDone(); edge.next()) {
            int faces = 0;
            edge.numConnectedFaces(faces);
            if (faces != 2) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(PolyCreationNodesTest, CountsFollowTheSubdivisionsAndSolidsAreClosed) {
    struct Case {
        const char* script;
        int vertices;
        int polygons;
        int edges;
        bool closed;
    };
    // With w by h subdivisions a plane has (w+1)(h+1) vertices and w(h+1) + h(w+1) edges: 3 by 2
    // gives 12 and 17. A sphere with a sectors and h bands has a(h-1) + 2 vertices, the 2 being
    // its poles: 20 · 19 + 2 = 382. A cone has a · h + 1 vertices and as many polygons, the extra
    // ones being the apex and the base: 48 · 4 + 1 = 193.
    const Case cases[] = {
        {"createNode polyPlane -n p", 121, 100, 220, false},
        {"createNode polyPlane -n p; setAttr p.sw 3; setAttr p.sh 2", 12, 6, 17, false},
        {"createNode polyPlane -n p; setAttr p.subdivisionsWidth 1; setAttr p.subdivisionsHeight 1", 4, 1, 4,
         false},
        {"createNode polySphere -n p", 382, 400, 780, true},
        {"createNode polySphere -n p; setAttr p.sa 32; setAttr p.sh 16", 482, 512, 992, true},
        {"createNode polySphere -n p; setAttr p.sa 3; setAttr p.sh 2", 5, 6, 9, true},
        {"createNode polyCone -n p", 21, 21, 40, true},
        {"createNode polyCone -n p; setAttr p.sa 48; setAttr p.sh 4", 193, 193, 384, true},
        {"createNode polyCone -n p; setAttr p.sa 3", 4, 4, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Run again for each case, because all the scripts name their node "p" and the mesh is
        // looked up by that name.
        SetUp();
        ASSERT_TRUE(run(c.script));
        const MObject data = meshOn("p.output");
        const MFnMesh mesh(data);
        EXPECT_EQ(mesh.numVertices(), c.vertices);
        EXPECT_EQ(mesh.numPolygons(), c.polygons);
        EXPECT_EQ(mesh.numEdges(), c.edges);
        EXPECT_EQ(isClosed(data), c.closed);
        if (c.closed) {
            // For the default sphere 382 - 780 + 400 = 2. This checks the table's own numbers,
            // which the mesh was compared with above.
            EXPECT_EQ(c.vertices - c.edges + c.polygons, 2) << "a sphere's Euler characteristic";
            EXPECT_GT(enclosedVolume(mesh), 0.0) << "polygons face out";
        }
    }
}

TEST_F(PolyCreationNodesTest, SizesAreInTheUserUnit) {
    ASSERT_TRUE(run("currentUnit -l m; createNode polyPlane -n p; setAttr p.w 2; setAttr p.h 0.5"));
    MPointArray points;
    MFnMesh(meshOn("p.output")).getPoints(points);
    double extent[3] = {0.0, 0.0, 0.0};
    for (unsigned i = 0; i < points.length(); ++i) {
        for (unsigned axis = 0; axis < 3; ++axis) {
            // The largest distance from the origin along each axis, which is half the size for a
            // centred plane: 2 m is 200 cm and gives 100, 0.5 m is 50 cm and gives 25.
            extent[axis] = std::max(extent[axis], std::fabs(points[i][axis]));
        }
    }
    EXPECT_DOUBLE_EQ(extent[0], 100.0) << "2 m wide in x, held in centimetres";
    EXPECT_EQ(extent[1], 0.0);
    EXPECT_DOUBLE_EQ(extent[2], 25.0);
    MVector normal;
    MFnMesh(meshOn("p.output")).getPolygonNormal(0, normal);
    EXPECT_TRUE(normal.isEquivalent(MVector(0, 1, 0))) << "the plane faces +y";
}

TEST_F(PolyCreationNodesTest, SpherePointsLieOnItsRadiusAndItsVolumeApproachesTheBall) {
    ASSERT_TRUE(run("createNode polySphere -n s; setAttr s.r 60; setAttr s.sa 64; setAttr s.sh 32"));
    const MFnMesh mesh(meshOn("s.output"));
    MPointArray points;
    mesh.getPoints(points);
    for (unsigned i = 0; i < points.length(); ++i) {
        EXPECT_NEAR(MVector(points[i]).length(), 60.0, 1e-12) << i;
    }
    const double ball = 4.0 / 3.0 * std::numbers::pi * 60.0 * 60.0 * 60.0;
    // The corners lie on the sphere and the flat polygons cut inside it, so the volume stays below
    // the ball's and nears it as the subdivisions grow.
    EXPECT_LT(enclosedVolume(mesh), ball) << "inscribed";
    EXPECT_GT(enclosedVolume(mesh), 0.98 * ball);
}

TEST_F(PolyCreationNodesTest, ConeEnclosesExactlyThePyramidOnItsBasePolygon) {
    struct Case {
        double radius;
        double height;
        int sectors;
        int bands;
    };
    // The number of bands changes between the cases but does not enter the expected volume, since
    // the rings between base and apex lie on the straight sides.
    for (const Case& c : {Case{1, 2, 20, 1}, Case{30, 80, 48, 5}, Case{5, 1, 3, 2}}) {
        SetUp();
        ASSERT_TRUE(run("createNode polyCone -n c; setAttr c.r " + std::to_string(c.radius) +
                        "; setAttr c.h " + std::to_string(c.height) + "; setAttr c.sa " +
                        std::to_string(c.sectors) + "; setAttr c.sh " + std::to_string(c.bands)));
        const MFnMesh mesh(meshOn("c.output"));
        // The area of a regular polygon with n corners on radius r is n/2 · r² · sin(2π/n). For r
        // = 1 and n = 20 it is about 3.090, so a height of 2 encloses about 2.060.
        const double base =
            0.5 * c.sectors * c.radius * c.radius * std::sin(2.0 * std::numbers::pi / c.sectors);
        // The tolerance grows with base and height, so small and large cones are held to the same
        // relative precision.
        EXPECT_NEAR(enclosedVolume(mesh), base * c.height / 3.0, 1e-9 * base * c.height) << c.sectors;
        MPoint apex;
        // The apex is the last vertex, half the height above the origin.
        mesh.getPoint(mesh.numVertices() - 1, apex);
        EXPECT_TRUE(apex.isEquivalent(MPoint(0, 0.5 * c.height, 0)));
    }
}

TEST_F(PolyCreationNodesTest, OneSetAttrChangesTheShapesResolution) {
    ASSERT_TRUE(run("createNode polyCone -n cone; createNode mesh -n coneShape; "
                    "connectAttr cone.output coneShape.inMesh"));
    EXPECT_EQ(MFnMesh(meshOn("coneShape.outMesh")).numVertices(), 21);
    // The shape itself is not touched. Reading its outMesh again has to pull the new cone through
    // the connection: 40 · 1 + 1 = 41 vertices.
    ASSERT_TRUE(run("setAttr cone.sa 40"));
    EXPECT_EQ(MFnMesh(meshOn("coneShape.outMesh")).numVertices(), 41);
}

TEST_F(PolyCreationNodesTest, InputsOutsideTheirRangeAreRefusedOrHeldToIt) {
    struct Case {
        const char* script;
        bool accepted;
        int vertices;
    };
    // A refused value leaves the default sphere with its 382 vertices. An accepted one is raised
    // to the least count: 0 sectors become 3, giving 3 · 19 + 2 = 59, and -4 bands become 2,
    // giving one ring of 20 and the poles.
    const Case cases[] = {
        {"setAttr s.r nan", false, 382},     {"setAttr s.r inf", false, 382},
        {"setAttr s.r -inf", false, 382},    {"setAttr s.sa 0", true, 3 * 19 + 2},
        {"setAttr s.sh -4", true, 20 + 2},   {"setAttr s.sa nan", false, 382},
        {"setAttr s.nothing 3", false, 382},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        ASSERT_TRUE(run("createNode polySphere -n s"));
        EXPECT_EQ(static_cast<bool>(run(c.script)), c.accepted);
        EXPECT_EQ(MFnMesh(meshOn("s.output")).numVertices(), c.vertices);
    }
    // Works on the sphere of the last case, whose setAttr was refused and so left it as created.
    ASSERT_TRUE(run("setAttr s.r -5"));
    // Starts at a value other than 0, so the 0 checked below must have come from getAttr.
    double radius = 1.0;
    ASSERT_TRUE(MGlobal::executeCommand("getAttr s.r", radius));
    EXPECT_EQ(radius, 0.0) << "no negative size";
    EXPECT_FALSE(run("setAttr s.output 1")) << "the mesh is made, not set";
}

} // namespace
