/*
 * Checks mesh creation, edge numbering, normals, triangulation, closest points, UVs, colours and
 * components, on small meshes with answers written out by hand and on random ones with answers
 * found a second, plainer way. A test builds a mesh data object, then attaches function sets and
 * iterators to it; these work on that one object, so an edit or a matrix set through one shows in
 * what another reads. Edges and the faces around vertices are derived on first use, so the tests
 * of sharing must copy the mesh, or start their threads, before asking for either. World-space
 * answers depend on the matrix last set through MFnGeometryData.
 */
#include "MeshFixtures.h"

#include <maya/MFnGeometryData.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MItMeshEdge.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MItMeshVertex.h>
#include <maya/MTransformationMatrix.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <thread>

namespace {

// Two triangles sharing the edge 1-2, and vertex 4, which no polygon uses.
MObject twoTriangles() {
    // The second polygon runs the shared edge from 2 to 1, against the first polygon's 1 to 2, as
    // neighbours facing the same way do. Many expected lists below rest on this exact order of
    // corners, so changing it changes them too.
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}}, {{0, 1, 2}, {2, 1, 3}});
}

// A copy of a mesh, made before anything is derived from the mesh's polygons, so that the two share it.
MObject copyOf(const MObject& original) {
    MFnMeshData dataFn;
    const MObject copy = dataFn.create();
    EXPECT_FALSE(MFnMesh().copy(original, copy).isNull());
    return copy;
}

// What `ask` answers of one new two-triangle mesh on each of eight threads asking at once.
template <typename Ask> auto askedAtOnce(const Ask& ask) {
    // Each call needs a mesh of its own, because a mesh that has already answered would no longer
    // exercise the first use. The decltype below only names the type of the answer and does not
    // run `ask`, so the threads still find nothing derived.
    const MObject shared = twoTriangles();
    // Sized in full before any thread starts: each thread writes to its own element, and growing
    // the vector later would move the elements from under them.
    std::vector<decltype(ask(shared))> answers(8);
    std::vector<std::thread> threads;
    for (auto& answer : answers) {
        // Capturing `answer` by reference binds to the vector's element, not to the loop variable,
        // so it stays good after this turn of the loop ends.
        threads.emplace_back([&] { answer = ask(shared); });
    }
    // All threads must end before `answers` is read and before `shared` goes out of scope, since
    // they hold references to both.
    for (std::thread& thread : threads) {
        thread.join();
    }
    return answers;
}

TEST(MeshTest, CreateKeepsEveryVertexAndCopyIsIndependent) {
    const MObject data = twoTriangles();
    MFnMesh mesh(data);
    EXPECT_EQ(mesh.numVertices(), 5);
    EXPECT_EQ(mesh.numPolygons(), 2);
    EXPECT_EQ(mesh.numFaceVertices(), 6);
    MPointArray points;
    ASSERT_TRUE(mesh.getPoints(points));
    ASSERT_EQ(points.length(), 5u);
    EXPECT_EQ(points[4], MPoint(5, 5, 5)) << "the unused vertex keeps its place";

    // The second half edits a copy. Moving its vertex 0 must neither reach the original's points
    // nor disturb the corner lists and the vertex count that came with the copy.
    MFnMeshData dataFn;
    const MObject copy = dataFn.create();
    MFnMesh copyFn;
    ASSERT_FALSE(copyFn.copy(data, copy).isNull());
    copyFn.setPoint(0, MPoint(9, 9, 9));
    MPoint original;
    mesh.getPoint(0, original);
    EXPECT_EQ(original, MPoint(0, 0, 0)) << "editing the copy leaves the original alone";
    MIntArray counts;
    MIntArray connects;
    copyFn.getVertices(counts, connects);
    EXPECT_EQ(toVector(connects), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(copyFn.numVertices(), 5);
}

TEST(MeshTest, CreateRefusesPolygonsThatDoNotFit) {
    const std::vector<MPoint> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        const char* what;
        std::vector<int> counts;
        std::vector<int> connects;
    };
    // Each case breaks one rule and keeps the others. In the last one the counts ask for 3 + 3 = 6
    // corners while the list holds 3.
    const Case cases[] = {{"two corners", {2}, {0, 1}},
                          {"a missing vertex", {3}, {0, 1, 3}},
                          {"a negative vertex", {3}, {0, -1, 2}},
                          {"counts longer than the list", {3, 3}, {0, 1, 2}}};
    for (const Case& c : cases) {
        MFnMeshData dataFn;
        const MObject data = dataFn.create();
        MStatus status;
        MFnMesh().create(3, static_cast<int>(c.counts.size()), MPointArray(points.data(), 3),
                         MIntArray(c.counts.data(), static_cast<unsigned>(c.counts.size())),
                         MIntArray(c.connects.data(), static_cast<unsigned>(c.connects.size())), data,
                         &status);
        EXPECT_FALSE(status) << c.what;
        // A refused create must leave the data object as empty as it was, not half filled.
        EXPECT_EQ(MFnMesh(data).numVertices(), 0) << c.what;
    }
    MStatus status;
    // MIntArray(1, 3) is one element of value 3 and MIntArray(3, 0) is three elements of value 0.
    // The polygon 0, 0, 0 is in range, so the null owner is what is refused here.
    MFnMesh().create(3, 1, MPointArray(points.data(), 3), MIntArray(1, 3), MIntArray(3, 0), MObject(),
                     &status);
    EXPECT_FALSE(status) << "no owner";
}

