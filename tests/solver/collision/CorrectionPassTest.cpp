#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/collision/CollisionResponse.h"
#include "tests/solver/ColliderMeshes.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

// Two separate cloth triangles: A flat in z = 0 (vertices 0, 1, 2), B above it (3, 4, 5), whose corner 3
// the tests move through A's middle. Start and end positions are the fixture's own.
struct PassFixture : testing::Test {
    void SetUp() override {
        const std::vector<double> points = {
            0, 0, 0, 1, 0, 0, 0, 1, 0, third, third, 0.1, third + 0.5, third, 0.6, third, third + 0.5, 0.6};
        ASSERT_TRUE(prepareCloth(solver, meshFromTriangles(points, {0, 1, 2, 3, 4, 5}), fallingMaterial(),
                                 {.collisions = true}));
        start = points;
        end = points;
        solver.handler.setPositions(start.data(), end.data());
    }

    Vector3 endOf(int v) const { return Vector3::at(end.data(), v); }
    Vector3 motionOf(int v) const { return endOf(v) - Vector3::at(start.data(), v); }

    static constexpr double third = 1.0 / 3.0;
    ClothSolver solver;
    std::vector<double> start;
    std::vector<double> end;
};

TEST_F(PassFixture, AStepWithoutContactMovesNothing) {
    end[3] = 1.05; // vertex 1 slides within A's plane
    const std::vector<double> before = end;
    EXPECT_EQ(solver.handler.ApplyImpulse(0), 0);
    EXPECT_EQ(end, before);
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(solver.handler.involved[v], 0);
    }
}

TEST_F(PassFixture, AVertexThroughATriangleMiddleSplitsTheCorrectionThreeToOne) {
    end[11] = -0.1;
    ASSERT_EQ(solver.handler.ApplyImpulse(0), 1);
    // g = (0, 0, 0.2): the vertex takes 3/4 g and each corner -1/4 g.
    EXPECT_NEAR(motionOf(3).z, -0.2 + 0.15, 1e-12);
    for (int v = 0; v < 3; ++v) {
        EXPECT_NEAR(motionOf(v).z, -0.05, 1e-12) << v;
        EXPECT_EQ(solver.handler.involved[v], 1);
    }
    // No relative normal motion is left: the next pass finds nothing.
    EXPECT_NEAR(motionOf(3).z - (motionOf(0).z + motionOf(1).z + motionOf(2).z) / 3.0, 0.0, 1e-12);
    EXPECT_EQ(solver.handler.ApplyImpulse(1), 0);
}

TEST_F(PassFixture, APassLeavesNoCorrectionBehindForTheNextPassOrStep) {
    // Vertex 3 through A on twice the motion, corrected by a handler that has corrected nothing before.
    end[11] = -0.3;
    const std::vector<double> deeper = end;
    ASSERT_EQ(solver.handler.ApplyImpulse(0), 1);
    const std::vector<double> deeperCorrected = end;

    SetUp();
    end[11] = -0.1;
    ASSERT_EQ(solver.handler.ApplyImpulse(0), 1);
    const std::vector<double> corrected = end;
    // The next pass finds nothing: it moves no vertex and leaves none involved.
    ASSERT_EQ(solver.handler.ApplyImpulse(1), 0);
    EXPECT_EQ(end, corrected);
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(solver.handler.involved[v], 0) << v;
    }
    // A new step corrects to the bits of a fresh handler: no sum of the step before is left over.
    end = deeper;
    ASSERT_EQ(solver.handler.ApplyImpulse(0), 1);
    EXPECT_EQ(end, deeperCorrected);
}

TEST_F(PassFixture, APairThatSharesManyBucketsIsTestedOnce) {
    // With few buckets every cell of the two triangles falls into the same ones, so each pair meets its
    // partner again and again; it must still be tested, and corrected, once, to the same bits.
    end[11] = -0.1;
    const std::vector<double> crossing = end;
    ASSERT_EQ(solver.handler.ApplyImpulse(0), 1);
    const std::vector<double> corrected = end;
    for (const int buckets : {1, 2, 3, 7}) {
        end = crossing;
        solver.handler.setHashSize(buckets);
        EXPECT_EQ(solver.handler.ApplyImpulse(0), 1) << buckets << " buckets";
        EXPECT_EQ(end, corrected) << buckets << " buckets";
        EXPECT_EQ(solver.handler.ApplyImpulse(1), 0) << buckets << " buckets";
    }
}

