#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

#include "solver/ClothSolver.h"
#include "solver/collision/ColliderSet.h"
#include "solver/collision/ContactGeometry.h"
#include "tests/solver/ColliderMeshes.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

// A flat 5 x 5 sheet over the unit square in the xz-plane, its end positions placed by the tests, and
// colliders below it. Thickness unit 0.15, so a vertex's contact distance is 0.075.
struct ContactFixture : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(prepareCloth(solver, mergedSheet(5, 5), fallingMaterial(), {.collisions = true}));
        solver.detector.thickness = 0.15;
        solver.detector.boxMargin = 0.51 * 0.15;
        end = solver.positionBuffers[solver.currentBuffer];
        start = end;
        solver.handler.setPositions(start.data(), end.data());
    }

    void liftSheet(double y) {
        for (std::size_t k = 1; k < end.size(); k += 3) {
            end[k] = y;
        }
    }

    const Array<bary>& contactsOf(int v) const { return solver.handler.vertexContacts[v]; }

    ClothSolver solver;
    std::vector<double> start;
    std::vector<double> end;
};

// A floor whose diagonal passes no sheet vertex, so a vertex meets only its triangle.
ColliderInput floorBelow(double y = 0.0) {
    return floorCollider(y, -2.0, -3.5, 4.0, 2.0);
}

TEST_F(ContactFixture, VertexContactsWithinTheContactDistanceOnEitherSide) {
    struct Case {
        double height;
        int contacts;
    };
    solver.setColliders({floorBelow()});
    for (const Case c : {Case{0.07, 1}, Case{0.08, 0}, Case{-0.05, 1}, Case{0.0, 1}}) {
        liftSheet(c.height);
        solver.handler.ApplyConstraint();
        for (int v = 0; v < solver.vertexCount; ++v) {
            ASSERT_EQ(contactsOf(v).count(), c.contacts) << "height " << c.height << " vertex " << v;
            if (c.contacts == 1) {
                const bary& contact = contactsOf(v).at(0);
                EXPECT_EQ(contact.kind, 0);
                EXPECT_NEAR(contact.distance, c.height, 1e-12);
                EXPECT_DOUBLE_EQ(contact.thickness, 0.075);
                EXPECT_EQ(contact.normal[1], 1.0);
            }
        }
    }
}

// One contact per collider element however many of the vertex's cells the element shares.
TEST_F(ContactFixture, SharedCellsGiveOneContact) {
    solver.setColliders({floorBelow()});
    liftSheet(0.05);
    solver.handler.ApplyConstraint();
    int spanning = 0;
    for (int v = 0; v < solver.vertexCount; ++v) {
        const CellRange& cells = solver.handler.vertexCells[v];
        spanning += cells[0] != cells[3] || cells[2] != cells[5];
        EXPECT_EQ(contactsOf(v).count(), 1) << v;
    }
    EXPECT_GT(spanning, 0) << "no vertex straddles a cell border";
}

TEST_F(ContactFixture, HigherPriorityMetFirstShutsOutLowerOnes) {
    ColliderInput low = floorBelow(0.0);
    ColliderInput high = floorBelow(0.03);
    high.priority = 2;
    liftSheet(0.05);
    solver.setColliders({low, high});
    solver.handler.ApplyConstraint();
    EXPECT_EQ(contactsOf(12).count(), 2) << "the lower one came first and stays";
    EXPECT_EQ(solver.handler.vertexPriorityMax[12], 2.0);
    std::fill(solver.handler.vertexPriorityMax.begin(), solver.handler.vertexPriorityMax.end(), 0.0);
    solver.setColliders({high, low});
    solver.handler.ApplyConstraint();
    ASSERT_EQ(contactsOf(12).count(), 1);
    EXPECT_NEAR(contactsOf(12).at(0).distance, 0.02, 1e-12);
}

TEST_F(ContactFixture, RelationTableSwitchesACloth) {
    // The sheet's far half plays a second cloth.
    for (int v = 0; v < solver.vertexCount; ++v) {
        solver.vertexCloth[v] = v >= 15 ? 1 : 0;
    }
    solver.colliderRelations.replace({{true}, {false}});
    solver.setColliders({floorBelow()});
    liftSheet(0.05);
    solver.handler.ApplyConstraint();
    for (int v = 0; v < solver.vertexCount; ++v) {
        EXPECT_EQ(contactsOf(v).count(), v >= 15 ? 0 : 1) << v;
    }
}