TEST(MeshTest, EdgesAreNumberedInFirstSeenOrder) {
    const MObject data = twoTriangles();
    EXPECT_EQ(MFnMesh(data).numEdges(), 5);
    // Polygon 0 walks 0-1, 1-2 and 2-0, which become edges 0, 1 and 2. Polygon 1 walks 2-1,
    // already edge 1, then 1-3 and 3-2, which become edges 3 and 4. An edge keeps the direction in
    // which it was first walked, so edge 1 stays 1, 2.
    const std::vector<std::vector<int>> ends{{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}};
    const std::vector<std::vector<int>> faces{{0}, {0, 1}, {0}, {1}, {1}};
    int edge = 0;
    for (MItMeshEdge it(data); !it.isDone(); it.next(), ++edge) {
        ASSERT_EQ(it.index(), edge);
        EXPECT_EQ((std::vector<int>{it.index(0), it.index(1)}), ends[edge]);
        MIntArray connected;
        EXPECT_EQ(it.getConnectedFaces(connected), static_cast<int>(faces[edge].size()));
        EXPECT_EQ(toVector(connected), faces[edge]);
        // A boundary edge is one with exactly one face; here only edge 1, with two, is inside.
        EXPECT_EQ(it.onBoundary(), faces[edge].size() == 1);
    }
    EXPECT_EQ(edge, 5);
    MItMeshPolygon polygon(data);
    polygon.next();
    MIntArray edges;
    polygon.getEdges(edges);
    // A polygon's edges come in the order of its sides, starting from the side that leaves its
    // first corner: 2-1, 1-3, 3-2.
    EXPECT_EQ(toVector(edges), (std::vector<int>{1, 3, 4}));

    MItMeshVertex vertex(data);
    int previous = 0;
    ASSERT_TRUE(vertex.setIndex(1, previous));
    MIntArray neighbours;
    vertex.getConnectedVertices(neighbours);
    // Vertex 1 is an end of edges 0, 1 and 3, whose other ends are 0, 2 and 3.
    EXPECT_EQ(toVector(neighbours), (std::vector<int>{0, 2, 3}));
    // One boundary edge is enough to put a vertex on the boundary: edges 0 and 3 have a single
    // face, though edge 1 has two.
    EXPECT_TRUE(vertex.onBoundary());
    vertex.setIndex(4, previous);
    EXPECT_FALSE(vertex.onBoundary()) << "a vertex without edges";
}

// A mesh numbers its edges only when first asked; the numbering must not depend on who asks first: a copy
// made before (which shares it), a copy with moved points, or several threads at once.
TEST(MeshTest, EdgesNumberedOnFirstUseAreTheSameForCopiesMovedPointsAndThreadsAskingAtOnce) {
    const std::vector<std::vector<int>> ends{{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}};
    const auto endsOf = [](const MObject& data) {
        std::vector<std::vector<int>> found;
        for (MItMeshEdge it(data); !it.isDone(); it.next()) {
            found.push_back({it.index(0), it.index(1)});
        }
        return found;
    };
    const MObject original = twoTriangles();
    const MObject copy = copyOf(original);
    // Moving the point comes before the first question, so that the numbering is derived through
    // an object whose points already differ from the original's. Edges depend on the corner lists
    // alone, so the answer must not change.
    MFnMesh(copy).setPoint(1, MPoint(7, 7, 7));
    EXPECT_EQ(endsOf(copy), ends) << "asked first through a copy with a moved point";
    EXPECT_EQ(endsOf(original), ends);

    // Asks by edge number through the function set instead of the iterator, so the threads reach
    // the first numbering by another way in. The count is asked first, and each thread attaches a
    // function set of its own.
    const auto edgesByNumber = [](const MObject& data) {
        const MFnMesh mesh(data);
        std::vector<std::vector<int>> found;
        for (int edge = 0; edge < mesh.numEdges(); ++edge) {
            int2 vertices;
            mesh.getEdgeVertices(edge, vertices);
            found.push_back({vertices[0], vertices[1]});
        }
        return found;
    };
    for (const auto& answer : askedAtOnce(edgesByNumber)) {
        EXPECT_EQ(answer, ends);
    }
}

// The faces around each vertex are also found only when first asked, by a copy made before or by several
// threads at once.
TEST(MeshTest, FacesAroundVerticesFoundOnFirstUseAreTheSameForCopiesAndThreadsAskingAtOnce) {
    // Entry i lists the polygons that use vertex i. Vertex 4 is in none, and must give an empty
    // list without shifting the others.
    const std::vector<std::vector<int>> facesAround{{0}, {0, 1}, {0, 1}, {1}, {}};
    const auto facesOf = [](const MObject& data) {
        std::vector<std::vector<int>> found;
        for (MItMeshVertex it(data); !it.isDone(); it.next()) {
            MIntArray faces;
            it.getConnectedFaces(faces);
            found.push_back(toVector(faces));
        }
        return found;
    };
    const MObject original = twoTriangles();
    // The copy is made and asked within this one expression, so the original has answered nothing
    // when the next line asks it.
    EXPECT_EQ(facesOf(copyOf(original)), facesAround) << "asked first through a copy";
    EXPECT_EQ(facesOf(original), facesAround);
    for (const auto& answer : askedAtOnce(facesOf)) {
        EXPECT_EQ(answer, facesAround);
    }
}

