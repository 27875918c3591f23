#include "solver/collision/SelfCollisionDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "tests/solver/NumericTestSupport.h"
#include "tests/solver/TestMeshes.h"
#include "tests/solver/collision/DetectorScenes.h"

namespace {

std::vector<ListedPair> sorted(std::vector<ListedPair> pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

#ifdef WEFTRIX_SANITIZE
constexpr int kSide = 24;
#else
constexpr int kSide = 36;
#endif

struct GridCase {
    unsigned seed;
    double jitter; // thickness units
    int hashSize;  // 0: the set-up's own
};

class GridCompleteness : public testing::TestWithParam<GridCase> {};

// The grid is only a shortcut: with the same filters and tests it must find exactly the pairs that testing
// everything against everything finds, however crowded the buckets, and the same lists at every thread count.
TEST_P(GridCompleteness, PairListsEqualAnExhaustiveSearchAtEveryThreadCount) {
    const GridCase c = GetParam();
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(kSide, c.seed, c.jitter));
    ASSERT_GE(solver.triangleCount, 1024) << "large enough for the parallel loops";
    if (c.hashSize > 0) {
        solver.detector.setHashSize(c.hashSize);
    }
    const auto runs = atEachThreadCount([&] {
        detect(solver);
        std::vector<ListedPair> pairs = listedVertexTrianglePairs(solver);
        const std::vector<ListedPair> edgePairs = listedEdgeEdgePairs(solver);
        pairs.push_back({-1, -1, {}, 0.0});
        pairs.insert(pairs.end(), edgePairs.begin(), edgePairs.end());
        return pairs;
    });
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], runs[2]);

    const std::vector<ListedPair> vertexPairs = listedVertexTrianglePairs(solver);
    const std::vector<ListedPair> edgePairs = listedEdgeEdgePairs(solver);
    EXPECT_GT(vertexPairs.size(), 100u) << "the scene must have layers in contact";
    EXPECT_GT(edgePairs.size(), 100u);
    EXPECT_EQ(sorted(vertexPairs), allVertexTrianglePairs(solver));
    EXPECT_EQ(sorted(edgePairs), allEdgeEdgePairs(solver));

    std::set<int> near;
    for (const ListedPair& pair : vertexPairs) {
        near.insert(pair.partner);
    }
    for (int v = 0; v < solver.vertexCount; ++v) {
        EXPECT_EQ(solver.detector.isVertexInProximity(v), near.count(v) == 1) << "vertex " << v;
    }
    for (const ListedPair& pair : edgePairs) {
        EXPECT_LT(pair.element, pair.partner) << "an edge pair is listed by its lower edge";
    }
}

// The partners an element lists, in the order its cells first offer them: its buckets walked in range order,
// each bucket in its own order, `listed` the partners the detector accepted.
std::vector<int> firstOfferOrder(const UniformGrid& grid, const CellRange& range, const Array<int>* buckets,
                                 const ProximityPairs& listed, int lowestPartner) {
    std::set<int> accepted;
    for (int k = 0; k < listed.partners.count(); ++k) {
        accepted.insert(listed.partners.at(k));
    }
    std::vector<int> order;
    std::set<int> offered;
    grid.forEachBucket(range, [&](int b) {
        for (int k = 0; k < buckets[b].count(); ++k) {
            const int partner = buckets[b].at(k);
            if (partner >= lowestPartner && accepted.count(partner) == 1 && offered.insert(partner).second) {
                order.push_back(partner);
            }
        }
    });
    return order;
}

std::vector<int> partnersOf(const ProximityPairs& listed) {
    return {listed.partners.items(), listed.partners.items() + listed.partners.count()};
}