TEST_F(ContactFixture, PointInATangentPlaneGetsAVertexContact) {
    // A triangle facing +y with its corner point 7 at (0.5, 0, 0.5); vertex 12 lies beside that corner in
    // the corner's tangent plane, off the triangle and off its edges.
    solver.setColliders({colliderFromMesh({0.5, 0, 0.5, 0.5, 0, 0.9, 0.9, 0, 0.5}, {0, 1, 2})});
    liftSheet(-10.0);
    end[3 * 12] = 0.47;
    end[3 * 12 + 1] = 0.0;
    end[3 * 12 + 2] = 0.47;
    solver.handler.ApplyConstraint();
    ASSERT_EQ(contactsOf(12).count(), 1);
    const bary& contact = contactsOf(12).at(0);
    EXPECT_EQ(contact.kind, 2);
    EXPECT_EQ(contact.element, 0);
    EXPECT_EQ(contact.distance, 0.0);
}

// A box corner pokes up under the middle of a cloth triangle: with sharp features the triangle records it,
// without them the triangle and edge lists stay empty.
TEST_F(ContactFixture, SharpFeaturesFindCollidersCornersUnderTriangles) {
    // The triangle of the sheet cell (0.25..0.5, 0.25..0.5) that holds (0.4, 0.33).
    const double center[3] = {0.3, -0.5, 0.23};
    const double half[3] = {0.1, 0.5, 0.1};
    solver.setColliders({boxCollider(center, half)});
    liftSheet(0.04);
    for (const bool sharp : {false, true}) {
        solver.handler.sharpFeature = sharp;
        solver.handler.ApplyConstraint();
        int triangleContacts = 0;
        for (int t = 0; t < solver.triangleCount; ++t) {
            for (int k = 0; k < solver.handler.triangleContacts[t].count(); ++k) {
                const bary& contact = solver.handler.triangleContacts[t].at(k);
                EXPECT_EQ(contact.kind, 2);
                EXPECT_NEAR(contact.distance, 0.04, 1e-12);
                ++triangleContacts;
            }
        }
        int edgeContacts = 0;
        for (int e = 0; e < solver.edgeCount; ++e) {
            edgeContacts += solver.handler.edgeContacts[e].count();
            EXPECT_EQ(solver.handler.edgePriorityMax[e], 0.0);
        }
        EXPECT_EQ(triangleContacts > 0, sharp);
        if (!sharp) {
            EXPECT_EQ(edgeContacts, 0);
        }
    }
}

// A cloth edge that crosses a collider triangle of priority 3 ignores collider points and edges of that
// priority or less in its triangle and edge tests.
TEST_F(ContactFixture, CrossingEdgesShutOutEqualPriorities) {
    const double center[3] = {0.3, -0.5, 0.23};
    const double half[3] = {0.1, 0.5, 0.1};
    ColliderInput post = boxCollider(center, half);
    post.priority = 3;
    ColliderInput wall = colliderFromMesh({0.2, -1, -1, 0.2, 1, -1, 0.2, 0, 2}, {0, 1, 2});
    wall.priority = 3;
    solver.setColliders({post, wall});
    solver.handler.sharpFeature = true;
    liftSheet(0.04);
    solver.handler.ApplyConstraint();
    int crossing = 0;
    for (int e = 0; e < solver.edgeCount; ++e) {
        if (solver.handler.edgePriorityMax[e] == 3.0) {
            ++crossing;
            EXPECT_EQ(solver.handler.edgeContacts[e].count(), 0);
        }
    }
    EXPECT_GT(crossing, 0);
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* sides = &solver.triangleEdges[3 * t];
        if (std::ranges::any_of(sides, sides + 3,
                                [&](int e) { return solver.handler.edgePriorityMax[e] == 3.0; })) {
            EXPECT_EQ(solver.handler.triangleContacts[t].count(), 0) << t;
        }
    }
}