// Polygons over few vertices share many edges, may repeat a vertex (a side of one vertex makes no edge) and
// may run along one edge twice (still one face of it): the numbering must match a plain first-seen walk.
TEST(MeshTest, EdgeNumberingMatchesAFirstSeenWalkOnRandomPolygonSoups) {
    // A fixed seed gives the same soups on every run with the same standard library, so a failing
    // trial can be repeated.
    std::mt19937 random(7);
    for (int trial = 0; trial < 20; ++trial) {
        // Between 4 and 8 vertices, hence at most 8 * 7 / 2 = 28 different edges, against at least
        // 12 * 3 = 36 sides in the twelve polygons. Repeated sides are therefore certain in each
        // trial.
        const int vertexCount = 4 + trial % 5;
        std::uniform_int_distribution<int> vertexOf(0, vertexCount - 1);
        std::uniform_int_distribution<int> cornersOf(3, 6);
        // All points stay at the origin: only the corner lists matter to the numbering, so
        // creation must accept polygons without any area.
        std::vector<MPoint> points(vertexCount);
        MIntArray counts;
        MIntArray connects;
        std::vector<std::vector<int>> polygons(12);
        for (auto& polygon : polygons) {
            polygon.resize(cornersOf(random));
            for (int& vertex : polygon) {
                vertex = vertexOf(random);
            }
            counts.append(static_cast<int>(polygon.size()));
            for (const int vertex : polygon) {
                connects.append(vertex);
            }
        }
        MFnMeshData dataFn;
        const MObject data = dataFn.create();
        MFnMesh().create(vertexCount, static_cast<int>(counts.length()),
                         MPointArray(points.data(), static_cast<unsigned>(points.size())), counts, connects,
                         data);

        // The reference walk. `ids` finds an edge by its two vertices whichever way it is walked,
        // `ends` keeps the direction of the first walk, and the two lists of faces and edges are
        // filled in the order met.
        std::map<std::pair<int, int>, int> ids;
        std::vector<std::vector<int>> ends;
        std::vector<std::vector<int>> faces;
        std::vector<std::vector<int>> polygonEdges(polygons.size());
        for (int polygon = 0; polygon < static_cast<int>(polygons.size()); ++polygon) {
            const auto& corners = polygons[polygon];
            for (std::size_t corner = 0; corner < corners.size(); ++corner) {
                const int a = corners[corner];
                // The remainder closes the polygon: the last side runs from the last corner back
                // to the first.
                const int b = corners[(corner + 1) % corners.size()];
                if (a == b) {
                    continue;
                }
                // minmax puts the smaller vertex first, so 2-1 and 1-2 share one key. The size of
                // `ends` is the next free number, and it is taken only if the key is new;
                // otherwise `found` leads to the number given earlier.
                const auto [found, added] = ids.emplace(std::minmax(a, b), static_cast<int>(ends.size()));
                if (added) {
                    ends.push_back({a, b});
                    faces.emplace_back();
                }
                // Polygons are walked in ascending order, so a repeat within the same polygon can
                // only be the last entry. For corners 0, 1, 0, 2 in polygon 5, edge 0-1 lists face
                // 5 once, while the polygon's own list below names that edge twice.
                if (faces[found->second].empty() || faces[found->second].back() != polygon) {
                    faces[found->second].push_back(polygon);
                }
                polygonEdges[polygon].push_back(found->second);
            }
        }
        // Must hold before going on, as the numbers given by the iterator index the reference
        // lists below.
        ASSERT_EQ(MFnMesh(data).numEdges(), static_cast<int>(ends.size()));
        for (MItMeshEdge it(data); !it.isDone(); it.next()) {
            EXPECT_EQ((std::vector<int>{it.index(0), it.index(1)}), ends[it.index()]);
            MIntArray connected;
            it.getConnectedFaces(connected);
            EXPECT_EQ(toVector(connected), faces[it.index()]);
        }
        int polygon = 0;
        for (MItMeshPolygon it(data); !it.isDone(); it.next(), ++polygon) {
            MIntArray edges;
            it.getEdges(edges);
            EXPECT_EQ(toVector(edges), polygonEdges[polygon]) << "trial " << trial << ", polygon " << polygon;
        }
    }
}

TEST(MeshTest, ClosedSurfacesHaveNoBoundary) {
    // Four triangles have 4 * 3 = 12 sides and each edge takes two of them, which leaves 6 edges.
    // Each edge is walked once in each direction, so the surface is closed and faces one way
    // throughout.
    const MObject tetrahedron =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}});
    EXPECT_EQ(MFnMesh(tetrahedron).numEdges(), 6);
    for (MItMeshVertex it(tetrahedron); !it.isDone(); it.next()) {
        EXPECT_FALSE(it.onBoundary());
    }
    for (MItMeshEdge it(tetrahedron); !it.isDone(); it.next()) {
        MIntArray faces;
        EXPECT_EQ(it.getConnectedFaces(faces), 2);
    }
}