// The springs are summed in list order, so the lists must keep the order in which each element's cells first
// offer its partners, however many of its cells a partner shares and however crowded the buckets.
TEST_P(GridCompleteness, PartnersAreListedInTheOrderTheElementsCellsFirstOfferThem) {
    const GridCase c = GetParam();
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(kSide, c.seed, c.jitter));
    if (c.hashSize > 0) {
        solver.detector.setHashSize(c.hashSize);
        detect(solver);
    }
    const SelfCollisionDetector& detector = solver.detector;
    for (int t = 0; t < solver.triangleCount; ++t) {
        const ProximityPairs& listed = detector.triangleRecords[t].pairs;
        ASSERT_EQ(partnersOf(listed), firstOfferOrder(detector.grid, detector.triangleRecords[t].cellRange,
                                                      detector.vertexBuckets.get(), listed, 0))
            << "triangle " << t;
    }
    for (int e = 0; e < solver.edgeCount; ++e) {
        const ProximityPairs& listed = detector.edgeRecords[e].pairs;
        ASSERT_EQ(partnersOf(listed), firstOfferOrder(detector.grid, detector.edgeRecords[e].cellRange,
                                                      detector.edgeBuckets.get(), listed, e + 1))
            << "edge " << e;
    }
}

// Held cloth stays out of the grid, so a held band at the high end of an axis leaves elements whose ranges
// run past the grid's far face and wrap onto its first columns: there a walk's first column on an axis is
// not its lowest, and every bucket still stands for one cell. The pair search must still find and order
// exactly the pairs it finds without wrapping.
TEST(SelfCollisionDetector, RangesWrappingPastTheFarFaceKeepEveryPairInOrder) {
    struct HeldBand {
        const char* name;
        int axis;
        double from;
    };
    const HeldBand bands[] = {{"far end held", 2, 0.75}, {"fold held", 0, 0.4}};
    for (const HeldBand& band : bands) {
        ClothSolver solver;
        prepareDetector(solver, foldedCrumpledSheet(kSide, 41, 0.6));
        const std::vector<double>& x = solver.positionBuffers[solver.currentBuffer];
        for (int v = 0; v < solver.vertexCount; ++v) {
            solver.constraintFlag[v] = x[3 * v + band.axis] > band.from ? 1 : 0;
        }
        detect(solver);
        const SelfCollisionDetector& detector = solver.detector;
        ASSERT_TRUE(detector.grid.cellsAreBuckets()) << band.name;
        bool wraps = false;
        for (int e = 0; e < solver.edgeCount; ++e) {
            const CellRange& range = detector.edgeRecords[e].cellRange;
            wraps = wraps || (detector.edgeBoxes[e].overlaps(detector.gridBox()) &&
                              range[3 + band.axis] >= detector.grid.dims[band.axis]);
        }
        ASSERT_TRUE(wraps) << band.name << ": some edge must wrap";

        EXPECT_EQ(sorted(listedVertexTrianglePairs(solver)), allVertexTrianglePairs(solver)) << band.name;
        EXPECT_EQ(sorted(listedEdgeEdgePairs(solver)), allEdgeEdgePairs(solver)) << band.name;
        for (int t = 0; t < solver.triangleCount; ++t) {
            const ProximityPairs& listed = detector.triangleRecords[t].pairs;
            ASSERT_EQ(partnersOf(listed),
                      firstOfferOrder(detector.grid, detector.triangleRecords[t].cellRange,
                                      detector.vertexBuckets.get(), listed, 0))
                << band.name << ", triangle " << t;
        }
        for (int e = 0; e < solver.edgeCount; ++e) {
            const ProximityPairs& listed = detector.edgeRecords[e].pairs;
            ASSERT_EQ(partnersOf(listed), firstOfferOrder(detector.grid, detector.edgeRecords[e].cellRange,
                                                          detector.edgeBuckets.get(), listed, e + 1))
                << band.name << ", edge " << e;
        }
    }
}

// The edge-edge tests read each edge's direction and lengths as taken for the current step: after the cloth
// moves, the pairs must be those of its new positions, never of the step before.
TEST(SelfCollisionDetector, PairsFollowTheCurrentPositionsFromStepToStep) {
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(kSide, 31, 0.4));
    ASSERT_GT(listedEdgeEdgePairs(solver).size(), 100u);
    const std::vector<double> moved = foldedCrumpledSheet(kSide, 32, 1.5).positions;
    std::vector<double>& x = solver.positionBuffers[solver.currentBuffer];
    ASSERT_EQ(moved.size(), x.size());
    x = moved;
    detect(solver);
    EXPECT_EQ(sorted(listedEdgeEdgePairs(solver)), allEdgeEdgePairs(solver));
    EXPECT_EQ(sorted(listedVertexTrianglePairs(solver)), allVertexTrianglePairs(solver));
}