// A collider edge passes a cloth edge square to it, their closest points inside both, just inside or just
// outside the contact distance 0.075; the gap runs along an axis, across two axes or, for the sheet's
// diagonal edge, across all three, so that the collider edge's box meets the cloth edge's box at an edge
// or a corner. The box filter and the segment test must keep the first and drop the second.
TEST_F(ContactFixture, EdgeContactsHoldUpToTheContactDistanceInEveryDirection) {
    struct Case {
        Vector3 along;
        Vector3 gap;
    };
    const double root2 = std::sqrt(2.0);
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1 / root2, 1 / root2}},
        {{1, 0, 0}, {0, -1 / root2, 1 / root2}},
        {{0, 0, 1}, {1 / root2, 1 / root2, 0}},
        {{1 / root2, 0, 1 / root2}, {-0.5, 0.5 * root2, 0.5}},
        {{1 / root2, 0, 1 / root2}, {0.5, -0.5 * root2, -0.5}},
    };
    solver.handler.sharpFeature = true;
    liftSheet(0.0);
    for (const Case& c : cases) {
        // The sheet edge through the middle vertex that runs along c.along.
        int clothEdge = -1;
        for (int e = 0; e < solver.edgeCount; ++e) {
            const Vector3 a = Vector3::at(end.data(), solver.edges[2 * e]);
            const Vector3 b = Vector3::at(end.data(), solver.edges[2 * e + 1]);
            if ((solver.edges[2 * e] == 12 || solver.edges[2 * e + 1] == 12) &&
                std::abs(std::abs(dot(b - a, c.along)) - length(b - a)) < 1e-12) {
                clothEdge = e;
            }
        }
        ASSERT_GE(clothEdge, 0);
        const Vector3 a = Vector3::at(end.data(), solver.edges[2 * clothEdge]);
        const Vector3 b = Vector3::at(end.data(), solver.edges[2 * clothEdge + 1]);
        const Vector3 middle = 0.5 * (a + b);
        const Vector3 across = cross(c.along, c.gap);
        for (const double scale : {1.0 - 1e-6, 1.0 + 1e-6}) {
            // The triangle's edge 0-1 is the passing edge; its third corner lies beyond it, away from the
            // cloth edge.
            const Vector3 near = middle + 0.075 * scale * c.gap;
            const Vector3 p0 = near - 0.05 * across;
            const Vector3 p1 = near + 0.05 * across;
            const Vector3 p2 = near + 0.5 * c.gap;
            solver.setColliders(
                {colliderFromMesh({p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z}, {0, 1, 2})});
            solver.handler.ApplyConstraint();
            const ColliderSet& set = solver.colliders;
            int found = 0;
            for (int k = 0; k < solver.handler.edgeContacts[clothEdge].count(); ++k) {
                const bary& contact = solver.handler.edgeContacts[clothEdge].at(k);
                const int* ends = &set.edges[2 * contact.element];
                if (std::min(ends[0], ends[1]) == 0 && std::max(ends[0], ends[1]) == 1) {
                    EXPECT_NEAR(std::abs(contact.distance), 0.075 * scale, 1e-12);
                    ++found;
                }
            }
            EXPECT_EQ(found, scale < 1.0 ? 1 : 0) << "gap " << c.gap.x << " " << c.gap.y << " " << c.gap.z;
        }
    }
}

