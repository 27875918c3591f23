// The walk of the self-contact term over the detector's pair lists: each pair once, short springs, held
// vertices and the block-entry budget.
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <omp.h>

#include "solver/ClothSolver.h"
#include "solver/forces/Matrix3Helpers.h"
#include "tests/solver/ElementChecks.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"
#include "tests/solver/collision/DetectorScenes.h"

namespace {

// Two separate triangles, the second 0.05 above the first: vertices 0 to 2 and 3 to 5, edges 0 to 2 of the
// lower triangle and 3 to 5 of the upper one.
struct TwoLayers {
    TwoLayers() {
        const MeshGeometry mesh = meshFromTriangles(
            {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.2, 0.2, 0.05, 1.2, 0.2, 0.05, 0.2, 1.2, 0.05}, {0, 1, 2, 3, 4, 5});
        EXPECT_TRUE(prepareCloth(solver, mesh, fallingMaterial(), {.collisions = true}));
        solver.parameters.proximityForce = 100.0;
        rest = solver.detector.thickness;
    }

    void addVertexPair(int t, int v, double w0, double w1) {
        const double w[3] = {w0, w1, 1.0 - w0 - w1};
        solver.detector.triangleRecords[t].pairs.append(v, w, rest);
    }
    void addEdgePair(int e, int g, double t, double s) {
        const double w[4] = {t, 1.0 - t, s, 1.0 - s};
        solver.detector.edgeRecords[e].pairs.append(g, w, rest);
    }
    // The force and in-system marks of the term alone.
    std::vector<double> contactForce() {
        std::fill(solver.force.begin(), solver.force.end(), 0.0);
        std::fill(solver.diagonalBlocks.begin(), solver.diagonalBlocks.end(), Matrix3{});
        std::fill(solver.inSystem.begin(), solver.inSystem.end(), 0);
        solver.resetDynamicBlockEntries();
        solver.CalcSelfContact();
        return solver.force;
    }