TEST(MeshTest, NormalsAreNewellNormalsAveragedAtVertices) {
    // A roof: two unit squares meeting at a right angle along the x axis.
    const MObject roof = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}, {1, -1, 1}, {0, -1, 1}},
                                  {{0, 1, 2, 3}, {1, 0, 5, 4}});
    MFnMesh mesh(roof);
    // Polygon 0 has sides along (1, 0, 0) and (0, 1, 1), whose cross product (0, -1, 1) becomes
    // (0, -s, s) at unit length. Polygon 1 mirrors it in y. At vertex 0, which both use, the y
    // parts cancel and the sum points along +z.
    const double s = std::sqrt(0.5);
    MVector normal;
    mesh.getPolygonNormal(0, normal);
    expectNear(normal, MVector(0, -s, s));
    mesh.getPolygonNormal(1, normal);
    expectNear(normal, MVector(0, s, s));
    mesh.getVertexNormal(0, false, normal);
    expectNear(normal, MVector(0, 0, 1));
    mesh.getVertexNormal(3, false, normal);
    expectNear(normal, MVector(0, -s, s)); // a vertex of one polygon takes that polygon's normal
    MItMeshVertex vertex(roof);
    vertex.getNormal(normal);
    expectNear(normal, MVector(0, 0, 1));

    // World space: the data carries a quarter turn about x.
    MTransformationMatrix turn;
    const double angles[3] = {M_PI / 2, 0, 0};
    turn.setRotation(angles, MTransformationMatrix::kXYZ);
    MFnGeometryData(roof).setMatrix(turn.asMatrix());
    // `mesh` was attached before the matrix was set, so the matrix has to be looked up when the
    // normal is asked for. The quarter turn takes +z to -y; the object-space answer below must
    // stay as it was.
    mesh.getVertexNormal(0, false, normal, MSpace::kWorld);
    expectNear(normal, MVector(0, -1, 0));
    mesh.getVertexNormal(0, false, normal, MSpace::kObject);
    expectNear(normal, MVector(0, 0, 1));
}

TEST(MeshTest, AngleWeightedNormalsWeighTheCornerAngles) {
    // At vertex 0 the square (normal +z) has a corner of 90 degrees, the triangle (normal +y) one of 45.
    const MObject data =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}}, {{0, 1, 2, 3}, {0, 4, 1}});
    MVector plain;
    MVector weighted;
    MFnMesh(data).getVertexNormal(0, false, plain);
    MFnMesh(data).getVertexNormal(0, true, weighted);
    // Equal weights add (0, 0, 1) and (0, 1, 0) to (0, 1, 1). Weights of 90 and 45 degrees give 45
    // times (0, 1, 2), hence the length of root 5 on the next line.
    expectNear(plain, MVector(0, 1, 1) / std::sqrt(2.0));
    expectNear(weighted, MVector(0, 1, 2) / std::sqrt(5.0));
}

// One polygon, whose corners are `points` in order, so a corner's position is also its vertex id.
// `triangles` is compared exactly: the order of the triangles and the corner each one starts from
// both count. It is empty when `valid` is false.
struct TriangulationCase {
    const char* what;
    std::vector<MPoint> points;
    bool valid;
    std::vector<std::vector<int>> triangles; // mesh vertex ids
};

TEST(MeshTest, TriangulationIsAFanForConvexPolygonsAndEarClippingOtherwise) {
    // In the dart the diagonal 0-2 lies outside, so the cut must run between 3 and 1. Three
    // corners in line are not reflex: that quad keeps its fan, although triangle 0, 1, 2 has no
    // area. Doubled, the slivers' areas are 5e-7 and 2e-6, either side of the limit. The L runs
    // clockwise seen from +z, so its corners must be judged against its own normal.
    const TriangulationCase cases[] = {
        {"a square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, {{0, 1, 2}, {0, 2, 3}}},
        {"a dart with a reflex corner 3",
         {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}},
         true,
         {{3, 0, 1}, {1, 2, 3}}},
        {"a quad with three corners in line",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}},
         true,
         {{0, 1, 2}, {0, 2, 3}}},
        {"a triangle without area", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, {}},
        // Twice a polygon's area must pass 1e-12 of the square of its farthest corner's distance from
        // corner 0: 1e-6 for these slivers 1e3 long.
        {"a sliver of half the least area", {{0, 0, 0}, {0, 5e-10, 0}, {1e3, 0, 0}}, false, {}},
        {"a sliver of twice the least area", {{0, 0, 0}, {0, 2e-9, 0}, {1e3, 0, 0}}, true, {{0, 1, 2}}},
        {"an L seen from below",
         {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}},
         true,
         {{0, 1, 2}, {0, 2, 3}, {5, 0, 3}, {3, 4, 5}}}};
    for (const auto& c : cases) {
        std::vector<int> polygon(c.points.size());
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            polygon[i] = static_cast<int>(i);
        }
        const MObject data = makeMesh(c.points, {polygon});
        MItMeshPolygon it(data);
        EXPECT_EQ(it.hasValidTriangulation(), c.valid) << c.what;
        // Starts at a value no case expects, so that a polygon without triangles has to write its
        // zero.
        int count = -1;
        it.numTriangles(count);
        // Stops the test on a wrong count, since the loop below uses it to index the expected
        // triangles.
        ASSERT_EQ(count, static_cast<int>(c.triangles.size())) << c.what;
        for (int k = 0; k < count; ++k) {
            MPointArray points;
            MIntArray vertices;
            ASSERT_TRUE(it.getTriangle(k, points, vertices)) << c.what;
            EXPECT_EQ(toVector(vertices), c.triangles[k]) << c.what << " triangle " << k;
            // The points come in the same order as the vertex ids beside them.
            EXPECT_EQ(points[0], c.points[vertices[0]]);
        }
        MIntArray perPolygon;
        MIntArray corners;
        // The whole-mesh call must agree with the iterator: one count for the single polygon, zero
        // included, and the same triangles laid end to end.
        ASSERT_TRUE(MFnMesh(data).getTriangles(perPolygon, corners)) << c.what;
        EXPECT_EQ(toVector(perPolygon), std::vector<int>{count}) << c.what;
        std::vector<int> expected;
        for (const auto& triangle : c.triangles) {
            expected.insert(expected.end(), triangle.begin(), triangle.end());
        }
        EXPECT_EQ(toVector(corners), expected) << c.what;
    }
}