TEST_F(PassFixture, HeldVerticesKeepTheirEndsAndLineVerticesMoveAlongTheirLine) {
    solver.constraintFlag[0] = 1;
    solver.constraintFlag[1] = 2;
    Matrix3 alongX;
    alongX(0, 0) = 1.0;
    solver.filterMatrices[1] = alongX;
    end[11] = -0.1;
    ASSERT_EQ(solver.handler.ApplyImpulse(0), 1);
    EXPECT_EQ(motionOf(0).z, 0.0);
    EXPECT_EQ(motionOf(1).z, 0.0);
    EXPECT_NEAR(motionOf(2).z, -0.05, 1e-12);
}

TEST_F(PassFixture, AVertexThatCrossesAnUnmovedTriangleOnALaterPassIsCaught) {
    // Pass 0 finds nothing; a later pass sees vertex 3 moved through A, which did not move itself.
    solver.handler.ApplyImpulse(0);
    end[11] = -0.1;
    solver.handler.involved[3] = 1;
    EXPECT_EQ(solver.handler.ApplyImpulse(1), 1);
    EXPECT_GT(endOf(3).z, endOf(0).z);
}

TEST_F(PassFixture, ALaterPassCatchesAMovedVertexWhereverTheOtherMovedVerticesLie) {
    // Vertex 3 crosses A, which did not move; vertex 4 moved far up, so the moved vertices span much more
    // than A. However few the buckets, the crossing is found, and found once.
    for (const int buckets : {0, 1, 2, 3, 7}) {
        SetUp();
        if (buckets > 0) {
            solver.handler.setHashSize(buckets);
        }
        solver.handler.ApplyImpulse(0);
        end[11] = -0.1;
        end[14] = 40.0;
        solver.handler.involved[3] = 1;
        solver.handler.involved[4] = 1;
        EXPECT_EQ(solver.handler.ApplyImpulse(1), 1) << buckets << " buckets";
        EXPECT_GT(endOf(3).z, endOf(0).z) << buckets << " buckets";
    }
}

TEST_F(PassFixture, AVertexMeetsATriangleWhereTheTriangleMovedOnAnEarlierPass) {
    // B lies 5 along x from A. After a pass that moves nothing, a pass moves A under B, clear of it; the
    // pass after moves only vertex 3 down through A's end position, so A is tested again only by its cells
    // of the pass before. Early and late in a step, as a step's first passes and its later ones find the
    // triangles near moved vertices in different ways.
    for (const int firstLaterPass : {1, 10}) {
        for (const int buckets : {0, 1, 2, 3, 7, 64}) {
            SetUp();
            for (const int v : {3, 4, 5}) {
                start[3 * v] += 5.0;
                start[3 * v + 2] += 0.2;
            }
            end = start;
            if (buckets > 0) {
                solver.handler.setHashSize(buckets);
            }
            const std::string where = std::to_string(firstLaterPass) + ", " + std::to_string(buckets);
            ASSERT_EQ(solver.handler.ApplyImpulse(0), 0) << where;
            ASSERT_EQ(solver.handler.ApplyImpulse(firstLaterPass), 0) << where;
            for (const int v : {0, 1, 2}) {
                end[3 * v] += 5.0;
                solver.handler.involved[v] = 1;
            }
            ASSERT_EQ(solver.handler.ApplyImpulse(firstLaterPass + 1), 0) << where;
            // A reaches x = 5 + 1/3 under vertex 3 from 93% of the step on; vertex 3 crosses z = 0 at 97%.
            end[11] = -0.01;
            solver.handler.involved[3] = 1;
            EXPECT_EQ(solver.handler.ApplyImpulse(firstLaterPass + 2), 1) << where;
            EXPECT_GT(endOf(3).z, endOf(0).z) << where;
        }
    }
}

// The buckets of a range of cells, each once.
std::set<int> bucketsOf(const UniformGrid& grid, const CellRange& cells) {
    std::set<int> buckets;
    grid.forEachBucket(cells, [&](int b) { buckets.insert(b); });
    return buckets;
}

// How many times each bucket of the table holds `element`.
std::vector<int> timesEntered(const IntList* table, int bucketCount, int element) {
    std::vector<int> times(static_cast<std::size_t>(bucketCount), 0);
    for (int b = 0; b < bucketCount; ++b) {
        for (int k = 0; k < table[b].count(); ++k) {
            times[b] += table[b].at(k) == element ? 1 : 0;
        }
    }
    return times;
}

// The entries a later pass leaves: those already there, and one in each bucket new to the element.
std::vector<int> afterReentry(std::vector<int> times, const std::set<int>& newBuckets) {
    for (const int b : newBuckets) {
        times[b] = std::max(times[b], 1);
    }
    return times;
}