// A candidate just inside the contact distance gives a contact and one just outside none, where the filters
// before the exact tests are tightest: a collider triangle whose plane runs across the diagonal of the
// vertex's box, so that the closest point lies towards the box's corner, and a collider point under a cloth
// triangle whose corners have different thickness factors, so that its distance interpolates them.
TEST_F(ContactFixture, ContactsHoldJustInsideTheDistanceAtBoxCornersAndMixedThickness) {
    const Vector3 vertex{0.5, 0.0, 0.5};
    const Vector3 diagonal = (1.0 / std::sqrt(3.0)) * Vector3{1, 1, 1};
    const Vector3 side = (1.0 / std::sqrt(2.0)) * Vector3{1, -1, 0};
    const Vector3 across = cross(diagonal, side);
    liftSheet(0.0);
    for (const double scale : {1.0 - 1e-6, 1.0 + 1e-6}) {
        const Vector3 foot = vertex + 0.075 * scale * diagonal;
        const Vector3 a = foot - 0.02 * side - 0.02 * across;
        const Vector3 b = foot + 0.02 * side - 0.02 * across;
        const Vector3 c = foot + 0.04 * across;
        solver.setColliders({colliderFromMesh({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z}, {0, 1, 2})});
        solver.handler.ApplyConstraint();
        int triangleContacts = 0;
        for (int k = 0; k < contactsOf(12).count(); ++k) {
            triangleContacts += contactsOf(12).at(k).kind == kColliderTriangle;
        }
        EXPECT_EQ(triangleContacts, scale < 1.0 ? 1 : 0) << "scale " << scale;
    }

    // The cloth triangle under (0.4, 0.33) and the collider point's weights on it.
    const Vector3 under{0.4, 0.0, 0.33};
    int clothTriangle = -1;
    TriangleProjection projection;
    for (int t = 0; t < solver.triangleCount && clothTriangle < 0; ++t) {
        const int* q = &solver.triangles[3 * t];
        projection = projectOntoTriangle(under, Vector3::at(end.data(), q[0]), Vector3::at(end.data(), q[1]),
                                         Vector3::at(end.data(), q[2]));
        clothTriangle = projection.inside ? t : -1;
    }
    ASSERT_GE(clothTriangle, 0);
    const int* q = &solver.triangles[3 * clothTriangle];
    const double factors[3] = {1.0, 2.0, 3.0};
    double h = 0.0;
    for (int k = 0; k < 3; ++k) {
        solver.thicknessMap[q[k]] = factors[k];
        h += 0.5 * 0.15 * projection.weight[k] * factors[k];
    }
    solver.handler.sharpFeature = true;
    for (const double scale : {1.0 - 1e-6, 1.0 + 1e-6}) {
        const Vector3 tip = under - h * scale * Vector3{0, 1, 0};
        solver.setColliders({colliderFromMesh(
            {tip.x, tip.y, tip.z, tip.x + 0.01, tip.y - 0.5, tip.z, tip.x, tip.y - 0.5, tip.z + 0.01},
            {0, 1, 2})});
        solver.handler.ApplyConstraint();
        int pointContacts = 0;
        for (int k = 0; k < solver.handler.triangleContacts[clothTriangle].count(); ++k) {
            const bary& contact = solver.handler.triangleContacts[clothTriangle].at(k);
            pointContacts += contact.kind == kColliderVertex && contact.element == 0;
        }
        EXPECT_EQ(pointContacts, scale < 1.0 ? 1 : 0) << "scale " << scale;
    }
}

TEST_F(ContactFixture, NothingWithoutColliders) {
    solver.handler.vertexContacts[3].append(bary{});
    solver.handler.ApplyConstraint();
    EXPECT_EQ(contactsOf(3).count(), 1) << "without a collider set the lists stay";
    solver.setColliders({});
    EXPECT_EQ(contactsOf(3).count(), 0);
    solver.handler.ApplyConstraint();
    EXPECT_EQ(contactsOf(3).count(), 0);
}

// A flat sheet falling as a whole: its swept grid is flat, and the sphere under it still enters its cells.
TEST_F(ContactFixture, FlatSweptSheetSeesTheColliderBelow) {
    for (std::size_t k = 1; k < start.size(); k += 3) {
        start[k] = 0.3;
        end[k] = 0.1;
    }
    const double center[3] = {0.5, -0.2, 0.5};
    solver.setColliders({sphereCollider(center, 0.35, 24, 21)});
    CollisionHandler& handler = solver.handler;
    handler.meanDisplacement[1] = -0.2;
    handler.passIndex = 0;
    handler.Bound_tri(CollisionHandler::BoxForm::Swept);
    ASSERT_FALSE(handler.clothBounds.isDegenerate());
    EXPECT_LT(handler.clothBounds.extentY(), 1e-12);
    handler.boxVertices(CollisionHandler::BoxForm::Swept);
    handler.sizeGrid();
    EXPECT_EQ(handler.grid.dims[1], 1);
    EXPECT_GT(handler.grid.cellSize[1], 0.0);
    handler.hash_triangles();
    int entered = 0;
    for (int b = 0; b < handler.hashSize; ++b) {
        entered += handler.colliderTriangleBuckets[b].count();
    }
    EXPECT_GT(entered, 0);
}

constexpr double kDrapeCenter[3] = {0.5, 0.0, 0.5};

// The positions of a cloth's sheet over the unit square draped over a sphere of `radius` about
// kDrapeCenter: every vertex lies on the round surface or, beyond it, at the centre's height.
std::vector<double> drapedOverSphere(const ClothSolver& cloth, double radius) {
    std::vector<double> sheet = cloth.positionBuffers[cloth.currentBuffer];
    for (std::size_t k = 0; k < sheet.size(); k += 3) {
        const double dx = sheet[k] - kDrapeCenter[0];
        const double dz = sheet[k + 2] - kDrapeCenter[2];
        const double r2 = dx * dx + dz * dz;
        sheet[k + 1] = r2 < radius * radius ? std::sqrt(radius * radius - r2) : 0.0;
    }
    return sheet;
}