TEST(MeshTest, TrianglesOfAllPolygonsComePolygonByPolygonAndNeedAMesh) {
    // A dart, a polygon without area and a square, over shared points.
    const MObject data = makeMesh({{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}, {2, 0, 0}, {4, 0, 0}},
                                  {{0, 1, 2, 3}, {0, 4, 5}, {0, 4, 1, 3}});
    MIntArray perPolygon;
    MIntArray corners;
    ASSERT_TRUE(MFnMesh(data).getTriangles(perPolygon, corners));
    // The polygon without area keeps its place with a zero, so the counts still line up with the
    // polygons, and it adds nothing to the corners: 2 + 0 + 2 triangles make 12 entries. Those are
    // vertex ids of the mesh, as the 4 in the last polygon's 0, 4, 1 shows.
    EXPECT_EQ(toVector(perPolygon), (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(toVector(corners), (std::vector<int>{3, 0, 1, 1, 2, 3, 0, 4, 1, 0, 1, 3}));
    EXPECT_FALSE(MFnMesh(MObject::kNullObj).getTriangles(perPolygon, corners));
}

TEST(MeshTest, TriangulationDoesNotDependOnTheSpaceAsked) {
    const MObject data = makeMesh({{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}}, {{0, 1, 2, 3}});
    // A new MMatrix is the identity, so setting two entries shrinks x to a hundredth and then
    // moves it by 7. Vertex 3 at (1, 2, 0) lands on (7.01, 2, 0), while the choice of triangles
    // stays that of the unsquashed dart.
    MMatrix squash;
    squash[0][0] = 0.01;
    squash[3][0] = 7.0;
    MFnGeometryData(data).setMatrix(squash);
    MItMeshPolygon it(data);
    MPointArray points;
    MIntArray vertices;
    it.getTriangle(0, points, vertices, MSpace::kWorld);
    EXPECT_EQ(toVector(vertices), (std::vector<int>{3, 0, 1}));
    expectNear(points[0], MPoint(7.01, 2, 0));
    MVector normal;
    it.getNormal(normal, MSpace::kWorld);
    expectNear(normal, MVector(0, 0, 1));
}

// The nearest point of a triangle found another way: the projection when it falls inside, else the nearest
// point of the three sides.
MPoint nearestOnSegment(const MPoint& p, const MPoint& a, const MPoint& b) {
    // Between two MVectors * is the dot product. `t` is how far along a-b the foot of p falls,
    // held to the segment: for a = 0, b = 2 and p = 3 along one axis, t is 6 / 4 = 1.5, cut to 1,
    // which gives b. The ends must differ, or the division is by zero.
    const MVector ab = b - a;
    const double t = std::clamp(((p - a) * ab) / (ab * ab), 0.0, 1.0);
    return a + ab * t;
}

MPoint nearestByProjection(const MPoint& p, const MPoint& a, const MPoint& b, const MPoint& c) {
    // Needs a triangle with area, as `n` must be a unit vector for `q` to be the foot of p on the
    // plane. u, v and w are twice the signed areas of the triangles q makes with each side; n
    // follows the same winding, so none is negative exactly when q is inside or on a side.
    const MVector n = ((b - a) ^ (c - a)).normal();
    const MPoint q = p - n * ((p - a) * n);
    const double u = ((b - q) ^ (c - q)) * n;
    const double v = ((c - q) ^ (a - q)) * n;
    const double w = ((a - q) ^ (b - q)) * n;
    if (u >= 0 && v >= 0 && w >= 0) {
        return q;
    }
    // With the foot outside, the nearest point lies on the outline, so the three sides are
    // compared.
    MPoint best = nearestOnSegment(p, a, b);
    for (const MPoint& candidate : {nearestOnSegment(p, b, c), nearestOnSegment(p, c, a)}) {
        if (candidate.distanceTo(p) < best.distanceTo(p)) {
            best = candidate;
        }
    }
    return best;
}

// The points and polygons of a grid of n x n unit quads: the point at (x, y) has height heightAt(), taken
// point by point, and each quad becomes the polygons that split(a, b, c, d, y) gives of its corners,
// counter-clockwise from (x, y).
struct Grid {
    // Points run row by row, n + 1 to a row, so the id of a point follows from its x and y.
    std::vector<MPoint> points;
    std::vector<std::vector<int>> faces;
};

template <typename Height, typename Split> Grid gridOf(int n, const Height& heightAt, const Split& split) {
    Grid grid;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            grid.points.emplace_back(x, y, heightAt());
        }
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // For n = 9, x = 2 and y = 1, a is 12 and its neighbour b is 13; one row of 10 further
            // on, d is 22 and c is 23.
            const int a = y * (n + 1) + x;
            for (const auto& face : split(a, a + 1, a + n + 2, a + n + 1, y)) {
                grid.faces.push_back(face);
            }
        }
    }
    return grid;
}