TEST_F(PassFixture, AMovedVertexAndItsEdgesEnterTheBucketsOfTheirNewCellsOnce) {
    CollisionHandler& handler = solver.handler;
    for (const int buckets : {0, 1, 2, 3, 7}) {
        SetUp();
        if (buckets > 0) {
            handler.setHashSize(buckets);
        }
        ASSERT_EQ(handler.ApplyImpulse(0), 0);
        const std::vector<int> elements = solver.vertexEdges[3];
        const std::vector<int> vertexBefore = timesEntered(handler.clothVertexBuckets.get(), handler.hashSize, 3);
        std::vector<std::vector<int>> edgesBefore;
        for (const int e : elements) {
            edgesBefore.push_back(timesEntered(handler.clothEdgeBuckets.get(), handler.hashSize, e));
        }
        // Vertex 3 slides well past A's far corner, clear of A: its cells change and nothing collides.
        const CellRange cellsBefore = handler.vertexCells[3];
        end[9] += 1.5;
        handler.involved[3] = 1;
        ASSERT_EQ(handler.ApplyImpulse(1), 0) << buckets << " buckets";
        ASSERT_NE(handler.vertexCells[3], cellsBefore) << buckets << " buckets";
        EXPECT_EQ(timesEntered(handler.clothVertexBuckets.get(), handler.hashSize, 3),
                  afterReentry(vertexBefore, bucketsOf(handler.grid, handler.vertexCells[3])))
            << buckets << " buckets";
        for (std::size_t k = 0; k < elements.size(); ++k) {
            const int e = elements[k];
            EXPECT_EQ(timesEntered(handler.clothEdgeBuckets.get(), handler.hashSize, e),
                      afterReentry(edgesBefore[k], bucketsOf(handler.grid, handler.edgeCells[e])))
                << "edge " << e << ", " << buckets << " buckets";
        }
    }
}

TEST_F(PassFixture, AVertexLeftOutOfTheTableAtPassZeroEntersAllItsCellsOnALaterPass) {
    CollisionHandler& handler = solver.handler;
    ASSERT_EQ(handler.ApplyImpulse(0), 0);
    // Held at all three corners, B neither sizes the grid nor meets A's bounds: the next pass 0 leaves its
    // vertices out of the table, with the cells of the step before still recorded.
    for (const int v : {3, 4, 5}) {
        solver.constraintFlag[v] = 1;
    }
    ASSERT_EQ(handler.ApplyImpulse(0), 0);
    const std::vector<int> none(static_cast<std::size_t>(handler.hashSize), 0);
    ASSERT_EQ(timesEntered(handler.clothVertexBuckets.get(), handler.hashSize, 4), none);
    handler.involved[4] = 1;
    ASSERT_EQ(handler.ApplyImpulse(1), 0);
    EXPECT_EQ(timesEntered(handler.clothVertexBuckets.get(), handler.hashSize, 4),
              afterReentry(none, bucketsOf(handler.grid, handler.vertexCells[4])));
}

TEST_F(PassFixture, AnEndPositionThatIsNotANumberSpreadsToNoOtherVertex) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        SetUp();
        end[11] = -0.1;
        end[12] = bad; // vertex 4's x
        for (int pass = 0; pass < 3; ++pass) {
            solver.handler.ApplyImpulse(pass);
        }
        solver.handler.ApplySolidImpulse(3);
        solver.handler.FailSafeProcedure(0);
        for (std::size_t k = 0; k < end.size(); ++k) {
            if (k != 12) {
                EXPECT_TRUE(std::isfinite(end[k])) << bad << " coordinate " << k;
            }
        }
    }
}

// Two cloth triangles whose edges cross and whose vertices pass through nothing: A flat in z = 0 (vertices
// 0, 1, 2) and B, whose edge (3, 4) sweeps down through A's edges (0, 1) and (1, 2) at x = 0.5 while its far
// corner 5 stays high.
struct EdgeCrossingFixture : testing::Test {
    void SetUp() override {
        const std::vector<double> points = {0,   0,    0,   1,   0,   0,   0, 1,   0,
                                            0.5, -0.5, 0.1, 0.5, 0.7, 0.1, 3, 0.1, 2};
        ASSERT_TRUE(prepareCloth(solver, meshFromTriangles(points, {0, 1, 2, 3, 4, 5}), fallingMaterial(),
                                 {.collisions = true}));
        start = points;
        end = points;
        end[11] = end[14] = -0.1;
        solver.handler.setPositions(start.data(), end.data());
    }

    ClothSolver solver;
    std::vector<double> start;
    std::vector<double> end;
};

TEST_F(EdgeCrossingFixture, EachCrossingEdgePairIsFoundOnceHoweverTheBucketsFall) {
    ASSERT_EQ(solver.handler.ApplyImpulse(0), 2);
    const std::vector<double> corrected = end;
    for (const int buckets : {1, 2, 3, 7}) {
        SetUp();
        solver.handler.setHashSize(buckets);
        EXPECT_EQ(solver.handler.ApplyImpulse(0), 2) << buckets << " buckets";
        EXPECT_EQ(end, corrected) << buckets << " buckets";
    }
}