    ClothSolver solver;
    double rest = 0.0;
};

double norm(const std::vector<double>& v) {
    double sum = 0.0;
    for (const double x : v) {
        sum += x * x;
    }
    return std::sqrt(sum);
}

TEST(SelfContact, EachPairAddsOneTermHoweverOftenItIsListed) {
    TwoLayers once;
    once.addVertexPair(0, 3, 0.6, 0.2);
    once.addEdgePair(0, 4, 0.3, 0.6);
    const std::vector<double> single = once.contactForce();
    ASSERT_GT(norm(single), 0.0);

    TwoLayers repeated;
    repeated.addVertexPair(0, 3, 0.6, 0.2);
    repeated.addVertexPair(0, 3, 0.6, 0.2);
    repeated.addEdgePair(0, 4, 0.3, 0.6);
    repeated.addEdgePair(4, 0, 0.6, 0.3);
    EXPECT_EQ(repeated.contactForce(), single);
    for (const int v : {0, 1, 2, 3}) {
        EXPECT_EQ(repeated.solver.inSystem[v], 1) << v;
    }
}

TEST(SelfContact, ShortSpringsBetweenTheEdgesEndpointsDropTheEdgePairOnly) {
    // Edge 0 is (0, 1); edge 4 is (4, 5).
    struct Case {
        int vertex1;
        int vertex2;
        double restFactor; // of the thickness
        bool filtered;
    };
    const Case cases[] = {{0, 4, 0.5, true},  {1, 5, 0.5, true},  {0, 5, 0.5, true}, {5, 1, 0.5, true},
                          {4, 0, 1.0, false}, {2, 3, 0.5, false}, {0, 4, 1.5, false}};
    for (const Case& c : cases) {
        TwoLayers scene;
        scene.addEdgePair(0, 4, 0.5, 0.5);
        ASSERT_EQ(scene.solver.edges[0], 0);
        ASSERT_EQ(scene.solver.edges[8], 4);
        SpringInput spring;
        spring.active = true;
        spring.vertex1 = c.vertex1;
        spring.vertex2 = c.vertex2;
        spring.restLength = c.restFactor * scene.rest;
        scene.solver.springs.current = {spring};
        EXPECT_EQ(norm(scene.contactForce()) == 0.0, c.filtered)
            << c.vertex1 << "-" << c.vertex2 << " x" << c.restFactor;

        // Vertex-triangle pairs are never filtered.
        scene.addVertexPair(0, 4, 0.3, 0.3);
        EXPECT_GT(norm(scene.contactForce()), 0.0);
    }
}

TEST(SelfContact, FullyHeldPairsAddNothing) {
    TwoLayers held;
    held.addVertexPair(0, 3, 0.6, 0.2);
    for (const int v : {0, 1, 2, 3}) {
        held.solver.constraintFlag[v] = 1;
    }
    EXPECT_EQ(norm(held.contactForce()), 0.0);
    for (const int v : {0, 1, 2, 3}) {
        EXPECT_EQ(held.solver.inSystem[v], 0);
    }
    held.solver.constraintFlag[2] = 0;
    EXPECT_GT(norm(held.contactForce()), 0.0) << "three held and one free";
    EXPECT_EQ(held.solver.inSystem[0], 1);
}

// The term alone on `threads` threads: forces, diagonal blocks and every block entry with its place.
std::vector<double> termValues(ClothSolver& solver, int threads) {
    const int previous = omp_get_max_threads();
    omp_set_num_threads(threads);
    std::fill(solver.force.begin(), solver.force.end(), 0.0);
    std::fill(solver.diagonalBlocks.begin(), solver.diagonalBlocks.end(), Matrix3{});
    solver.resetDynamicBlockEntries();
    for (int k = 0; k < solver.blockEntryCount; ++k) {
        solver.blockEntries[k].block = Matrix3{};
    }
    solver.CalcSelfContact();
    omp_set_num_threads(previous);
    std::vector<double> values = solver.force;
    for (const Matrix3& block : solver.diagonalBlocks) {
        values.insert(values.end(), block.m, block.m + 9);
    }
    for (int k = 0; k < solver.blockEntryCount; ++k) {
        const BlockEntry& entry = solver.blockEntries[k];
        values.insert(values.end(), {double(entry.row), double(entry.col)});
        values.insert(values.end(), entry.block.m, entry.block.m + 9);
    }
    return values;
}

void expectSameBits(const std::vector<double>& actual, const std::vector<double>& expected, int threads) {
    ASSERT_EQ(actual.size(), expected.size()) << threads;
    EXPECT_EQ(std::memcmp(actual.data(), expected.data(), expected.size() * sizeof(double)), 0) << threads;
}

// The springs are listed and their kernels run in parallel, but the list keeps the walk's order and the
// shares are added in it: forces, diagonal blocks and every block entry come out bit for bit the same on any
// number of threads, also on a team of more threads than a word has bits.
TEST(SelfContact, TheTermIsTheSameBitForBitOnAnyNumberOfThreads) {
    // The larger sheet's walks have springs that span the vertex ranges of two threads in every team.
    struct Case {
        int side;
        std::size_t minimumSprings;
    };
    for (const Case& c : {Case{30, 1024}, Case{90, 20000}}) {
        ClothSolver solver;
        prepareDetector(solver, foldedCrumpledSheet(c.side, 5u, 0.3));
        detect(solver);
        const std::vector<double> serial = termValues(solver, 1);
        EXPECT_GT(solver.repulsionChunks.springCount(), c.minimumSprings) << c.side;
        EXPECT_GT(solver.edgeCount, 4 * RepulsionSpringChunks::kChunkElements) << "springs of several chunks";
        for (const int threads : {2, 3, 8, 67}) {
            expectSameBits(termValues(solver, threads), serial, threads);
        }
    }
}

// The threads list the springs of different elements at once; a pair listed again, in the same list or
// the other edge's, is still dropped by its first listing in walk order, wherever the lists lie.
TEST(SelfContact, RepeatsAnywhereInTheListsLeaveTheTermUnchanged) {
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(30, 5u, 0.3));
    detect(solver);
    const std::vector<double> unrepeated = termValues(solver, 1);
    // Every third triangle lists its first vertex again, and every third edge's first pair is listed again
    // by the partner edge, which comes later in the walk.
    int repeats = 0;
    for (int t = 0; t < solver.triangleCount; t += 3) {
        ProximityPairs& pairs = solver.detector.triangleRecords[t].pairs;
        if (pairs.partners.count() > 0) {
            const double w[3] = {pairs.weights.at(0), pairs.weights.at(1), pairs.weights.at(2)};
            ASSERT_TRUE(pairs.append(pairs.partners.at(0), w, pairs.restDistances.at(0)));
            ++repeats;
        }
    }
    for (int e = 0; e < solver.edgeCount; e += 3) {
        const ProximityPairs& pairs = solver.detector.edgeRecords[e].pairs;
        if (pairs.partners.count() > 0) {
            const double w[4] = {pairs.weights.at(2), pairs.weights.at(3), pairs.weights.at(0),
                                 pairs.weights.at(1)};
            const int partner = pairs.partners.at(0);
            ASSERT_TRUE(solver.detector.edgeRecords[partner].pairs.append(e, w, pairs.restDistances.at(0)));
            ++repeats;
        }
    }
    ASSERT_GT(repeats, 100);
    for (const int threads : {1, 8}) {
        expectSameBits(termValues(solver, threads), unrepeated, threads);
    }
}

