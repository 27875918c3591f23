#include "solver/collision/SideRegion.h"

#include <algorithm>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A grid of columns x rows vertices, each joined to its right and lower neighbour and across one diagonal
// (as a triangulated sheet), with some edges made walls.
struct WalledGrid {
    int columns = 0;
    int rows = 0;
    std::set<std::pair<int, int>> walls;

    int vertexCount() const { return columns * rows; }
    static std::pair<int, int> key(int u, int v) { return {std::min(u, v), std::max(u, v)}; }
    void addWall(int u, int v) { walls.insert(key(u, v)); }
    bool isWall(int u, int v) const { return walls.count(key(u, v)) > 0; }

    template <typename Visit> void forEachNeighbour(int v, Visit visit) const {
        const int c = v % columns;
        const int r = v / columns;
        const int steps[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
        for (const auto& step : steps) {
            const int nc = c + step[0];
            const int nr = r + step[1];
            if (nc >= 0 && nc < columns && nr >= 0 && nr < rows) {
                visit(nr * columns + nc);
            }
        }
    }
    // The vertices one steps to without crossing a wall.
    auto neighbours() const {
        return [this](int v, const auto& visit) {
            forEachNeighbour(v, [&](int n) {
                if (!isWall(v, n)) {
                    visit(n);
                }
            });
        };
    }
    std::vector<int> wallEnds() const {
        std::vector<int> ends;
        for (const auto& [u, v] : walls) {
            ends.push_back(u);
            ends.push_back(v);
        }
        return ends;
    }
    std::vector<int> partOf(int seed) const {
        std::vector<char> reached(static_cast<std::size_t>(vertexCount()), 0);
        std::vector<int> part{seed};
        reached[seed] = 1;
        for (std::size_t head = 0; head < part.size(); ++head) {
            neighbours()(part[head], [&](int n) {
                if (!reached[n]) {
                    reached[n] = 1;
                    part.push_back(n);
                }
            });
        }
        std::sort(part.begin(), part.end());
        return part;
    }
};

struct SideOutcome {
    bool valid = false;
    std::vector<int> region;
    bool operator==(const SideOutcome&) const = default;
};

// Both parts walked whole: the smaller (the first on a tie), valid when the two make the piece.
SideOutcome walkedWhole(const WalledGrid& grid, int a, int b) {
    const std::vector<int> partA = grid.partOf(a);
    const std::vector<int> partB = grid.partOf(b);
    if (static_cast<int>(partA.size() + partB.size()) != grid.vertexCount()) {
        return {};
    }
    return {true, partB.size() < partA.size() ? partB : partA};
}

SideOutcome decidedEarly(const WalledGrid& grid, int a, int b) {
    VertexSet region;
    VertexSet other;
    region.resize(grid.vertexCount());
    other.resize(grid.vertexCount());
    const std::vector<int> ends = grid.wallEnds();
    const bool valid = fillSmallerSide(region, other, a, b, grid.vertexCount(), grid.neighbours(),
                                       static_cast<int>(ends.size()), [&](int i) { return ends[i]; });
    if (!valid) {
        return {};
    }
    std::vector<int> members = region.members();
    std::sort(members.begin(), members.end());
    return {true, members};
}

// The walls across the grid between column `column` and the next, from row `fromRow` to the last.
void wallBetweenColumns(WalledGrid& grid, int column, int fromRow) {
    for (int r = fromRow; r < grid.rows; ++r) {
        const int v = r * grid.columns + column;
        grid.addWall(v, v + 1);
        if (r + 1 < grid.rows) {
            grid.addWall(v, v + grid.columns + 1);
        }
    }
}

// Walls around the block of columns [c0, c1] and rows [r0, r1]: every edge from inside to outside.
void wallAround(WalledGrid& grid, int c0, int c1, int r0, int r1) {
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int v = r * grid.columns + c;
            grid.forEachNeighbour(v, [&](int n) {
                const int nc = n % grid.columns;
                const int nr = n / grid.columns;
                if (nc < c0 || nc > c1 || nr < r0 || nr > r1) {
                    grid.addWall(v, n);
                }
            });
        }
    }
}

struct WallCase {
    const char* name;
    WalledGrid grid;
    int a;
    int b;
};

