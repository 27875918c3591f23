/*
 * Builds small and extreme grids over hand-made boxes and checks how they cut space into cells,
 * turn coordinates into columns and map cells onto hash buckets. A box becomes a grid through
 * `sized`, a second box or a literal range picks the cells, and `visits` records the buckets
 * walked. The walks are held against `bucketOf` called cell by cell, so that function is the
 * reference for order and wrapping, and is itself held to plain arithmetic at the end. Each test
 * builds its own grids, and nothing is shared between them.
 */
#include "solver/collision/UniformGrid.h"

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Corners are stored as given, neither ordered nor checked, so a test can pass NaN or infinite
// bounds through it.
Aabb box(double x0, double y0, double z0, double x1, double y1, double z1) {
    Aabb b;
    b.valid = true;
    const double low[3] = {x0, y0, z0};
    const double high[3] = {x1, y1, z1};
    for (int a = 0; a < 3; ++a) {
        b.min[a] = low[a];
        b.max[a] = high[a];
    }
    return b;
}

// A start of 0 on an axis asks for a single cell there. The bucket count is set directly, so that
// a test can choose fewer or more buckets than cells.
UniformGrid sized(const Aabb& bounds, double startX, double startY, double startZ, int hashSize = 1000) {
    UniformGrid grid;
    const double start[3] = {startX, startY, startZ};
    grid.size(bounds, start);
    // Written after size(), so that the requested count stands whatever sizing leaves in the
    // field.
    grid.hashSize = hashSize;
    return grid;
}

// Keeps the order of the walk and its repeats: two cells sharing a bucket give two entries, which
// the tests on counts and order rely on.
std::vector<int> visits(const UniformGrid& grid, const CellRange& range) {
    std::vector<int> buckets;
    grid.forEachBucket(range, [&](int b) { buckets.push_back(b); });
    return buckets;
}

TEST(UniformGrid, CellsTileTheBoundsAndAreNoLargerThanTheStartingSize) {
    const double w = 0.4;
    // The count is the floor of extent over start, plus one: on x 3.5 gives 3 + 1 = 4 cells of
    // 3.5w / 4 = 0.875w, on y 3 gives 4 cells of 0.75w.
    const UniformGrid grid = sized(box(0, 0, 0, 3.5 * w, 3 * w, 1.0), w, w, 0.0);
    EXPECT_EQ(grid.dims[0], 4);
    EXPECT_NEAR(grid.cellSize[0], 0.875 * w, 1e-15);
    EXPECT_EQ(grid.dims[1], 4) << "an exact multiple k of the start gets k + 1 cells";
    EXPECT_NEAR(grid.cellSize[1], 0.75 * w, 1e-15);
    EXPECT_EQ(grid.dims[2], 1) << "an axis without a starting size gets one cell";
    EXPECT_GT(grid.cellSize[2], 0.0);
}

TEST(UniformGrid, AFlatAxisGetsOneCellOfPositiveSize) {
    const UniformGrid grid = sized(box(0, 2, 0, 1, 2, 1), 0.5, 0.0, 0.5);
    EXPECT_EQ(grid.dims[1], 1);
    EXPECT_GT(grid.cellSize[1], 0.0);
    EXPECT_EQ(grid.cellCoordinate(2.0, 1), 0);
    // A point just off the plane must still fall in cell 0, so the size given to a flat axis has
    // to be well above rounding noise, not merely above zero.
    EXPECT_EQ(grid.cellCoordinate(2.0 + 1e-9, 1), 0);
}

TEST(UniformGrid, BoundsThatAreNotFiniteStillGiveAUsableGrid) {
    for (const double bad : {kNan, kInf, 1e300}) {
        // With 1e300 the quotient on x is 2e300 / 0.1, far past the range of int, so the count has
        // to be capped while still a double. The starts on y and z are not finite either.
        const UniformGrid grid = sized(box(-bad, 0, 0, bad, 1, 1), 0.1, kNan, kInf);
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(grid.dims[a], 1) << bad << " axis " << a;
            EXPECT_LE(grid.dims[a], UniformGrid::kMaxCellsPerAxis);
            // Written as a negated comparison because a NaN size passes it, while EXPECT_GT would
            // reject one. Only zero and negative sizes are ruled out here.
            EXPECT_FALSE(grid.cellSize[a] <= 0.0) << bad << " axis " << a;
        }
        EXPECT_EQ(visits(grid, grid.rangeOf(box(0, 0, 0, 0, 0, 0))).size(), 1u);
    }
}

