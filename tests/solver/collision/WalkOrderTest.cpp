// The crossings of a larger walk put back into the order of a triangle's own walk: held against that walk
// itself, on grids whose ranges wrap and whose cells share buckets.
#include "solver/collision/WalkOrder.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

intersection crossingThrough(int edge) {
    intersection crossing;
    crossing.triangle = 3;
    crossing.edge = edge;
    crossing.point[0] = 0.25 * edge;
    crossing.edgeParameter = 1.0 / (edge + 2);
    return crossing;
}

// The edges of `crossings` in the order the walk over `range` first meets them, bucket by bucket.
std::vector<int> ownWalkOrder(const UniformGrid& grid, const std::vector<std::vector<int>>& buckets,
                              const CellRange& range, const std::vector<int>& crossings) {
    std::vector<int> met;
    grid.forEachBucket(range, [&](int b) {
        for (const int g : buckets[b]) {
            const bool crossing = std::find(crossings.begin(), crossings.end(), g) != crossings.end();
            if (crossing && std::find(met.begin(), met.end(), g) == met.end()) {
                met.push_back(g);
            }
        }
    });
    return met;
}

TEST(WalkOrder, KeepsTheCrossingsTheOwnWalkMeetsInItsOrderAndDropsTheRest) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 400; ++trial) {
        UniformGrid grid;
        for (int a = 0; a < 3; ++a) {
            grid.dims[a] = std::uniform_int_distribution<int>(1, 4)(random);
        }
        // Fewer buckets than cells in half the trials, so that cells share buckets.
        const int cells = grid.dims[0] * grid.dims[1] * grid.dims[2];
        grid.hashSize = trial % 2 ? cells : std::max(1, cells / 3);
        const int edgeCount = 30;
        std::vector<std::vector<int>> lists(static_cast<std::size_t>(grid.hashSize));
        std::vector<Array<int>> buckets(static_cast<std::size_t>(grid.hashSize));
        for (int b = 0; b < grid.hashSize; ++b) {
            for (int g = 0; g < edgeCount; ++g) {
                // A repeat stands for an edge entering two cells of one bucket.
                const int copies = std::uniform_int_distribution<int>(0, 9)(random) < 2
                                       ? std::uniform_int_distribution<int>(1, 2)(random)
                                       : 0;
                for (int c = 0; c < copies; ++c) {
                    lists[b].push_back(g);
                    buckets[b].append(g);
                }
            }
        }
        CellRange range;
        for (int a = 0; a < 3; ++a) {
            range[a] = std::uniform_int_distribution<int>(0, 5)(random);
            // Sometimes longer than the grid, sometimes empty.
            range[3 + a] = range[a] + std::uniform_int_distribution<int>(-1, 5)(random);
        }
        std::vector<int> edges(edgeCount);
        for (int g = 0; g < edgeCount; ++g) {
            edges[g] = g;
        }
        std::shuffle(edges.begin(), edges.end(), random);
        edges.resize(std::uniform_int_distribution<std::size_t>(0, 12)(random));
        Array<intersection> crossings;
        for (const int g : edges) {
            crossings.append(crossingThrough(g));
        }

        const std::vector<int> expected = ownWalkOrder(grid, lists, range, edges);
        ASSERT_EQ(orderAsWalkMeets(grid, buckets.data(), range, crossings), static_cast<int>(expected.size()))
            << "trial " << trial;
        ASSERT_EQ(crossings.count(), static_cast<int>(expected.size())) << "trial " << trial;
        for (int k = 0; k < crossings.count(); ++k) {
            const intersection& kept = crossings.at(k);
            ASSERT_EQ(kept.edge, expected[k]) << "trial " << trial << ", crossing " << k;
            // Moved whole.
            ASSERT_EQ(kept.point[0], crossingThrough(kept.edge).point[0]);
            ASSERT_EQ(kept.edgeParameter, crossingThrough(kept.edge).edgeParameter);
        }
    }
}

} // namespace