// The cases a path's side meets: a loop around a small part (seeded from either end), a cut into exact
// halves (the tie), a cut that ends inside the piece (one part), two loops (a third part), a loop
// next to a cut that does not separate.
std::vector<WallCase> structuredCases() {
    std::vector<WallCase> cases;
    WalledGrid loop{12, 10, {}};
    wallAround(loop, 3, 5, 2, 4);
    cases.push_back({"loop, seeded inside", loop, 2 * 12 + 3, 2 * 12 + 2});
    cases.push_back({"loop, seeded outside", loop, 2 * 12 + 2, 2 * 12 + 3});
    WalledGrid halves{10, 7, {}};
    wallBetweenColumns(halves, 4, 0);
    cases.push_back({"exact halves", halves, 4, 5});
    cases.push_back({"exact halves, the other way", halves, 5, 4});
    WalledGrid open{10, 7, {}};
    wallBetweenColumns(open, 4, 3);
    cases.push_back({"cut ending inside", open, 5 * 10 + 4, 5 * 10 + 5});
    WalledGrid twoLoops = loop;
    wallAround(twoLoops, 8, 9, 6, 7);
    cases.push_back({"two loops", twoLoops, 2 * 12 + 3, 2 * 12 + 2});
    cases.push_back({"two loops, seeded outside", twoLoops, 2 * 12 + 2, 2 * 12 + 3});
    WalledGrid loopAndCut = loop;
    wallBetweenColumns(loopAndCut, 9, 5);
    cases.push_back({"loop beside a dead-end cut", loopAndCut, 2 * 12 + 3, 2 * 12 + 2});
    return cases;
}

TEST(SideRegion, DecidingEarlyGivesWhatWalkingBothPartsWholeGives) {
    for (const WallCase& test : structuredCases()) {
        const SideOutcome expected = walkedWhole(test.grid, test.a, test.b);
        EXPECT_EQ(decidedEarly(test.grid, test.a, test.b), expected) << test.name;
    }
    // The structured cases cover both outcomes.
    EXPECT_TRUE(walkedWhole(structuredCases()[0].grid, structuredCases()[0].a, structuredCases()[0].b).valid);
    EXPECT_FALSE(
        walkedWhole(structuredCases()[4].grid, structuredCases()[4].a, structuredCases()[4].b).valid);
}

TEST(SideRegion, RandomWallsGiveWhatWalkingBothPartsWholeGives) {
    std::mt19937 random(3u);
    int validCount = 0;
    for (int trial = 0; trial < 1000; ++trial) {
        WalledGrid grid{2 + static_cast<int>(random() % 12), 2 + static_cast<int>(random() % 12), {}};
        // A loop around a random block, as a path around a small crossing leaves, and scattered walls.
        if (random() % 2 == 0 && grid.columns > 2 && grid.rows > 2) {
            const int c0 = static_cast<int>(random() % (grid.columns - 2)) + 1;
            const int r0 = static_cast<int>(random() % (grid.rows - 2)) + 1;
            wallAround(grid, c0, c0 + static_cast<int>(random() % (grid.columns - 1 - c0)), r0,
                       r0 + static_cast<int>(random() % (grid.rows - 1 - r0)));
        }
        const double density = std::uniform_real_distribution<double>(0.0, 0.4)(random);
        std::bernoulli_distribution isWall(density);
        for (int v = 0; v < grid.vertexCount(); ++v) {
            grid.forEachNeighbour(v, [&](int n) {
                if (v < n && isWall(random)) {
                    grid.addWall(v, n);
                }
            });
        }
        const std::vector<std::pair<int, int>> walls(grid.walls.begin(), grid.walls.end());
        if (walls.empty()) {
            continue;
        }
        // The seed is a wall, as the path's lowest edge crossed once is.
        const auto [a, b] = walls[random() % walls.size()];
        const bool flip = random() % 2 == 1;
        const SideOutcome expected = walkedWhole(grid, flip ? b : a, flip ? a : b);
        ASSERT_EQ(decidedEarly(grid, flip ? b : a, flip ? a : b), expected) << "trial " << trial;
        validCount += expected.valid;
    }
    EXPECT_GT(validCount, 100);
}

} // namespace