TEST(UniformGrid, CoordinatesSaturateInsteadOfOverflowing) {
    // Ten cells of exactly 1 on x.
    const UniformGrid grid = sized(box(0, 0, 0, 10, 10, 10), 1.001, 1.0, 1.0);
    // 10 / 1.001 is about 9.99, whose floor plus one is ten. A start of exactly 1.0 would give
    // eleven cells, and the table below would no longer match.
    ASSERT_EQ(grid.dims[0], 10);
    ASSERT_EQ(grid.cellSize[0], 1.0);
    // `wrapping` is the column before any wrap, held between 0 and kCoordinateLimit. `clipped`
    // stops at 10, one past the last cell 9, so a point beyond the grid stays distinct from one in
    // its last cell: 14.2 gives 14 and 10.
    struct Case {
        double x;
        int wrapping;
        int clipped;
    };
    const Case cases[] = {
        {-0.5, 0, 0},
        {0.0, 0, 0},
        {2.5, 2, 2},
        {10.0, 10, 10},
        {14.2, 14, 10},
        {kNan, 0, 0},
        {-kInf, 0, 0},
        {kInf, UniformGrid::kCoordinateLimit, 10},
        {1e300, UniformGrid::kCoordinateLimit, 10},
        {-1e300, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.cellCoordinate(c.x, 0), c.wrapping) << c.x;
        const CellRange clipped = grid.clippedRangeOf(box(c.x, 0, 0, c.x, 0, 0));
        // A range holds the three low columns first and the three high ones after, both inclusive,
        // so 0 and 3 are the two ends on x.
        EXPECT_EQ(clipped[0], c.clipped) << c.x;
        EXPECT_EQ(clipped[3], c.clipped) << c.x;
    }
}

// Inside the limits the saturating floor is floor itself, at integers, just beside them, for negative
// fractions, signed zeros and subnormals, and over random magnitudes.
TEST(UniformGrid, SaturatedFloorIsFloorWithinTheLimits) {
    // Negative fractions tell floor from truncation: -5e-324 must give -1, where a bare cast gives
    // 0. The last two values sit half a unit inside the limits.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  -0.5,
                                  5e-324,
                                  -5e-324,
                                  std::nextafter(3.0, 0.0),
                                  std::nextafter(-3.0, 0.0),
                                  std::nextafter(-3.0, -4.0),
                                  UniformGrid::kCoordinateLimit - 0.5,
                                  -UniformGrid::kCoordinateLimit + 0.5};
    std::mt19937_64 random(17);
    for (int k = 0; k < 20000; ++k) {
        // Exponents run from -30 to 29, so magnitudes stay at or below 2^29 and the cast of the
        // reference floor to int is defined.
        const double magnitude = std::ldexp(1.0, static_cast<int>(random() % 60) - 30);
        values.push_back(std::uniform_real_distribution<double>(-magnitude, magnitude)(random));
    }
    for (const double q : values) {
        EXPECT_EQ(UniformGrid::saturatedFloor(q), static_cast<int>(std::floor(q))) << q;
    }
}