// A small collider quad facing +z under vertex 0 of triangle A; the handler's sharp features off, so that
// only the vertex meets the collider.
struct ColliderPassFixture : PassFixture {
    void moveFloor(double from, double to) {
        ColliderInput floor = colliderFromMesh(
            {-0.1, -0.15, from, 0.2, -0.15, from, 0.2, 0.1, from, -0.1, 0.1, from}, {0, 1, 2, 0, 2, 3});
        solver.setColliders({floor});
        translate(floor, {0.0, 0.0, to - from});
        ASSERT_TRUE(solver.updateColliders({floor}));
        solver.handler.sharpFeature = false;
    }
    double gap() const { return 0.01 * solver.handler.meanEdgeLength; }
};

TEST_F(ColliderPassFixture, AColliderHitAtAQuarterStepMovesTheVertexThreeQuartersOfTheWayPlusAGap) {
    moveFloor(-0.1, 0.3);
    EXPECT_GE(solver.handler.ApplySolidImpulse(0), 1);
    EXPECT_NEAR(endOf(0).z, 0.75 * 0.4 + gap(), 1e-12);
    EXPECT_EQ(motionOf(1).z, 0.0);
}

TEST_F(ColliderPassFixture, TheLateResponseFollowsTheColliderExactly) {
    moveFloor(-0.1, 0.3);
    solver.handler.lateResponse = 1;
    EXPECT_GE(solver.handler.ApplyImpulse(0), 1);
    EXPECT_NEAR(endOf(0).z, 0.4, 1e-12);
}

TEST_F(ColliderPassFixture, AColliderMovingAwayCorrectsNothing) {
    moveFloor(0.0, -0.4);
    end[2] = 0.05;
    EXPECT_EQ(solver.handler.ApplySolidImpulse(0), 0);
    EXPECT_EQ(endOf(0).z, 0.05);
}

TEST_F(ColliderPassFixture, WithTheColliderSwitchOffTheSelfPassesLeaveCollidersAlone) {
    moveFloor(-0.1, 0.3);
    solver.parameters.solidCollision = false;
    EXPECT_EQ(solver.handler.ApplyImpulse(0), 0);
    EXPECT_EQ(endOf(0).z, 0.0);
}

TEST(CollisionResponseTest, ColliderCorrectionsFollowTheColliderFromTheHitOn) {
    const Vector3 g{0, 0.4, 0}, up{0, 1, 0};
    const ColliderCorrection early = colliderCorrection(g, up, 0.25, false, 0.01, 1.0);
    ASSERT_TRUE(early.approaching);
    EXPECT_NEAR(early.forWeight(1.0).y, 0.31, 1e-15);
    // An edge hit at its middle: each end gets k g plus the gap, and so does the midpoint.
    const ColliderCorrection middle = colliderCorrection(g, up, 0.0, false, 0.01, 0.5);
    EXPECT_NEAR(middle.forWeight(0.5).y, 0.41, 1e-15);
    EXPECT_EQ(colliderCorrection(g, up, 0.25, true, 0.01, 1.0).forWeight(1.0).y, 0.4);
    struct Case {
        Vector3 g;
        Vector3 normal;
        double weightSquares;
    };
    const double nan = std::nan("");
    const double inf = INFINITY;
    for (const Case& c : {Case{{0, -0.4, 0}, up, 1.0}, Case{{0, 0, 0}, up, 1.0}, Case{g, {0, 0, 0}, 1.0},
                          Case{{nan, 0.4, 0}, up, 1.0}, Case{g, {0, nan, 0}, 1.0}, Case{g, up, 0.0},
                          Case{g, up, nan}, Case{{0, -inf, 0}, up, 1.0}}) {
        EXPECT_FALSE(colliderCorrection(c.g, c.normal, 0.0, false, 0.01, c.weightSquares).approaching);
    }
}

TEST(CollisionResponseTest, ClothSharesCancelTheRelativeNormalMotion) {
    const double w[3] = {0.2, 0.5, 0.3};
    const double M = vertexTriangleShare(w);
    // The triangle's point moves by -M g (sum of w^2), the vertex by +M g: r changes by -g.
    EXPECT_NEAR(M * (1.0 + w[0] * w[0] + w[1] * w[1] + w[2] * w[2]), 1.0, 1e-15);
    const double half[2] = {0.5, 0.5};
    EXPECT_EQ(edgeEdgeShare(half, half), 1.0);
    const double third[3] = {1.0 / 3, 1.0 / 3, 1.0 / 3};
    EXPECT_NEAR(vertexTriangleShare(third), 0.75, 1e-15);
}

} // namespace