INSTANTIATE_TEST_SUITE_P(CrumpledSheets, GridCompleteness,
                         testing::Values(GridCase{1, 0.4, 0}, GridCase{2, 1.5, 0}, GridCase{3, 0.4, 7},
                                         GridCase{4, 3.0, 7}, GridCase{5, 0.0, 0}));

TEST(SelfCollisionDetector, SwitchesRegionsAndSharedVerticesKeepPairsOut) {
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(12, 7, 0.3));
    const std::vector<ListedPair> before = listedVertexTrianglePairs(solver);
    ASSERT_FALSE(before.empty());

    // A vertex switched off is never a partner, even with self recovery on.
    const int quiet = before.front().partner;
    std::vector<double> selfMap(static_cast<std::size_t>(solver.vertexCount), 1.0);
    selfMap[static_cast<std::size_t>(quiet)] = 0.0;
    ASSERT_TRUE(solver.setSelfCollisionMap(selfMap));
    solver.parameters.selfRecovery = true;
    detect(solver);
    for (const ListedPair& pair : listedVertexTrianglePairs(solver)) {
        EXPECT_NE(pair.partner, quiet);
        const int* corner = &solver.triangles[3 * pair.element];
        EXPECT_TRUE(pair.partner != corner[0] && pair.partner != corner[1] && pair.partner != corner[2]);
    }
    for (const ListedPair& pair : listedEdgeEdgePairs(solver)) {
        const int* a = &solver.edges[2 * pair.element];
        const int* b = &solver.edges[2 * pair.partner];
        EXPECT_TRUE(a[0] != b[0] && a[0] != b[1] && a[1] != b[0] && a[1] != b[1]) << "edges sharing a vertex";
    }

    // The upper layer in region 1, the lower in region 2: no pair between them. Region 0 pairs with all.
    std::vector<int> regions(static_cast<std::size_t>(solver.vertexCount));
    for (int v = 0; v < solver.vertexCount; ++v) {
        regions[v] = solver.positionBuffers[0][3 * v + 1] > 0.5 * solver.detector.thickness ? 1 : 2;
    }
    ASSERT_TRUE(solver.setCollisionRegionMap(regions));
    detect(solver);
    EXPECT_TRUE(listedVertexTrianglePairs(solver).empty());
    EXPECT_TRUE(listedEdgeEdgePairs(solver).empty());
    std::fill(regions.begin(), regions.begin() + solver.vertexCount / 2, 0);
    ASSERT_TRUE(solver.setCollisionRegionMap(regions));
    detect(solver);
    EXPECT_FALSE(listedVertexTrianglePairs(solver).empty());
    EXPECT_EQ(sorted(listedVertexTrianglePairs(solver)), allVertexTrianglePairs(solver));
    EXPECT_EQ(sorted(listedEdgeEdgePairs(solver)), allEdgeEdgePairs(solver));
}