// The term's forces, diagonal blocks and off-diagonal blocks summed per vertex pair over every entry.
struct AddedTerm {
    std::vector<double> force;
    std::vector<Matrix3> diagonal;
    std::map<std::pair<int, int>, Matrix3> pairBlocks;

    explicit AddedTerm(TwoLayers& scene)
        : force(scene.contactForce()), diagonal(scene.solver.diagonalBlocks) {
        const ClothSolver& solver = scene.solver;
        for (int k = 0; k < solver.blockEntryCount; ++k) {
            const BlockEntry& entry = solver.blockEntries[k];
            if (entry.row >= 0) {
                matrix3AddTo(pairBlocks[{entry.row, entry.col}], entry.block);
            }
        }
    }
    void add(const AddedTerm& other) {
        for (std::size_t i = 0; i < force.size(); ++i) {
            force[i] += other.force[i];
        }
        for (std::size_t v = 0; v < diagonal.size(); ++v) {
            matrix3AddTo(diagonal[v], other.diagonal[v]);
        }
        for (const auto& [pair, block] : other.pairBlocks) {
            matrix3AddTo(pairBlocks[pair], block);
        }
    }
};

void expectNear(const Matrix3& actual, const Matrix3& expected, const std::string& where) {
    for (int e = 0; e < 9; ++e) {
        EXPECT_NEAR(actual.m[e], expected.m[e], 1e-12 * (1.0 + std::abs(expected.m[e]))) << where << " " << e;
    }
}

// Springs of one walk share the static entries of their triangles and edges, and each takes dynamic entries
// of its own: together they add what each adds alone.
TEST(SelfContact, SpringsOfAWalkAddWhatEachAddsAlone) {
    struct Pair {
        bool edgeEdge;
        int element;
        int partner;
        double u;
        double v;
    };
    const Pair pairs[] = {{false, 0, 3, 0.6, 0.2}, {false, 0, 4, 0.1, 0.1}, {false, 0, 5, 0.3, 0.5},
                          {false, 1, 0, 0.3, 0.3}, {true, 0, 4, 0.3, 0.6},  {true, 1, 3, 0.5, 0.4},
                          {true, 2, 5, 0.2, 0.7}};
    const auto list = [](TwoLayers& scene, const Pair& pair) {
        if (pair.edgeEdge) {
            scene.addEdgePair(pair.element, pair.partner, pair.u, pair.v);
        } else {
            scene.addVertexPair(pair.element, pair.partner, pair.u, pair.v);
        }
    };
    TwoLayers together;
    for (const Pair& pair : pairs) {
        list(together, pair);
    }
    const AddedTerm all(together);

    TwoLayers empty;
    AddedTerm sum(empty);
    for (const Pair& pair : pairs) {
        TwoLayers alone;
        list(alone, pair);
        sum.add(AddedTerm(alone));
    }
    for (std::size_t i = 0; i < sum.force.size(); ++i) {
        EXPECT_NEAR(all.force[i], sum.force[i], 1e-12 * (1.0 + std::abs(sum.force[i]))) << i;
    }
    for (std::size_t v = 0; v < sum.diagonal.size(); ++v) {
        expectNear(all.diagonal[v], sum.diagonal[v], "diagonal " + std::to_string(v));
    }
    ASSERT_EQ(all.pairBlocks.size(), sum.pairBlocks.size());
    for (const auto& [pair, block] : sum.pairBlocks) {
        ASSERT_TRUE(all.pairBlocks.contains(pair)) << pair.first << "," << pair.second;
        expectNear(all.pairBlocks.at(pair), block,
                   std::to_string(pair.first) + "," + std::to_string(pair.second));
    }
}