// A bumpy grid of n x n quads, with the quads of odd rows split into two triangles.
MObject bumpyGrid(int n, std::mt19937& random) {
    // The generator is passed by reference and carries on from where it stood, so each grid of a
    // run has other heights. Random heights bend the quads out of plane, which makes the choice of
    // diagonal matter to distances.
    std::uniform_real_distribution<double> height(-0.4, 0.4);
    const Grid grid = gridOf(
        n, [&] { return height(random); },
        [](int a, int b, int c, int d, int y) {
            return y % 2 == 0 ? std::vector<std::vector<int>>{{a, b, c, d}}
                              : std::vector<std::vector<int>>{{a, b, c}, {a, c, d}};
        });
    return makeMesh(grid.points, grid.faces);
}

TEST(MeshTest, ClosestPointEqualsBruteForceOnRandomMeshes) {
    std::mt19937 random(7);
    // x and y reach past the edges of the grids, and z, scaled below to between -2.3 and 1.9,
    // passes through heights of at most 0.4 either way. Queries thus fall above, below, among and
    // beside the polygons.
    std::uniform_real_distribution<double> anywhere(-1.0, 13.0);
    // Each tree is built in memory the last one used, larger, then smaller, then larger again.
    for (const int side : {12, 5, 12, 8}) {
        const MObject data = bumpyGrid(side, random);
        const MFnMesh mesh(data);
        for (int query = 0; query < 60; ++query) {
            const MPoint p(anywhere(random), anywhere(random), anywhere(random) * 0.3 - 2.0);
            // Every triangle, the nearest first, then the lowest polygon as near as it.
            std::vector<std::pair<double, int>> distances;
            // The triangles come from the mesh itself, so both searches use the same diagonals in
            // bent quads; only the way of finding the nearest point differs.
            for (MItMeshPolygon it(data); !it.isDone(); it.next()) {
                int count = 0;
                it.numTriangles(count);
                for (int k = 0; k < count; ++k) {
                    MPointArray corners;
                    MIntArray vertices;
                    it.getTriangle(k, corners, vertices);
                    distances.emplace_back(
                        nearestByProjection(p, corners[0], corners[1], corners[2]).distanceTo(p), it.index());
                }
            }
            const double best = std::min_element(distances.begin(), distances.end())->first;
            int bestPolygon = 1 << 30;
            for (const auto& [distance, polygon] : distances) {
                // A nearest point on a shared edge or vertex is equally near for several polygons,
                // but rounding can separate their distances slightly. The tolerance gathers them
                // all before the lowest number is taken.
                if (distance <= best + 1e-9) {
                    bestPolygon = std::min(bestPolygon, polygon);
                }
            }
            MPoint closest;
            int polygon = -1;
            ASSERT_TRUE(mesh.getClosestPoint(p, closest, MSpace::kObject, &polygon));
            EXPECT_NEAR(closest.distanceTo(p), best, 1e-9);
            EXPECT_EQ(polygon, bestPolygon);
            // Through a matrix that only moves the mesh, the answer moves with it.
            MMatrix shift;
            shift[3][0] = 3.0;
            shift[3][2] = -1.0;
            MFnGeometryData(data).setMatrix(shift);
            MPoint moved;
            int movedPolygon = -1;
            // The query is moved along with the mesh, and a shift keeps all distances, so the same
            // polygon must win and the point must be the earlier one shifted.
            ASSERT_TRUE(mesh.getClosestPoint(p * shift, moved, MSpace::kWorld, &movedPolygon));
            EXPECT_NEAR(moved.distanceTo(closest * shift), 0.0, 1e-9);
            EXPECT_EQ(movedPolygon, polygon);
            MFnGeometryData(data).setMatrix(MMatrix::identity);
        }
    }
}

TEST(MeshTest, ClosestPointTiesGoToTheLowestPolygonAndWorldSpaceApplies) {
    // The same triangle twice, wound in opposite ways, so each query is a tie between polygons 0
    // and 1.
    const MObject data = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 1}});
    MFnMesh mesh(data);
    MPoint closest;
    int polygon = -1;
    ASSERT_TRUE(mesh.getClosestPoint(MPoint(0.2, 0.2, 3), closest, MSpace::kObject, &polygon));
    EXPECT_EQ(polygon, 0);
    expectNear(closest, MPoint(0.2, 0.2, 0));
    MMatrix shift;
    shift[3][2] = 10.0;
    MFnGeometryData(data).setMatrix(shift);
    mesh.getClosestPoint(MPoint(0.2, 0.2, 3), closest, MSpace::kWorld, &polygon);
    // The matrix lifts the mesh to z = 10, above the query at z = 3; an answer left in object
    // space would have z = 0.
    expectNear(closest, MPoint(0.2, 0.2, 10));

    // The broken triangle comes first, where the lowest number would win a tie. Comparisons with a
    // NaN are false, so its distance must neither be kept as the best nor stop the sound triangle
    // from being taken.
    const MObject broken =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {std::nan(""), 0, 0}}, {{3, 1, 2}, {0, 1, 2}});
    ASSERT_TRUE(MFnMesh(broken).getClosestPoint(MPoint(0.2, 0.2, 1), closest, MSpace::kObject, &polygon));
    EXPECT_EQ(polygon, 1) << "a triangle with a corner that is not a number is passed over";

    const MObject flat = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    EXPECT_FALSE(MFnMesh(flat).getClosestPoint(MPoint(), closest)) << "no polygon has triangles";
}

