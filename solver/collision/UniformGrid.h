#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "solver/collision/Aabb.h"

// The cells an element box covers: iMin, jMin, kMin, iMax, jMax, kMax.
using CellRange = std::array<int, 6>;

// A uniform grid over a bounding box whose cells map to a fixed number of buckets. Cell coordinates beyond
// the grid wrap around onto it, so that distinct cells may share a bucket; the users suppress the repeats.
// The detector's grid raises low coordinates to 0 and lets high ones wrap (rangeOf); the collision
// handler's grid clips collider ranges to the grid (clippedRangeOf). Every conversion saturates, so that a
// NaN, infinite or far-flung coordinate never reaches an undefined integer conversion, and a range longer
// than the grid visits each wrapped column once, so that one stretched element cannot keep a walk running.
struct UniformGrid {
    // No axis gets more cells than this: the cell index of a bucket then fits 64 bits (2^60).
    static constexpr int kMaxCellsPerAxis = 1 << 20;
    // Cell coordinates are held within +-this, far beyond any grid, before they are wrapped or clipped.
    static constexpr int kCoordinateLimit = 1 << 30;

    Aabb bounds;
    double cellSize[3] = {1.0, 1.0, 1.0};
    int dims[3] = {1, 1, 1};
    int hashSize = 0;

    // Tiles `box` on every axis with n = int(extent / start) + 1 cells of extent / n, each no larger than
    // the starting size. An axis without a positive starting size, or whose cells would have no positive
    // size, gets one cell of a positive size.
    void size(const Aabb& box, const double (&startSize)[3]);

    // floor(q) as an int, NaN and values beyond the limit held at -kCoordinateLimit or +kCoordinateLimit.
    // Inline: every element box of every step converts six coordinates here.
    static int saturatedFloor(double q) {
        if (!(q > -kCoordinateLimit)) {
            return -kCoordinateLimit;
        }
        if (q >= kCoordinateLimit) {
            return kCoordinateLimit;
        }
        // floor by truncation, one lower for a negative fraction: the same integer as std::floor, which
        // without SSE4.1 is a library call.
        const int truncated = static_cast<int>(q);
        return q < truncated ? truncated - 1 : truncated;
    }
    // The cell of coordinate x on `axis`, counted from the grid's low face; NaN below and large values
    // saturate, and nothing is raised or clipped.
    int rawCoordinate(double x, int axis) const {
        return saturatedFloor((x - bounds.min[axis]) / cellSize[axis]);
    }
    // Raised to 0 below the grid, unbounded (wrapping) above it.
    int cellCoordinate(double x, int axis) const { return std::max(0, rawCoordinate(x, axis)); }
    // Inline for the same reason as saturatedFloor.
    CellRange rangeOf(const Aabb& box) const {
        return {cellCoordinate(box.min[0], 0), cellCoordinate(box.min[1], 1), cellCoordinate(box.min[2], 2),
                cellCoordinate(box.max[0], 0), cellCoordinate(box.max[1], 1), cellCoordinate(box.max[2], 2)};
    }
    // Clipped to [0, n] on every axis, n included: the far face of the grid lies at coordinate n.
    CellRange clippedRangeOf(const Aabb& box) const;

    // The buckets that cells map onto, [0, this): every bucket when the grid has at least as many cells,
    // else only the first, one per cell.
    int bucketsInUse() const {
        const std::int64_t cells = std::int64_t{dims[0]} * dims[1] * dims[2];
        return static_cast<int>(std::min<std::int64_t>(cells, hashSize));
    }

    // The bucket of cell (i, j, k): the wrapped cell's index in 64 bits, modulo hashSize (which must be
    // positive). Inline: the collider elements' cell walks ask it of every cell they pass through.
    int bucketOf(int i, int j, int k) const { return wrappedBucket(wrap(i, 0), wrap(j, 1), wrap(k, 2)); }

    // Whether every cell has a bucket of its own (bucket = cell index), so that a bucket holds only the
    // elements whose walks pass through that one cell.
    bool cellsAreBuckets() const { return std::int64_t{dims[0]} * dims[1] * dims[2] <= hashSize; }
    // The column on `axis` at which a walk over `range` starts.
    int firstColumn(const CellRange& range, int axis) const { return wrap(range[axis], axis); }

    // Calls visit(bucket) for every cell of the range, i outermost, k innermost; an axis whose range spans
    // more than the grid visits each wrapped column once.
    template <typename Visit> void forEachBucket(const CellRange& range, Visit visit) const {
        forEachBucketAndFirsts(range, [&visit](int bucket, int) { visit(bucket); });
    }
    // The same walk calling visit(bucket, firsts): bit a of firsts is set while the walk is on its first
    // column of axis a.
    template <typename Visit> void forEachBucketAndFirsts(const CellRange& range, Visit visit) const {
        int first[3];
        int count[3];
        for (int a = 0; a < 3; ++a) {
            const std::int64_t span = std::int64_t{range[3 + a]} - range[a] + 1;
            if (span <= 0) {
                return;
            }
            first[a] = wrap(range[a], a);
            count[a] = static_cast<int>(std::min<std::int64_t>(span, dims[a]));
        }
        // Wrapped by comparison rather than division, and hashed by division only when the grid has more
        // cells than buckets: every element of every step walks its cells here.
        const bool ownBuckets = cellsAreBuckets();
        int i = first[0];
        for (int ci = 0; ci < count[0]; ++ci) {
            int j = first[1];
            for (int cj = 0; cj < count[1]; ++cj) {
                const std::int64_t row = (std::int64_t{i} * dims[1] + j) * dims[2];
                const int rowFirsts = (ci == 0 ? 1 : 0) | (cj == 0 ? 2 : 0);
                int k = first[2];
                for (int ck = 0; ck < count[2]; ++ck) {
                    const std::int64_t cell = row + k;
                    visit(static_cast<int>(ownBuckets ? cell : cell % hashSize),
                          rowFirsts | (ck == 0 ? 4 : 0));
                    k = nextWrapped(k, 2);
                }
                j = nextWrapped(j, 1);
            }
            i = nextWrapped(i, 0);
        }
    }

private:
    // Coordinates inside the grid, by far the most common, skip the two divisions.
    int wrap(int c, int axis) const {
        if (c >= 0 && c < dims[axis]) {
            return c;
        }
        return ((c % dims[axis]) + dims[axis]) % dims[axis];
    }
    int nextWrapped(int c, int axis) const { return c + 1 == dims[axis] ? 0 : c + 1; }
    int wrappedBucket(int i, int j, int k) const {
        const std::int64_t cell = (std::int64_t{i} * dims[1] + j) * dims[2] + k;
        return static_cast<int>(cell % hashSize);
    }
};