// A collider element a cloth vertex touches: kind, element, signed distance.
using Touch = std::tuple<int, int, double>;

// Every collider element within a vertex's contact distance, found by testing them all.
std::vector<Touch> touchesByTestingAll(const ClothSolver& cloth, const double* x, int v) {
    const ColliderSet& set = cloth.colliders;
    const double h = 0.5 * cloth.detector.thickness * cloth.thicknessMap[v];
    const Vector3 p = Vector3::at(x, v);
    std::vector<Touch> touches;
    for (int c = 0; c < set.triangleCount; ++c) {
        const int* corner = &set.triangles[3 * c];
        const Vector3 p2 = set.currentPoint(corner[2]);
        const double d = dot(set.triangleNormal(c), p - p2);
        if (projectOntoTriangle(p, set.currentPoint(corner[0]), set.currentPoint(corner[1]), p2).inside &&
            std::abs(d) <= h) {
            touches.emplace_back(kColliderTriangle, c, d);
        }
    }
    for (int u = 0; u < set.edgeCount; ++u) {
        const PointSegmentContact hit =
            closestPointOnSegment(set.currentPoint(set.edges[2 * u]), set.currentPoint(set.edges[2 * u + 1]),
                                  p, set.edgeNormal(u), h);
        if (hit.hit) {
            touches.emplace_back(kColliderEdge, u, hit.distance);
        }
    }
    for (int y = 0; y < set.vertexCount; ++y) {
        const Vector3 delta = p - set.currentPoint(y);
        if (length(delta) <= h) {
            const double side = dot(set.vertexNormal(y), delta);
            touches.emplace_back(kColliderVertex, y,
                                 side > 0.0   ? length(delta)
                                 : side < 0.0 ? -length(delta)
                                              : 0.0);
        }
    }
    return touches;
}

// Where many thin triangles meet at a fine sphere's pole, a vertex shares cells with dozens of collider
// elements, most of them through several cells: the grid must find each one once, and miss none.
TEST(ColliderContacts, MatchATestOfEveryElementAtAFinePole) {
    ClothSolver cloth;
    ASSERT_TRUE(prepareCloth(cloth, mergedSheet(20, 20), fallingMaterial(), {.collisions = true}));
    std::vector<double> sheet = drapedOverSphere(cloth, 0.4);
    cloth.setColliders({sphereCollider(kDrapeCenter, 0.4, 96, 20)});
    cloth.handler.setPositions(sheet.data(), sheet.data());
    // Twice: the second call must forget what the first one met.
    for (int call = 0; call < 2; ++call) {
        cloth.handler.ApplyConstraint();
        int touching = 0;
        for (int v = 0; v < cloth.vertexCount; ++v) {
            std::vector<Touch> found;
            const Array<bary>& contacts = cloth.handler.vertexContacts[v];
            for (int k = 0; k < contacts.count(); ++k) {
                found.emplace_back(contacts.at(k).kind, contacts.at(k).element, contacts.at(k).distance);
            }
            std::ranges::sort(found);
            std::vector<Touch> expected = touchesByTestingAll(cloth, sheet.data(), v);
            std::ranges::sort(expected);
            ASSERT_EQ(found, expected) << "vertex " << v << " call " << call;
            touching += !expected.empty();
        }
        // The sheet's part over the sphere, about half of it.
        EXPECT_GT(touching, cloth.vertexCount / 3);
    }
}