TEST(SelfCollisionDetector, RelationsSwitchCollisionBetweenClothsAndWithin) {
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(12, 9, 0.3, true));
    const auto clothsOf = [&](const std::vector<ListedPair>& pairs, bool edgesPairs) {
        std::set<std::pair<int, int>> cloths;
        for (const ListedPair& pair : pairs) {
            const int first =
                edgesPairs ? solver.edges[2 * pair.element] : solver.triangles[3 * pair.element];
            const int second = edgesPairs ? solver.edges[2 * pair.partner] : pair.partner;
            cloths.insert({solver.vertexCloth[first], solver.vertexCloth[second]});
        }
        return cloths;
    };
    // A table never sent collides everywhere.
    const auto everywhere = clothsOf(listedVertexTrianglePairs(solver), false);
    EXPECT_EQ(everywhere.count({0, 0}), 1u);
    EXPECT_TRUE(everywhere.count({0, 1}) + everywhere.count({1, 0}) > 0);

    solver.clothRelations.replace({{false, true}, {true, true}});
    detect(solver);
    for (const bool edgePairs : {false, true}) {
        const auto cloths =
            clothsOf(edgePairs ? listedEdgeEdgePairs(solver) : listedVertexTrianglePairs(solver), edgePairs);
        EXPECT_EQ(cloths.count({0, 0}), 0u) << "no pair inside cloth 0";
        EXPECT_TRUE(cloths.count({0, 1}) + cloths.count({1, 0}) > 0) << "pairs between the cloths";
    }
    EXPECT_EQ(sorted(listedVertexTrianglePairs(solver)), allVertexTrianglePairs(solver));

    // A one-way table: a row names the partner's cloth, so cloth 0 pairs with cloth 1 only as the heading
    // element. Both pair kinds must ask it exactly as the exhaustive search does.
    solver.clothRelations.replace({{true, true}, {false, true}});
    detect(solver);
    EXPECT_EQ(sorted(listedVertexTrianglePairs(solver)), allVertexTrianglePairs(solver));
    EXPECT_EQ(sorted(listedEdgeEdgePairs(solver)), allEdgeEdgePairs(solver));

    // A short row or a missing one lets the pair collide.
    solver.clothRelations.replace({{false}});
    detect(solver);
    const auto shortTable = clothsOf(listedVertexTrianglePairs(solver), false);
    EXPECT_EQ(shortTable.count({0, 0}), 0u);
    EXPECT_TRUE(shortTable.count({0, 1}) + shortTable.count({1, 0}) > 0);
}

TEST(SelfCollisionDetector, PinnedTrianglesAndEmptyGrids) {
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(8, 11, 0.2));
    const Aabb free = solver.detector.gridBox();
    // Holding every vertex keeps every triangle out of the grid: no pairs at all.
    std::fill(solver.constraintFlag.begin(), solver.constraintFlag.end(), std::int8_t{1});
    detect(solver);
    EXPECT_FALSE(solver.detector.hasGrid());
    EXPECT_TRUE(listedVertexTrianglePairs(solver).empty());
    EXPECT_TRUE(listedEdgeEdgePairs(solver).empty());
    for (int v = 0; v < solver.vertexCount; ++v) {
        EXPECT_FALSE(solver.detector.isVertexInProximity(v));
    }
    // Held triangles still get boxes; they do not widen the grid.
    std::fill(solver.constraintFlag.begin(), solver.constraintFlag.end(), std::int8_t{0});
    solver.constraintFlag[0] = solver.constraintFlag[1] = solver.constraintFlag[8] =
        solver.constraintFlag[9] = 1;
    for (int v = 0; v < 3 * solver.vertexCount; v += 3) {
        if (v / 3 == 0) {
            solver.positionBuffers[solver.currentBuffer][v] -= 5.0;
        }
    }
    detect(solver);
    EXPECT_TRUE(solver.detector.hasGrid());
    EXPECT_GT(solver.detector.gridBox().min[0], free.min[0] - 1.0);
    EXPECT_LT(solver.detector.triangleBoxes[0].min[0], free.min[0] - 4.0);
}

