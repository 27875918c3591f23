/*
 * Checks how a ColliderSet joins a list of collider records into shared point, edge and triangle
 * arrays, and what its normals, region filters and priorities answer from them. Most tests build a
 * set from one or two small meshes, move it with update or with setEndPositions followed by
 * interpolate, and read the public arrays and accessors back. The two position buffers are picked
 * through previousIndex and currentIndex, and a displacement is the move from the first to the
 * second. A list that does not match what was built is refused by update and setEndPositions, and
 * tests with faulty input capture stderr to see that it is reported.
 */
#include "solver/collision/ColliderSet.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/solver/ColliderMeshes.h"

namespace {

// The triangle (0,0,0), (1,0,0), (0,1,0) facing +z, moved by `dx` along x.
ColliderInput oneTriangle(double dx = 0.0) {
    // The order 0, 1, 2 runs counterclockwise seen from +z: cross((1,0,0), (0,1,0)) = (0,0,1).
    // Swapping two ids would flip the +z normals the tests expect.
    return colliderFromMesh({dx, 0, 0, dx + 1, 0, 0, dx, 1, 0}, {0, 1, 2});
}

// Non-fatal checks, so a loop that calls this goes on and reports the remaining points too.
void expectVector(const Vector3& v, double x, double y, double z) {
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
    EXPECT_NEAR(v.z, z, 1e-12);
}

TEST(ColliderSetTest, MergesCollidersWithOffsets) {
    ColliderSet set;
    set.build({oneTriangle(), oneTriangle(5.0)});
    EXPECT_EQ(set.vertexCount, 6);
    EXPECT_EQ(set.triangleCount, 2);
    EXPECT_EQ(set.edgeCount, 6);
    // The second collider's ids 0, 1, 2 are shifted by the 3 points before it. The offset skips
    // the first triangle's three ids.
    EXPECT_EQ(std::vector<int>(set.triangles.begin() + 3, set.triangles.end()), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(std::vector<int>(set.edges.begin() + 6, set.edges.end()), (std::vector<int>{3, 4, 4, 5, 5, 3}));
    // Triangle ids shift by the one triangle before them, but -1, the mark for no second triangle,
    // must not: shifted along, it would become 0 and name the first collider's triangle.
    EXPECT_EQ(std::vector<int>(set.edgeTriangles.begin() + 6, set.edgeTriangles.end()),
              (std::vector<int>{1, -1, 1, -1, 1, -1}));
    EXPECT_EQ(set.triangleCollider, (std::vector<int>{0, 1}));
    EXPECT_EQ(set.vertexCollider, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(set.entries.size(), 2u);
    // After build both buffers hold the same positions, so the displacements are exactly zero and
    // need no tolerance.
    EXPECT_EQ(set.pointBuffers[0], set.pointBuffers[1]);
    for (const double d : set.pointDisplacements) {
        EXPECT_EQ(d, 0.0);
    }
}

TEST(ColliderSetTest, UpdateMovesTheCurrentBufferAndKeepsNormals) {
    ColliderSet set;
    set.build({oneTriangle()});
    // A shift by 1 along x shows in each displacement but leaves the normals alone, since the
    // previous buffer still holds the built positions and a translation turns nothing.
    ASSERT_TRUE(set.update({oneTriangle(1.0)}));
    for (int p = 0; p < set.vertexCount; ++p) {
        expectVector(set.displacement(p), 1, 0, 0);
        expectVector(set.vertexNormal(p), 0, 0, 1);
    }
    expectVector(set.triangleNormal(0), 0, 0, 1);
}

TEST(ColliderSetTest, InterpolatesBetweenTheFrameEnds) {
    ColliderSet set;
    set.build({oneTriangle()});
    // Before any end positions a blend keeps the colliders where they were built.
    set.interpolate(0.5);
    EXPECT_EQ(set.pointBuffers[set.currentIndex], set.pointBuffers[set.previousIndex]);
    ASSERT_TRUE(set.setEndPositions({oneTriangle(2.0)}));
    set.interpolate(0.5);
    // Point 1 starts at x = 1 and ends at x = 3, so halfway it stands at 1 + 0.5 * 2 = 2, which is
    // 1 away from the built position in the previous buffer.
    EXPECT_DOUBLE_EQ(set.currentPoint(1).x, 2.0);
    expectVector(set.displacement(0), 1, 0, 0);
    // Factors 1 and 0 must give the stored frame positions back exactly. Going from 1 back to 0
    // also shows that each blend starts from those stored positions and not from the result of the
    // last blend.
    set.interpolate(1.0);
    EXPECT_EQ(set.pointBuffers[set.currentIndex], set.frameEndPositions);
    set.interpolate(0.0);
    EXPECT_EQ(set.pointBuffers[set.currentIndex], set.frameStartPositions);
}

TEST(ColliderSetTest, SwapAlternatesTheBufferRoles) {
    ColliderSet set;
    // The set is never built here: swapping only exchanges the two indices, which start as
    // previous 0 and current 1.
    set.swapBuffers();
    EXPECT_EQ(set.previousIndex, 1);
    EXPECT_EQ(set.currentIndex, 0);
    set.swapBuffers();
    EXPECT_EQ(set.previousIndex, 0);
    EXPECT_EQ(set.currentIndex, 1);
}

TEST(ColliderSetTest, EdgeNormalsPointAwayOnBordersAndAlongInsideEdges) {
    ColliderSet set;
    // A unit square cut along the diagonal 1-2. Edge 0-1 is a border with the square on its +y
    // side, so its normal lies in the plane and points to -y. The diagonal has a +z triangle on
    // both sides and takes their common normal.
    set.build({colliderFromMesh({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, 2, 1, 3, 2})});
    for (int e = 0; e < set.edgeCount; ++e) {
        const int a = set.edges[2 * e];
        const int b = set.edges[2 * e + 1];
        // The smaller and larger id are compared because an edge may list its ends in either
        // order.
        if (std::min(a, b) == 0 && std::max(a, b) == 1) {
            expectVector(set.edgeNormal(e), 0, -1, 0);
        }
        if (std::min(a, b) == 1 && std::max(a, b) == 2) {
            expectVector(set.edgeNormal(e), 0, 0, 1);
        }
    }
    // Moved away, the border normal still lies in the triangle's current plane.
    ColliderInput turned = colliderFromMesh({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, 2, 1, 3, 2});
    // Maps (x, y, z) to (x, -z, y), a quarter turn about the x axis, so the old normal (0, 0, 1)
    // becomes (0, -1, 0). The swap alone would be a mirror image; the sign change makes it a
    // rotation.
    for (std::size_t k = 0; k < turned.points.size(); k += 3) {
        std::swap(turned.points[k + 1], turned.points[k + 2]);
        turned.points[k + 1] = -turned.points[k + 1];
    }
    ASSERT_TRUE(set.update({turned}));
    for (int e = 0; e < set.edgeCount; ++e) {
        // Without a second triangle the edge is a border, and its normal must be perpendicular to
        // the normal of its single triangle.
        if (set.edgeTriangles[2 * e + 1] < 0) {
            EXPECT_NEAR(dot(set.edgeNormal(e), set.triangleNormal(set.edgeTriangles[2 * e])), 0.0, 1e-12);
        }
    }
}

// A hinge of two triangles folded along their shared edge, turned by `angle` about the z axis.
ColliderInput foldedHinge(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Three corners lie in z = 0 and the fourth is raised to 0.7, so the two triangles are not
    // coplanar and the bisector differs from either triangle normal.
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.7}};
    std::vector<double> points;
    for (const auto& p : corners) {
        points.insert(points.end(), {c * p[0] - s * p[1], s * p[0] + c * p[1], p[2]});
    }
    return colliderFromMesh(points, {0, 1, 2, 1, 3, 2});
}

// The inner edge's normal bisects its triangles' normals, whatever moved the points last: a normal kept
// from before the move would point along the old fold.
TEST(ColliderSetTest, InnerEdgeNormalsFollowEveryMoveOfThePoints) {
    ColliderSet set;
    set.build({foldedHinge(0.0)});
    // Holds the set by reference, so each call sees the latest move. The text names that move in a
    // failure message.
    const auto expectBisector = [&set](const char* after) {
        int inner = 0;
        for (int e = 0; e < set.edgeCount; ++e) {
            const int second = set.edgeTriangles[2 * e + 1];
            if (second < 0) {
                continue;
            }
            ++inner;
            const Vector3 n = set.edgeNormal(e);
            // Two vectors of equal length add up to a vector along their bisector. The checks
            // below want a unit normal, parallel to the sum by a zero cross product, and pointing
            // the same way by a positive dot product.
            const Vector3 sum = set.triangleNormal(set.edgeTriangles[2 * e]) + set.triangleNormal(second);
            EXPECT_NEAR(length(n), 1.0, 1e-12) << after;
            EXPECT_NEAR(length(cross(n, sum)), 0.0, 1e-12) << after;
            EXPECT_GT(dot(n, sum), 0.0) << after;
        }
        // Only the shared edge 1-2 has two triangles. Counting it keeps the loop from passing
        // without having checked anything.
        EXPECT_EQ(inner, 1) << after;
    };
    expectBisector("build");
    ASSERT_TRUE(set.update({foldedHinge(1.0)}));
    expectBisector("update");
    ASSERT_TRUE(set.setEndPositions({foldedHinge(2.5)}));
    // At 0.5 the points are halfway along straight lines, not arcs, so the hinge shrinks in x and
    // y while its height of 0.7 stays. The angle of the fold itself changes there, and turning an
    // old normal would not be enough.
    for (const double f : {0.5, 1.0, 0.0}) {
        set.interpolate(f);
        expectBisector(("interpolate " + std::to_string(f)).c_str());
    }
}

TEST(ColliderSetTest, RegionFilters) {
    ColliderInput collider = oneTriangle();
    collider.collisionRegionMap = {2, 2, 2};
    ColliderSet set;
    set.build({collider});
    EXPECT_TRUE(set.triangleInRegion(0, 2));
    EXPECT_FALSE(set.triangleInRegion(0, 3));
    // Region 0 on point 1 matches whatever region is asked for, so the triangle is found in region
    // 1 although no corner carries that id. Point 0 with region 2 still refuses 3. The new map
    // arrives through update, which therefore has to take more than positions.
    collider.collisionRegionMap = {2, 0, 3};
    ASSERT_TRUE(set.update({collider}));
    for (const int r : {1, 2, 3}) {
        EXPECT_TRUE(set.triangleInRegion(0, r));
    }
    EXPECT_FALSE(set.vertexInRegion(0, 3));
    EXPECT_TRUE(set.vertexInRegion(1, 3));
}

TEST(ColliderSetTest, PrioritiesAreMeansAndZeroOutside) {
    ColliderInput collider = oneTriangle();
    collider.priority = 1;
    // A point's priority is the collider's plus its map value: 1 + 0, 1 + 1, 1 + 2. The triangle's
    // is the mean of 1, 2 and 3, which is 2.
    collider.priorityMap = {0, 1, 2};
    ColliderSet set;
    set.build({collider});
    EXPECT_DOUBLE_EQ(set.trianglePriority(0), 2.0);
    EXPECT_DOUBLE_EQ(set.vertexPriority(2), 3.0);
    // One step outside either end of the range gives 0 instead of reading past the array.
    for (const int outside : {-1, 1}) {
        EXPECT_EQ(set.trianglePriority(outside), 0.0);
    }
    EXPECT_EQ(set.vertexPriority(3), 0.0);
    EXPECT_EQ(set.edgePriority(-1), 0.0);
}

TEST(ColliderSetTest, DegenerateTriangleHasZeroNormals) {
    ColliderSet set;
    // The three points lie on one line, so the cross product is zero and dividing by its length
    // would give NaN. Vertex 1 belongs to no other triangle and has no normal either.
    set.build({colliderFromMesh({0, 0, 0, 1, 0, 0, 2, 0, 0}, {0, 1, 2})});
    expectVector(set.triangleNormal(0), 0, 0, 0);
    expectVector(set.vertexNormal(1), 0, 0, 0);
}

// Each collider's maps land on its own points, over the shorter of map and point count, the rest neutral.
TEST(ColliderSetTest, PointValuesStayWithTheirColliderWhateverTheMapLength) {
    ColliderInput first = oneTriangle();
    first.collisionRegionMap = {7, 7, 7, 7, 7}; // longer than its points
    first.frictionMap = {0.5};                  // shorter
    first.collide = {};                         // empty
    ColliderInput second = oneTriangle(5.0);
    second.priority = 2;
    second.collisionRegionMap = {4};
    second.collide = {1, 0, 1};
    ColliderSet set;
    set.build({first, second});
    // The first map is cut to its three points, so its fourth and fifth values do not spill onto
    // the second collider. The second map covers one point and the other two get the neutral
    // region 0. For friction and the collide flag the neutral value is 1.
    EXPECT_EQ(set.regionIds, (std::vector<int>{7, 7, 7, 4, 0, 0}));
    EXPECT_EQ(set.frictionValues, (std::vector<double>{0.5, 1, 1, 1, 1, 1}));
    EXPECT_EQ(set.collideFlags, (std::vector<std::uint8_t>{1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(set.priorityValues, (std::vector<double>{1, 1, 1, 2, 2, 2}));
}

// A record that does not hold together counts as an empty collider that keeps its place.
TEST(ColliderSetTest, FaultyRecordsCountAsEmptyAndKeepTheirIndex) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case damages one thing in an otherwise good record, so a failure points to the check
    // concerned.
    struct Case {
        const char* name;
        void (*spoil)(ColliderInput&);
    };
    // Static so that the lambdas can use it without a capture; with a capture they would no longer
    // convert to the plain function pointer in Case.
    static double spoiledValue;
    const Case cases[] = {
        {"NaN point", [](ColliderInput& c) { c.points[4] = spoiledValue; }},
        {"point id past the points", [](ColliderInput& c) { c.triangles[2] = 3; }},
        {"negative point id", [](ColliderInput& c) { c.edges[1] = -1; }},
        {"edge without a first triangle", [](ColliderInput& c) { c.edgeTriangles[0] = -1; }},
        {"edge triangle past the triangles", [](ColliderInput& c) { c.edgeTriangles[1] = 1; }},
        {"points not whole", [](ColliderInput& c) { c.points.pop_back(); }},
        {"triangles not whole", [](ColliderInput& c) { c.triangles.pop_back(); }},
        {"edge triangle count", [](ColliderInput& c) { c.edgeTriangles.pop_back(); }},
    };
    for (const double bad : {nan, inf}) {
        spoiledValue = bad;
        for (const Case& c : cases) {
            ColliderInput spoiled = oneTriangle();
            c.spoil(spoiled);
            ColliderSet set;
            testing::internal::CaptureStderr();
            // The good collider comes second on purpose: its 3 points are the only ones left, yet
            // its triangle must still name collider 1, its place in the list.
            set.build({spoiled, oneTriangle(5.0)});
            EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << c.name;
            EXPECT_EQ(set.vertexCount, 3) << c.name;
            EXPECT_EQ(set.triangleCollider, (std::vector<int>{1})) << c.name;
            EXPECT_EQ(set.entries.size(), 2u) << c.name;
        }
    }
}

TEST(ColliderSetTest, UpdateWithOtherCountsIsRefused) {
    ColliderSet set;
    set.build({oneTriangle()});
    // A copy and not a reference, so anything a refused call wrote into the buffer would show.
    const std::vector<double> before = set.pointBuffers[set.currentIndex];
    ColliderInput extraPoint = oneTriangle(1.0);
    extraPoint.points.insert(extraPoint.points.end(), {0, 0, 0});
    ColliderInput notFinite = oneTriangle(1.0);
    notFinite.points[0] = std::numeric_limits<double>::quiet_NaN();
    // Against the one built triangle: no collider, one collider too many, one point too many, and
    // matching counts with a coordinate that is not finite.
    const std::vector<std::vector<ColliderInput>> refused = {
        {}, {oneTriangle(1.0), oneTriangle(1.0)}, {extraPoint}, {notFinite}};
    for (const std::vector<ColliderInput>& list : refused) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(set.update(list));
        EXPECT_FALSE(set.setEndPositions(list));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
        EXPECT_EQ(set.pointBuffers[set.currentIndex], before);
    }
}

TEST(ColliderSetTest, EmptyListsGiveAnEmptySet) {
    ColliderSet set;
    set.build({});
    EXPECT_EQ(set.vertexCount, 0);
    // A point without triangles adds no vertices to the set, but its collider still takes an
    // entry. That is why the update below, with the same shape, is accepted.
    set.build({colliderFromMesh({0, 0, 0}, {})});
    EXPECT_EQ(set.vertexCount, 0);
    EXPECT_EQ(set.triangleCount, 0);
    EXPECT_EQ(set.entries.size(), 1u);
    set.interpolate(0.5);
    EXPECT_TRUE(set.update({colliderFromMesh({1, 1, 1}, {})}));
}

TEST(ColliderSetTest, SphereTrianglesFaceOutward) {
    const double center[3] = {1, 2, 3};
    ColliderSet set;
    set.build({sphereCollider(center, 0.5, 24, 21)});
    ASSERT_EQ(set.triangleCount, 960);
    for (int p = 0; p < set.vertexCount; ++p) {
        const Vector3 radial = set.currentPoint(p) - Vector3{1, 2, 3};
        // The radial vector has length 0.5, so a unit normal along it gives 0.5 and an inward one
        // -0.5. The slack is there because normals of flat facets only approximate those of the
        // sphere.
        EXPECT_NEAR(dot(set.vertexNormal(p), radial), 0.5, 0.01);
    }
}

} // namespace
