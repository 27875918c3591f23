#pragma once

#include <algorithm>
#include <cmath>

#include "solver/collision/UniformGrid.h"
#include "solver/forces/Vector3.h"

// The cells of a grid that a flat element passes through, out of the cells of its box: a large collider
// triangle or a long collider edge crosses far fewer cells than its box holds. Each walk is conservative:
// it visits every cell that the plane or the segment touches, and a few more where a cell border lies
// within rounding of it. Both call visit(bucket) for a range held inside the grid ([0, n - 1] on every
// axis), column by column across the element's dominant axis.

namespace element_cells {

// How far past a computed border a walk reaches, in cells: room for the rounding of the border itself.
constexpr double kBorderSlack = 1e-9;

inline int axisOfLargest(const Vector3& v) {
    const double a[3] = {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
    return a[0] >= a[1] && a[0] >= a[2] ? 0 : (a[1] >= a[2] ? 1 : 2);
}

// The cells of `range` along `axis` that the coordinates [low, high] touch.
inline void cellSpan(const UniformGrid& grid, const CellRange& range, int axis, double low, double high,
                     int& first, int& last) {
    const double size = grid.cellSize[axis];
    first = std::max(range[axis], grid.rawCoordinate(low - kBorderSlack * size, axis));
    last = std::min(range[3 + axis], grid.rawCoordinate(high + kBorderSlack * size, axis));
}

} // namespace element_cells

// The cells of `range` that the plane through `point` with normal `normal` passes through; every cell of
// the range for a zero normal.
template <typename Visit>
void forEachCellOnPlane(const UniformGrid& grid, const CellRange& range, const Vector3& point,
                        const Vector3& normal, Visit visit) {
    using namespace element_cells;
    const int d = axisOfLargest(normal);
    if (normal[d] == 0.0) {
        grid.forEachBucket(range, visit);
        return;
    }
    const int a = (d + 1) % 3;
    const int b = (d + 2) % 3;
    // The plane's coordinate on the solved axis d over a column of cells across a and b.
    const auto height = [&](double xa, double xb) {
        return point[d] - (normal[a] * (xa - point[a]) + normal[b] * (xb - point[b])) / normal[d];
    };
    int cell[3];
    for (int i = range[a]; i <= range[3 + a]; ++i) {
        const double a0 = grid.bounds.min[a] + i * grid.cellSize[a];
        const double a1 = a0 + grid.cellSize[a];
        for (int j = range[b]; j <= range[3 + b]; ++j) {
            const double b0 = grid.bounds.min[b] + j * grid.cellSize[b];
            const double b1 = b0 + grid.cellSize[b];
            const double corners[4] = {height(a0, b0), height(a0, b1), height(a1, b0), height(a1, b1)};
            int first = 0;
            int last = -1;
            cellSpan(grid, range, d, *std::min_element(corners, corners + 4),
                     *std::max_element(corners, corners + 4), first, last);
            for (int k = first; k <= last; ++k) {
                cell[a] = i;
                cell[b] = j;
                cell[d] = k;
                visit(grid.bucketOf(cell[0], cell[1], cell[2]));
            }
        }
    }
}

// The cells of `range` that the segment p, q passes through; every cell of the range for a point.
template <typename Visit>
void forEachCellOnSegment(const UniformGrid& grid, const CellRange& range, const Vector3& p, const Vector3& q,
                          Visit visit) {
    using namespace element_cells;
    const Vector3 direction = q - p;
    const int d = axisOfLargest(direction);
    if (direction[d] == 0.0) {
        grid.forEachBucket(range, visit);
        return;
    }
    const int a = (d + 1) % 3;
    const int b = (d + 2) % 3;
    int cell[3];
    for (int k = range[d]; k <= range[3 + d]; ++k) {
        // The part of the segment inside the slab of cells k along d.
        const double slab0 = grid.bounds.min[d] + k * grid.cellSize[d];
        const double slab1 = slab0 + grid.cellSize[d];
        const double t0 = std::clamp((slab0 - p[d]) / direction[d], 0.0, 1.0);
        const double t1 = std::clamp((slab1 - p[d]) / direction[d], 0.0, 1.0);
        const Vector3 u = p + std::min(t0, t1) * direction;
        const Vector3 w = p + std::max(t0, t1) * direction;
        int firstA = 0, lastA = -1, firstB = 0, lastB = -1;
        cellSpan(grid, range, a, std::min(u[a], w[a]), std::max(u[a], w[a]), firstA, lastA);
        cellSpan(grid, range, b, std::min(u[b], w[b]), std::max(u[b], w[b]), firstB, lastB);
        for (int i = firstA; i <= lastA; ++i) {
            for (int j = firstB; j <= lastB; ++j) {
                cell[a] = i;
                cell[b] = j;
                cell[d] = k;
                visit(grid.bucketOf(cell[0], cell[1], cell[2]));
            }
        }
    }
}