// Above a flat grid's vertices and edge midpoints every polygon around them is exactly as near: the tree
// must give the lowest of them, however the polygons are numbered across the grid.
TEST(MeshTest, ClosestPointAboveAVertexOrEdgeOfAFlatGridGoesToTheLowestPolygonAroundIt) {
    std::mt19937 random(11);
    // Each quad is cut along a-c or b-d at random, so the number of triangles meeting at a vertex
    // varies over the grid.
    Grid grid = gridOf(
        9, [] { return 0.0; },
        [&](int a, int b, int c, int d, int) {
            return random() % 2 == 0 ? std::vector<std::vector<int>>{{a, b, c}, {a, c, d}}
                                     : std::vector<std::vector<int>>{{a, b, d}, {b, c, d}};
        });
    // Without the shuffle, numbers would rise row by row and a search in grid order could meet the
    // lowest one first by luck.
    std::shuffle(grid.faces.begin(), grid.faces.end(), random);
    const MObject data = makeMesh(grid.points, grid.faces);
    const MFnMesh mesh(data);
    // Grid points and edge midpoints are whole or half numbers, held exactly in binary, and the
    // query sits 0.5 straight above. The distances therefore tie exactly, and no tolerance is
    // needed in choosing the polygon.
    const auto expectLowestAround = [&](const MPoint& onGrid, const MIntArray& around, const char* what) {
        MPoint closest;
        int polygon = -1;
        ASSERT_TRUE(
            mesh.getClosestPoint(onGrid + MVector(0.0, 0.0, 0.5), closest, MSpace::kObject, &polygon));
        expectNear(closest, onGrid);
        EXPECT_EQ(polygon, *std::min_element(around.begin(), around.end()))
            << what << " at " << onGrid.x << ", " << onGrid.y;
    };
    for (MItMeshVertex it(data); !it.isDone(); it.next()) {
        MIntArray around;
        it.getConnectedFaces(around);
        expectLowestAround(it.position(), around, "a vertex");
    }
    for (MItMeshEdge it(data); !it.isDone(); it.next()) {
        MIntArray around;
        it.getConnectedFaces(around);
        expectLowestAround(it.point(0) + (it.point(1) - it.point(0)) * 0.5, around, "an edge's midpoint");
    }
}