// The grid is sized on one thread while the others box the vertices and edges and copy the positions:
// every box, the grid and the copy must come out as one thread makes them, with part of the cloth held
// (kept out of the grid) and with a vertex flung far off (widening it).
TEST(SelfCollisionDetector, BoxesGridAndPositionCopyAreTheSameAtEveryThreadCount) {
    struct BoxesCase {
        const char* name;
        int heldVertices;
        double flungX;
    };
    const BoxesCase cases[] = {{"free", 0, 0.0}, {"held corner", 200, 0.0}, {"flung vertex", 0, 40.0}};
    for (const BoxesCase& c : cases) {
        ClothSolver solver;
        prepareDetector(solver, foldedCrumpledSheet(kSide, 21, 0.5));
        ASSERT_GE(solver.triangleCount, 1024) << "large enough for the parallel loops";
        std::fill_n(solver.constraintFlag.begin(), c.heldVertices, std::int8_t{1});
        std::vector<double>& x = solver.positionBuffers[solver.currentBuffer];
        x[3 * 7] += c.flungX;
        const auto flattened = [](const std::vector<Aabb>& boxes) {
            std::vector<double> values;
            for (const Aabb& box : boxes) {
                values.insert(values.end(), box.min, box.min + 3);
                values.insert(values.end(), box.max, box.max + 3);
            }
            return values;
        };
        const auto runs = atEachThreadCount([&] {
            SelfCollisionDetector& detector = solver.detector;
            std::fill(detector.positions.begin(), detector.positions.end(),
                      std::numeric_limits<double>::quiet_NaN());
            detector.updateBoxes(x.data());
            std::vector<double> state = detector.positions;
            for (const std::vector<Aabb>* boxes :
                 {&detector.triangleBoxes, &detector.edgeBoxes, &detector.vertexBoxes}) {
                const std::vector<double> values = flattened(*boxes);
                state.insert(state.end(), values.begin(), values.end());
            }
            const UniformGrid& grid = detector.grid;
            state.insert(state.end(), grid.bounds.min, grid.bounds.min + 3);
            state.insert(state.end(), grid.bounds.max, grid.bounds.max + 3);
            state.insert(state.end(), grid.cellSize, grid.cellSize + 3);
            state.insert(state.end(), grid.dims, grid.dims + 3);
            return state;
        });
        EXPECT_TRUE(std::equal(x.begin(), x.end(), runs[0].begin()))
            << c.name << ": the copy of the positions";
        EXPECT_TRUE(sameBits(runs[0], runs[1])) << c.name;
        EXPECT_TRUE(sameBits(runs[0], runs[2])) << c.name;
    }
}

TEST(SelfCollisionDetector, CoordinatesThatAreNotFiniteOrHugeNeitherHangNorFault) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e300,
                             -1e300,
                             1e18};
    for (const double value : values) {
        ClothSolver solver;
        prepareDetector(solver, foldedCrumpledSheet(10, 13, 0.5));
        std::vector<double>& x = solver.positionBuffers[solver.currentBuffer];
        x[3 * 5 + 1] = value;
        x[3 * 40] = -value;
        detect(solver);
        // The finite part of the cloth still finds its pairs where the grid can still tell them apart.
        EXPECT_EQ(sorted(listedVertexTrianglePairs(solver)), allVertexTrianglePairs(solver)) << value;
        EXPECT_EQ(sorted(listedEdgeEdgePairs(solver)), allEdgeEdgePairs(solver)) << value;
    }
}

TEST(SelfCollisionDetector, SetUpBuildsVertexEdgeListsAndConnectedPieces) {
    // Two separate triangles and a vertex that no edge uses.
    MeshGeometry mesh = meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0, 9, 9, 9},
                                          {0, 1, 2, 3, 4, 5});
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(mesh));
    const SelfCollisionDetector& detector = solver.detector;
    EXPECT_EQ(detector.isolatedVertexCount, 1);
    ASSERT_EQ(detector.pieceSizes.count(), 3);
    EXPECT_EQ(detector.pieceSizes.at(0), 6);
    EXPECT_EQ(detector.pieceSizes.at(1), 3);
    EXPECT_EQ(detector.pieceSizes.at(2), 3);
    const int pieces[] = {1, 1, 1, 2, 2, 2, -1};
    for (int v = 0; v < 7; ++v) {
        EXPECT_EQ(detector.vertexRecords[v].piece, pieces[v]) << v;
    }
    for (int v = 0; v < 6; ++v) {
        const Array<int>& incident = detector.vertexRecords[v].edges;
        EXPECT_EQ(incident.count(), 2) << v;
        EXPECT_LT(incident.at(0), incident.at(1)) << "edge order";
    }
    EXPECT_EQ(detector.thickness, 0.15 * solver.meanEdgeLength);
    EXPECT_EQ(detector.boxMargin, 0.51 * detector.thickness);
    EXPECT_EQ(detector.grid.hashSize, 4);
}

TEST(SelfCollisionDetector, ProximityQueryAnswersFalseOutsideTheMesh) {
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(8, 3, 0.2));
    for (const int v :
         {-1, solver.vertexCount, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_FALSE(solver.detector.isVertexInProximity(v)) << v;
    }
    ClothSolver empty;
    EXPECT_FALSE(empty.detector.isVertexInProximity(0));
    empty.detector.updateBoxes(nullptr);
    empty.detector.findProximityPairs();
}

} // namespace