TEST(UniformGrid, RangesBeyondTheGridWrapOntoLowCells) {
    const UniformGrid grid = sized(box(0, 0, 0, 3.5, 1, 1), 1.0, 2.0, 2.0, 1000);
    ASSERT_EQ(grid.dims[0], 4);
    // Cells on x are 3.5 / 4 = 0.875 wide, so 3.0 falls in column 3 (3.43) and 4.0 in column 4
    // (4.57), which wraps to 0. With 1000 buckets for 4 cells, equal buckets cannot come from a
    // hash collision.
    const CellRange range = grid.rangeOf(box(3.0, 0.1, 0.1, 4.0, 0.2, 0.2));
    EXPECT_EQ(range[0], 3);
    EXPECT_EQ(range[3], 4);
    EXPECT_EQ(visits(grid, range), (std::vector<int>{grid.bucketOf(3, 0, 0), grid.bucketOf(0, 0, 0)}));
    EXPECT_EQ(grid.bucketOf(4, 0, 0), grid.bucketOf(0, 0, 0));
}

TEST(UniformGrid, ARangeLongerThanTheGridVisitsEachColumnOnce) {
    const UniformGrid grid = sized(box(0, 0, 0, 5, 3, 2), 1.0, 1.0, 1.0, 7);
    // 6 x 4 x 3 = 72 cells over 7 buckets, so the walk must return 72 entries with repeats, not 7.
    const int cells = grid.dims[0] * grid.dims[1] * grid.dims[2];
    const std::vector<int> huge = visits(grid, grid.rangeOf(box(0, 0, 0, 1e300, kInf, 1e12)));
    EXPECT_EQ(static_cast<int>(huge.size()), cells);
    for (const int b : huge) {
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 7);
    }
    // The same cells, each once, as a range of exactly the grid.
    std::vector<int> exact = visits(grid, {0, 0, 0, grid.dims[0] - 1, grid.dims[1] - 1, grid.dims[2] - 1});
    // Compared as multisets: the saturated range may start its columns elsewhere, but each bucket
    // must come up equally often.
    EXPECT_EQ(std::multiset<int>(huge.begin(), huge.end()), std::multiset<int>(exact.begin(), exact.end()));
    EXPECT_TRUE(visits(grid, {2, 0, 0, 1, 0, 0}).empty()) << "an empty range";
}

// The bucket tables are filled over the buckets in use only: a walk over the whole grid must reach exactly
// those, with fewer buckets than cells, as many, and more.
TEST(UniformGrid, TheBucketsInUseAreExactlyThoseTheCellsMapOnto) {
    for (const int hashSize : {1, 7, 72, 73, 1000}) {
        const UniformGrid grid = sized(box(0, 0, 0, 5, 3, 2), 1.0, 1.0, 1.0, hashSize);
        ASSERT_EQ(grid.dims[0] * grid.dims[1] * grid.dims[2], 72);
        const std::vector<int> walked =
            visits(grid, {0, 0, 0, grid.dims[0] - 1, grid.dims[1] - 1, grid.dims[2] - 1});
        const std::set<int> reached(walked.begin(), walked.end());
        // As many distinct buckets as bucketsInUse(), with lowest 0 and highest one less than
        // that, leaves no room for a gap.
        ASSERT_EQ(static_cast<int>(reached.size()), grid.bucketsInUse()) << "hash " << hashSize;
        EXPECT_EQ(*reached.begin(), 0) << "hash " << hashSize;
        EXPECT_EQ(*reached.rbegin(), grid.bucketsInUse() - 1) << "hash " << hashSize;
    }
    const double big = UniformGrid::kMaxCellsPerAxis;
    // The cell count of this grid does not fit an int, so the smaller of cells and buckets must be
    // taken in a wider type.
    EXPECT_EQ(sized(box(0, 0, 0, big, big, big), 1.0, 1.0, 1.0, 2147483647).bucketsInUse(), 2147483647);
}