// Where each chunk of the last walk keeps its springs.
std::vector<const RepulsionPair*> chunkLists(const RepulsionSpringChunks& chunks) {
    std::vector<const RepulsionPair*> lists;
    for (int c = 0; c < chunks.chunkCount(); ++c) {
        lists.push_back(chunks.springs(c).data());
    }
    return lists;
}

// The dynamic entries are freed at every step but their array keeps its room: once a scene's contacts
// settle, the term claims its entries without growing anything.
TEST(SelfContact, AWarmTermKeepsItsEntryArrayAndSpringLists) {
    ClothSolver solver;
    prepareDetector(solver, foldedCrumpledSheet(30, 7u, 0.3));
    detect(solver);
    solver.resetDynamicBlockEntries();
    solver.CalcSelfContact();
    const int dynamicEntries = solver.blockEntryCount - solver.staticBlockEntryCount;
    ASSERT_GT(dynamicEntries, 0);
    const BlockEntry* const entries = solver.blockEntries;
    const int capacity = solver.blockEntryCapacity;
    const std::vector<const RepulsionPair*> lists = chunkLists(solver.repulsionChunks);
    for (int step = 0; step < 3; ++step) {
        solver.resetDynamicBlockEntries();
        solver.CalcSelfContact();
        EXPECT_EQ(solver.blockEntryCount - solver.staticBlockEntryCount, dynamicEntries) << step;
        EXPECT_EQ(solver.blockEntries, entries) << step;
        EXPECT_EQ(solver.blockEntryCapacity, capacity) << step;
        EXPECT_EQ(chunkLists(solver.repulsionChunks), lists) << step;
    }
}

TEST(SelfContact, AFullEntryArrayGrowsAndOnlyAFailedGrowthEndsTheWalks) {
    TwoLayers reference;
    reference.addVertexPair(0, 3, 0.6, 0.2);
    reference.addVertexPair(1, 0, 0.3, 0.3);
    reference.addEdgePair(0, 4, 0.3, 0.6);
    const std::vector<double> all = reference.contactForce();

    // Exactly full at the first pair: the array grows and every pair still counts.
    TwoLayers full;
    full.addVertexPair(0, 3, 0.6, 0.2);
    full.addVertexPair(1, 0, 0.3, 0.3);
    full.addEdgePair(0, 4, 0.3, 0.6);
    full.solver.blockEntryCapacity = full.solver.blockEntryCount;
    EXPECT_EQ(full.contactForce(), all);

    // An array that cannot grow loses the first new block and ends both walks after that pair.
    TwoLayers exhausted;
    exhausted.addVertexPair(0, 3, 0.6, 0.2);
    const std::vector<double> first = exhausted.contactForce();
    exhausted.addVertexPair(1, 0, 0.3, 0.3);
    exhausted.addEdgePair(0, 4, 0.3, 0.6);
    ClothSolver& solver = exhausted.solver;
    const int count = solver.blockEntryCount;
    const int capacity = solver.blockEntryCapacity;
    // Growth by half would pass the largest int: the array refuses to grow without touching memory.
    std::fill(solver.force.begin(), solver.force.end(), 0.0);
    solver.blockEntryCount = solver.blockEntryCapacity = INT_MAX - 1;
    solver.CalcSelfContact();
    solver.blockEntryCount = count;
    solver.blockEntryCapacity = capacity;
    EXPECT_TRUE(solver.blockEntryGrowthFailed);
    EXPECT_EQ(solver.force, first);
}

} // namespace