TEST(MeshTest, PointsInWorldSpaceGoThroughTheAttachedMatrix) {
    const MObject data = twoTriangles();
    MFnMesh mesh(data);
    // The matrix takes (x, y, z) to (2x, y + 1, z), so vertex 3 at (1, 1, 0) reads (2, 2, 0).
    // Setting it to (4, 1, 0) in world space must go back through the inverse, to (2, 0, 0).
    MMatrix scale;
    scale[0][0] = 2.0;
    scale[3][1] = 1.0;
    MFnGeometryData(data).setMatrix(scale);
    MPoint world;
    mesh.getPoint(3, world, MSpace::kWorld);
    EXPECT_EQ(world, MPoint(2, 2, 0));
    ASSERT_TRUE(mesh.setPoint(3, MPoint(4, 1, 0), MSpace::kWorld));
    MPoint local;
    mesh.getPoint(3, local);
    EXPECT_EQ(local, MPoint(2, 0, 0));
    // Arrays that held more or fewer points before come out with one point per vertex.
    for (const unsigned before : {0u, 3u, 9u}) {
        MPointArray points(before, MPoint(7, 7, 7));
        mesh.getPoints(points, MSpace::kWorld);
        ASSERT_EQ(points.length(), 5u);
        EXPECT_EQ(points[0], MPoint(0, 1, 0));
        EXPECT_EQ(points[3], MPoint(4, 1, 0));
        MIntArray counts(before, 7);
        MIntArray vertices(before, 7);
        mesh.getVertices(counts, vertices);
        EXPECT_EQ(toVector(counts), (std::vector<int>{3, 3}));
        EXPECT_EQ(toVector(vertices), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    }
    MPointArray tooFew(2);
    // Two points for five vertices: a short array is refused instead of moving only the first
    // vertices.
    EXPECT_FALSE(mesh.setPoints(tooFew));
}

TEST(MeshTest, UVsAreAssignedPerPolygonCornerAndValidated) {
    MFnMeshData dataFn;
    const MObject data = dataFn.create();
    const MPoint points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const int counts[] = {3, 3};
    const int connects[] = {0, 1, 2, 2, 1, 3};
    const float u[] = {0.0f, 1.0f, 0.0f, 1.0f};
    const float v[] = {0.0f, 0.0f, 1.0f, 1.0f};
    MFnMesh mesh;
    mesh.create(4, 2, MPointArray(points, 4), MIntArray(counts, 2), MIntArray(connects, 6), MFloatArray(u, 4),
                MFloatArray(v, 4), data);
    // Creation stores the four UVs but ties them to no corner; assignUVs does that, by UV id.
    EXPECT_EQ(mesh.numUVs(), 4);
    // One count per polygon: all three corners of polygon 0 are mapped and none of polygon 1, so
    // three ids are needed. The refused calls give four ids, an id of 4 where the last UV is 3,
    // two corners of a triangle, and a set that was never made.
    const int mapped[] = {3, 0};
    const int ids[] = {0, 1, 2};
    const int tooMany[] = {0, 1, 2, 3};
    const int outOfRange[] = {0, 1, 4};
    EXPECT_FALSE(mesh.assignUVs(MIntArray(mapped, 2), MIntArray(tooMany, 4)));
    EXPECT_FALSE(mesh.assignUVs(MIntArray(mapped, 2), MIntArray(outOfRange, 3)));
    const int partial[] = {2, 0};
    EXPECT_FALSE(mesh.assignUVs(MIntArray(partial, 2), MIntArray(ids, 2))) << "a polygon is mapped whole";
    const MString otherSet("uvSet2");
    EXPECT_FALSE(mesh.assignUVs(MIntArray(mapped, 2), MIntArray(ids, 3), &otherSet));
    ASSERT_TRUE(mesh.assignUVs(MIntArray(mapped, 2), MIntArray(ids, 3)));
    MIntArray gotCounts;
    MIntArray gotIds;
    mesh.getAssignedUVs(gotCounts, gotIds);
    EXPECT_EQ(toVector(gotCounts), (std::vector<int>{3, 0}));
    EXPECT_EQ(toVector(gotIds), (std::vector<int>{0, 1, 2}));
    MItMeshPolygon it(data);
    EXPECT_TRUE(it.hasUVs());
    int uv = -1;
    it.getUVIndex(2, uv);
    // Asked by corner within the polygon: corner 2 was given UV 2, and corner 1 below has UV 1,
    // whose u is 1.
    EXPECT_EQ(uv, 2);
    float2 coordinates;
    it.getUV(1, coordinates);
    EXPECT_EQ(coordinates[0], 1.0f);
    it.next();
    // A count of zero leaves the polygon without UVs, so asking for one of its corners must fail.
    EXPECT_FALSE(it.hasUVs());
    EXPECT_FALSE(it.getUVIndex(0, uv));
}

TEST(MeshTest, VertexColoursMakeAColourSetOnFirstUse) {
    const MObject data = twoTriangles();
    MFnMesh mesh(data);
    MColorArray colors;
    EXPECT_FALSE(mesh.getVertexColors(colors)) << "no colour set yet";
    EXPECT_EQ(colors.length(), 0u);
    const MColor red(1, 0, 0, 1);
    const int vertices[] = {3};
    ASSERT_TRUE(mesh.setVertexColors(MColorArray(&red, 1), MIntArray(vertices, 1)));
    ASSERT_TRUE(mesh.getVertexColors(colors));
    // The array has one colour for each vertex, not just for the one that was set. Vertices
    // without a colour read as -1 in all four channels, unless the caller passes a colour to stand
    // in for them, as grey does below.
    ASSERT_EQ(colors.length(), 5u);
    EXPECT_EQ(colors[3], red);
    EXPECT_EQ(colors[0], MColor(-1, -1, -1, -1));
    const MColor grey(0.5f, 0.5f, 0.5f);
    mesh.getVertexColors(colors, nullptr, &grey);
    EXPECT_EQ(colors[0], grey);
    MItMeshVertex it(data);
    // The iterator starts on vertex 0, which was never coloured, even though the mesh has a colour
    // set by now.
    EXPECT_FALSE(it.hasColor());
    int previous = 0;
    it.setIndex(3, previous);
    EXPECT_TRUE(it.hasColor());
    MColor color;
    it.getColor(color);
    EXPECT_EQ(color, red);
    const int missing[] = {7};
    // Vertex ids run from 0 to 4, so 7 is refused.
    EXPECT_FALSE(mesh.setVertexColors(MColorArray(&red, 1), MIntArray(missing, 1)));
}

TEST(MeshTest, ComponentsAreWalkedInAscendingOrder) {
    const MObject data = twoTriangles();
    MFnSingleIndexedComponent fn;
    const MObject vertices = fn.create(MFn::kMeshVertComponent);
    // Given out of order and with 3 twice: the component sorts them and keeps one of each, hence
    // four elements. It is tied to no mesh, so 9 is kept although the mesh has only five vertices.
    const int wanted[] = {3, 0, 3, 9, 1};
    fn.addElements(MIntArray(wanted, 5));
    EXPECT_EQ(fn.elementCount(), 4);
    // Iterators over components take a path; mesh data has none, so walk a copy of the components on the
    // data through the element list here and through a mesh node in the scene tests.
    MIntArray elements;
    fn.getElements(elements);
    EXPECT_EQ(toVector(elements), (std::vector<int>{0, 1, 3, 9}));
    MFnSingleIndexedComponent edgesFn;
    const MObject edges = edgesFn.create(MFn::kMeshEdgeComponent);
    // A component answers to the general component type as well as to its own kind, but not to
    // another kind.
    EXPECT_TRUE(edges.hasFn(MFn::kComponent));
    EXPECT_FALSE(edges.hasFn(MFn::kMeshVertComponent));
    MStatus status;
    // A mesh is not a kind of component, so the call must report failure.
    fn.create(MFn::kMesh, &status);
    EXPECT_FALSE(status);
}

} // namespace