TEST(UniformGrid, AWalkVisitsTheBucketOfEachCellOfItsRangeInOrder) {
    // Grids with fewer buckets than cells and with more, up to the largest grid, ranges inside, wrapping,
    // below 0 and longer than the grid: the walk gives bucketOf of each cell, i outermost, each wrapped
    // column once, marking the axes on which it is still on its first column, which firstColumn names.
    struct Case {
        double side;
        int hashSize;
        int lowest; // of the range's first cells
    };
    // First columns drawn from here run from 8 below the largest axis count to 12 above it, so
    // ranges straddle the upper edge. The small grids start at -6 instead, below what
    // cellCoordinate returns.
    const int corner = UniformGrid::kMaxCellsPerAxis - 8;
    const Case cases[] = {{5.0, 1, -6},
                          {5.0, 7, -6},
                          {5.0, 29, -6},
                          {5.0, 1000, -6},
                          {UniformGrid::kMaxCellsPerAxis, 3000000, corner},
                          {UniformGrid::kMaxCellsPerAxis, 2147483647, corner}};
    std::mt19937 random(5);
    std::uniform_int_distribution<int> length(0, 9);
    for (const Case& c : cases) {
        const UniformGrid grid =
            sized(box(0, 0, 0, c.side, 0.6 * c.side, 0.4 * c.side), 1.0, 1.0, 1.0, c.hashSize);
        std::uniform_int_distribution<int> coordinate(c.lowest, c.lowest + 20);
        for (int trial = 0; trial < 300; ++trial) {
            CellRange range;
            for (int a = 0; a < 3; ++a) {
                range[a] = coordinate(random);
                range[3 + a] = range[a] + length(random);
            }
            std::vector<int> expected;
            std::vector<int> expectedFirsts;
            // The length is cut to the axis count, so 10 columns on a 6-cell axis give 6. The
            // column goes to bucketOf unwrapped.
            for (int i = range[0]; i < range[0] + std::min(range[3] - range[0] + 1, grid.dims[0]); ++i) {
                for (int j = range[1]; j < range[1] + std::min(range[4] - range[1] + 1, grid.dims[1]); ++j) {
                    for (int k = range[2]; k < range[2] + std::min(range[5] - range[2] + 1, grid.dims[2]);
                         ++k) {
                        expected.push_back(grid.bucketOf(i, j, k));
                        // One bit per axis: 1 for i, 2 for j, 4 for k. The first cell gives 7, and
                        // a cell on the first i and j but a later k gives 3.
                        expectedFirsts.push_back((i == range[0] ? 1 : 0) | (j == range[1] ? 2 : 0) |
                                                 (k == range[2] ? 4 : 0));
                    }
                }
            }
            ASSERT_EQ(visits(grid, range), expected) << "hash " << c.hashSize << ", trial " << trial;
            std::vector<int> buckets;
            std::vector<int> firsts;
            grid.forEachBucketAndFirsts(range, [&](int b, int first) {
                buckets.push_back(b);
                firsts.push_back(first);
            });
            ASSERT_EQ(buckets, expected) << "hash " << c.hashSize << ", trial " << trial;
            ASSERT_EQ(firsts, expectedFirsts) << "hash " << c.hashSize << ", trial " << trial;
            if (!expected.empty()) {
                ASSERT_EQ(grid.bucketOf(grid.firstColumn(range, 0), grid.firstColumn(range, 1),
                                        grid.firstColumn(range, 2)),
                          expected.front())
                    << "hash " << c.hashSize << ", trial " << trial;
            }
        }
    }
}

TEST(UniformGrid, BucketIndexStaysInRangeOnTheLargestGrids) {
    const double big = UniformGrid::kMaxCellsPerAxis;
    UniformGrid grid = sized(box(0, 0, 0, big, big, big), 1.0, 1.0, 1.0, 3000000);
    ASSERT_EQ(grid.dims[0], UniformGrid::kMaxCellsPerAxis);
    const int corner = UniformGrid::kMaxCellsPerAxis - 1;
    const int bucket = grid.bucketOf(corner, corner, corner);
    const long long side = UniformGrid::kMaxCellsPerAxis;
    // `side` is long long, so the products are formed in 64 bits; in int they would overflow
    // before the remainder is taken.
    const long long cell = (corner * side + corner) * side + corner;
    EXPECT_EQ(bucket, static_cast<int>(cell % 3000000));
    // Columns far past the grid must be wrapped before they are multiplied, or the index could
    // overflow and turn negative.
    EXPECT_GE(grid.bucketOf(INT_MAX, INT_MAX, INT_MAX), 0);
}

} // namespace