TEST_F(ContactFixture, ContactsAreTheSameOnAnyNumberOfThreads) {
    ClothSolver big;
    ASSERT_TRUE(prepareCloth(big, mergedSheet(60, 60), fallingMaterial(), {.collisions = true}));
    // Draped over a sphere: every vertex lies within its contact distance of the surface or above it.
    const double radius = 0.4;
    std::vector<double> sheet = drapedOverSphere(big, radius);
    big.setColliders({sphereCollider(kDrapeCenter, radius, 48, 40)});
    big.handler.sharpFeature = true;
    big.handler.setPositions(sheet.data(), sheet.data());
    const auto snapshot = [&big] {
        std::vector<double> values;
        for (int v = 0; v < big.vertexCount; ++v) {
            for (int k = 0; k < big.handler.vertexContacts[v].count(); ++k) {
                const bary& c = big.handler.vertexContacts[v].at(k);
                values.insert(values.end(), {double(v), double(c.element), c.distance, c.weight[0]});
            }
        }
        for (int t = 0; t < big.triangleCount; ++t) {
            values.push_back(big.handler.triangleContacts[t].count());
        }
        values.insert(values.end(), big.handler.vertexPriorityMax.begin(),
                      big.handler.vertexPriorityMax.end());
        // The tables the contacts were found through, bucket by bucket in entry order.
        for (const IntList* table :
             {big.handler.clothVertexBuckets.get(), big.handler.clothEdgeBuckets.get(),
              big.handler.colliderTriangleBuckets.get(), big.handler.colliderEdgeBuckets.get(),
              big.handler.colliderVertexBuckets.get()}) {
            for (int b = 0; b < big.handler.hashSize; ++b) {
                values.push_back(-1.0);
                values.insert(values.end(), table[b].items(), table[b].items() + table[b].count());
            }
        }
        return values;
    };
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    big.handler.ApplyConstraint();
    const std::vector<double> serial = snapshot();
    omp_set_num_threads(8);
    big.handler.ApplyConstraint();
    omp_set_num_threads(threads);
    EXPECT_EQ(snapshot(), serial);
    EXPECT_GT(serial.size(), 1000u);
}

// The solid-contact term adds each vertex's contacts, and its shares of the edges and triangles around it,
// on whichever thread takes the vertex: forces, blocks, friction corrections and contact states come out
// the same bit for bit on one thread and on eight.
TEST(ColliderContacts, SolidContactTermIsTheSameOnAnyNumberOfThreads) {
    ClothSolver cloth;
    ASSERT_TRUE(prepareCloth(cloth, mergedSheet(60, 60), fallingMaterial(), {.collisions = true}));
    cloth.parameters.sharpFeatureForce = 1000.0;
    std::vector<double> sheet = drapedOverSphere(cloth, 0.4);
    cloth.setColliders({sphereCollider(kDrapeCenter, 0.4, 48, 40)});
    cloth.handler.setPositions(sheet.data(), sheet.data());
    cloth.handler.ApplyConstraint();
    // Springs spread over edges and triangles too, whose vertices other threads may hold.
    const auto anyContacts = [](const Array<bary>* lists, int count) {
        return std::any_of(lists, lists + count, [](const Array<bary>& list) { return list.count() > 0; });
    };
    ASSERT_TRUE(anyContacts(cloth.handler.edgeContacts.get(), cloth.edgeCount));
    ASSERT_TRUE(anyContacts(cloth.handler.triangleContacts.get(), cloth.triangleCount));
    for (std::size_t k = 0; k < cloth.fullSolution.size(); ++k) {
        cloth.fullSolution[k] = 0.01 * std::sin(static_cast<double>(k));
    }
    const auto term = [&cloth](int threads) {
        const int previous = omp_get_max_threads();
        omp_set_num_threads(threads);
        std::ranges::fill(cloth.force, -1.0);
        std::ranges::fill(cloth.diagonalBlocks, Matrix3{});
        std::ranges::fill(cloth.inSystem, 0);
        cloth.CalcSolidContact();
        omp_set_num_threads(previous);
        std::vector<double> values = cloth.force;
        values.insert(values.end(), cloth.contactCorrection.begin(), cloth.contactCorrection.end());
        values.insert(values.end(), cloth.contactFriction.begin(), cloth.contactFriction.end());
        values.insert(values.end(), cloth.contactState.begin(), cloth.contactState.end());
        values.insert(values.end(), cloth.inSystem.begin(), cloth.inSystem.end());
        for (const Matrix3& block : cloth.diagonalBlocks) {
            values.insert(values.end(), std::begin(block.m), std::end(block.m));
        }
        return values;
    };
    const std::vector<double> serial = term(1);
    EXPECT_EQ(term(8), serial);
    // The sheet's part over the sphere holds on, with friction where it sits inside the rest distance.
    EXPECT_GT(std::ranges::count(cloth.contactState, 1), cloth.vertexCount / 3);
    EXPECT_TRUE(std::ranges::any_of(cloth.contactCorrection, [](double c) { return c != 0.0; }));
}

} // namespace
