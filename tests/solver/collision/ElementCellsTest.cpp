/*
 * Holds two grid walks, one along a triangle's plane and one along a segment, against points
 * sampled on the elements themselves. One grid, sized from a fixed box, serves 100 seeded trials.
 * Each trial turns the element's box into a clamped cell range, collects the buckets both walks
 * report, and then looks up each sample's bucket among them. The comparison is by bucket, so
 * samples and walks must number cells through the same grid.
 */
#include "solver/collision/ElementCells.h"

#include <random>
#include <set>

#include <gtest/gtest.h>

namespace {

// Every point sampled on a random triangle or segment lies in a cell that the walk visits, and the walk
// visits no more cells than the element's box holds.
TEST(ElementCellsTest, WalksCoverEverySampledPointOfTheElement) {
    UniformGrid grid;
    // Far more buckets than the roughly 29 x 40 x 19 = 22040 cells that the start sizes below give
    // over a box of side 2.
    grid.hashSize = 1 << 20;
    Aabb bounds;
    bounds.valid = true;
    for (int a = 0; a < 3; ++a) {
        bounds.min[a] = -1.0;
        bounds.max[a] = 1.0;
    }
    // The cell size differs on each axis, so a walk that mixed up two axes would miss samples.
    const double start[3] = {0.07, 0.05, 0.11};
    grid.size(bounds, start);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto cellsOf = [&grid](const Aabb& box) {
        CellRange range;
        for (int a = 0; a < 3; ++a) {
            // Entries 0 to 2 hold the lowest cell and 3 to 5 the highest. A coordinate on the
            // upper bound can fall one cell past the end, so it is clamped, and bucketOfPoint
            // clamps in the same way to agree.
            range[a] = std::clamp(grid.rawCoordinate(box.min[a], a), 0, grid.dims[a] - 1);
            range[3 + a] = std::clamp(grid.rawCoordinate(box.max[a], a), 0, grid.dims[a] - 1);
        }
        return range;
    };
    const auto bucketOfPoint = [&](const Vector3& p) {
        const double x[3] = {p.x, p.y, p.z};
        return grid.bucketOf(std::clamp(grid.rawCoordinate(x[0], 0), 0, grid.dims[0] - 1),
                             std::clamp(grid.rawCoordinate(x[1], 1), 0, grid.dims[1] - 1),
                             std::clamp(grid.rawCoordinate(x[2], 2), 0, grid.dims[2] - 1));
    };
    for (int trial = 0; trial < 100; ++trial) {
        const Vector3 p0{coordinate(random), coordinate(random), coordinate(random)};
        const Vector3 p1{coordinate(random), coordinate(random), coordinate(random)};
        // Every tenth triangle flat on an axis plane, where the walk meets cell borders exactly.
        Vector3 p2{coordinate(random), coordinate(random), coordinate(random)};
        Vector3 q0 = p0;
        Vector3 q1 = p1;
        if (trial % 10 == 0) {
            q0.y = q1.y = p2.y = 0.15;
        }
        const double corners[9] = {q0.x, q0.y, q0.z, q1.x, q1.y, q1.z, p2.x, p2.y, p2.z};
        const Aabb box = Aabb::fromTriangle(corners, corners + 3, corners + 6);
        std::set<int> planeCells;
        const Vector3 normal = cross(q1 - q0, p2 - q0);
        forEachCellOnPlane(grid, cellsOf(box), q0, normal, [&](int b) { planeCells.insert(b); });
        std::set<int> segmentCells;
        forEachCellOnSegment(grid, cellsOf(Aabb::fromSegment(corners, corners + 3)), q0, q1,
                             [&](int b) { segmentCells.insert(b); });
        int boxCells = 0;
        grid.forEachBucket(cellsOf(box), [&](int) { ++boxCells; });
        EXPECT_LE(planeCells.size(), static_cast<std::size_t>(boxCells));
        for (int sample = 0; sample < 400; ++sample) {
            double u = unit(random);
            double v = unit(random);
            // Mirrors a sample from the far half of the parallelogram back into the triangle:
            // (0.9, 0.6) becomes (0.1, 0.4). The mirrored u stays within 0 and 1, so the segment
            // sample below can use it as well.
            if (u + v > 1.0) {
                u = 1.0 - u;
                v = 1.0 - v;
            }
            const Vector3 onTriangle = q0 + u * (q1 - q0) + v * (p2 - q0);
            ASSERT_TRUE(planeCells.count(bucketOfPoint(onTriangle))) << "trial " << trial;
            const Vector3 onSegment = q0 + u * (q1 - q0);
            ASSERT_TRUE(segmentCells.count(bucketOfPoint(onSegment))) << "trial " << trial;
        }
    }
}

} // namespace
