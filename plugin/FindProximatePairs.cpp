// Finds the pairs of candidate vertices within a distance through a uniform grid hashed into buckets.
//
// Stages, all in this file:
//   1. refuse what cannot be searched                          searchable
//   2. scene box and cells from the widened triangle boxes     gridOverTriangles
//   3. candidate vertices into the buckets their boxes touch   bucketCandidates
//   4. each pair once, from the first bucket that holds both   collectPairs
#include "plugin/FindProximatePairs.h"

#include "solver/collision/Aabb.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_set>

namespace {

constexpr double kSmallestDistance = 1e-12;
constexpr std::size_t kMaxBuckets = 3'000'000;
// Far more cells than any scene needs at any distance; it keeps cell numbers and their hash from
// overflowing when a tiny distance meets a large scene.
constexpr int kMaxCellsPerAxis = 1 << 20;

bool isFinitePoint(const double* p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The grid over the scene box: origin, cell size and cell count per axis.
struct Grid {
    double origin[3];
    double cell[3];
    int cells[3];

    // The cell holding a coordinate along an axis, held to the grid: a box that reaches outside still meets
    // every box it overlaps in the outermost cell. A coordinate that divides to no number goes to cell 0.
    int cellOf(int axis, double coordinate) const {
        const double index = std::floor((coordinate - origin[axis]) / cell[axis]);
        if (!(index > 0.0)) {
            return 0;
        }
        return index < cells[axis] - 1 ? static_cast<int>(index) : cells[axis] - 1;
    }

    std::uint64_t hash(int ix, int iy, int iz) const {
        return (static_cast<std::uint64_t>(ix) * static_cast<std::uint64_t>(cells[1]) +
                static_cast<std::uint64_t>(iy)) *
                   static_cast<std::uint64_t>(cells[2]) +
               static_cast<std::uint64_t>(iz);
    }

    // Calls visit with the hash of every cell that the point's box, widened by d, touches: x outermost.
    template <typename Visit> void forEachCell(const double* p, double d, Visit&& visit) const {
        int lo[3];
        int hi[3];
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = cellOf(axis, p[axis] - d);
            hi[axis] = cellOf(axis, p[axis] + d);
        }
        for (int ix = lo[0]; ix <= hi[0]; ++ix) {
            for (int iy = lo[1]; iy <= hi[1]; ++iy) {
                for (int iz = lo[2]; iz <= hi[2]; ++iz) {
                    visit(hash(ix, iy, iz));
                }
            }
        }
    }
};

// Cells along an axis: as many as whole cells of `size` fit, plus one, up to the cap (a count that is not
// a number, from an infinite extent, takes the cap too).
int cellsAlong(double extent, double size) {
    const double whole = extent / size;
    return whole < kMaxCellsPerAxis - 1 ? static_cast<int>(whole) + 1 : kMaxCellsPerAxis;
}

bool searchable(double distance, const std::vector<double>& points, const std::vector<int>& triangles,
                const std::vector<int>& candidates, const std::vector<int>& groups) {
    const std::size_t count = points.size() / 3;
    return !points.empty() && !triangles.empty() && points.size() % 3 == 0 && triangles.size() % 3 == 0 &&
           count <= static_cast<std::size_t>(INT_MAX) && candidates.size() == count &&
           groups.size() == count && std::isfinite(distance);
}

// The scene box is the union of the triangle boxes widened by d; each cell is about the mean widened
// triangle box and never smaller than d. Nothing when no triangle has valid vertex numbers and finite
// corners.
std::optional<Grid> gridOverTriangles(const std::vector<double>& points, const std::vector<int>& triangles,
                                      double d) {
    const auto count = static_cast<int>(points.size() / 3);
    Aabb scene;
    double extentSums[3] = {0.0, 0.0, 0.0};
    int used = 0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const int* corners = &triangles[t];
        const bool usable = std::all_of(corners, corners + 3, [&](int v) {
            return v >= 0 && v < count && isFinitePoint(&points[3 * static_cast<std::size_t>(v)]);
        });
        if (!usable) {
            continue;
        }
        Aabb box = Aabb::fromTriangle(&points[3 * static_cast<std::size_t>(corners[0])],
                                      &points[3 * static_cast<std::size_t>(corners[1])],
                                      &points[3 * static_cast<std::size_t>(corners[2])]);
        box.inflateX(d);
        box.inflateY(d);
        box.inflateZ(d);
        scene.merge(box);
        extentSums[0] += box.extentX();
        extentSums[1] += box.extentY();
        extentSums[2] += box.extentZ();
        ++used;
    }
    if (used == 0) {
        return std::nullopt;
    }
    Grid grid;
    for (int axis = 0; axis < 3; ++axis) {
        const double size = std::max(d, extentSums[axis] / used);
        grid.origin[axis] = scene.min[axis];
        grid.cells[axis] = cellsAlong(scene.extent(axis), size);
        grid.cell[axis] = scene.extent(axis) / grid.cells[axis];
    }
    return grid;
}

// Candidate vertices per bucket, in vertex order, once for every cell of the vertex's box that hashes to
// the bucket: bucket b holds vertices[start[b]] to vertices[start[b + 1] - 1].
struct Buckets {
    std::vector<std::size_t> start;
    std::vector<int> vertices;
};

Buckets bucketCandidates(const Grid& grid, const std::vector<double>& points,
                         const std::vector<int>& candidates, double d, std::size_t bucketCount) {
    const auto takesPart = [&](std::size_t v) { return candidates[v] != 0 && isFinitePoint(&points[3 * v]); };
    Buckets buckets;
    buckets.start.assign(bucketCount + 1, 0);
    for (std::size_t v = 0; v < candidates.size(); ++v) {
        if (takesPart(v)) {
            grid.forEachCell(&points[3 * v], d,
                             [&](std::uint64_t h) { ++buckets.start[h % bucketCount + 1]; });
        }
    }
    for (std::size_t b = 0; b < bucketCount; ++b) {
        buckets.start[b + 1] += buckets.start[b];
    }
    buckets.vertices.resize(buckets.start[bucketCount]);
    std::vector<std::size_t> next(buckets.start.begin(), buckets.start.end() - 1);
    for (std::size_t v = 0; v < candidates.size(); ++v) {
        if (takesPart(v)) {
            grid.forEachCell(&points[3 * v], d, [&](std::uint64_t h) {
                buckets.vertices[next[h % bucketCount]++] = static_cast<int>(v);
            });
        }
    }
    return buckets;
}

// Every two candidates within d share a bucket; a pair met again in a later bucket, or twice in one (two
// cells of a vertex may hash alike), is tested and reported only the first time.
void collectPairs(const Buckets& buckets, const std::vector<double>& points, const std::vector<int>& groups,
                  bool acrossGroupsOnly, double d, std::vector<int>& pairs) {
    std::unordered_set<std::uint64_t> seen;
    const double limit = d * d;
    for (std::size_t b = 0; b + 1 < buckets.start.size(); ++b) {
        for (std::size_t i = buckets.start[b]; i < buckets.start[b + 1]; ++i) {
            for (std::size_t j = i + 1; j < buckets.start[b + 1]; ++j) {
                const int first = buckets.vertices[i];
                const int second = buckets.vertices[j];
                if (first == second || (acrossGroupsOnly && groups[first] == groups[second])) {
                    continue;
                }
                const int lo = std::min(first, second);
                const int hi = std::max(first, second);
                if (!seen.insert(static_cast<std::uint64_t>(lo) << 32 | static_cast<std::uint32_t>(hi))
                         .second) {
                    continue;
                }
                const double* p = &points[3 * static_cast<std::size_t>(lo)];
                const double* q = &points[3 * static_cast<std::size_t>(hi)];
                const double dx = p[0] - q[0];
                const double dy = p[1] - q[1];
                const double dz = p[2] - q[2];
                if (dx * dx + dy * dy + dz * dz <= limit) {
                    pairs.push_back(lo);
                    pairs.push_back(hi);
                }
            }
        }
    }
}

} // namespace

bool FindProximatePairs(std::vector<int>& pairs, double distance, const std::vector<double>& points,
                        const std::vector<int>& triangles, const std::vector<int>& candidates,
                        const std::vector<int>& groups, bool acrossGroupsOnly) {
    if (!searchable(distance, points, triangles, candidates, groups)) {
        return false;
    }
    const double d = std::max(distance, kSmallestDistance);
    const std::optional<Grid> grid = gridOverTriangles(points, triangles, d);
    if (!grid) {
        return false;
    }
    const Buckets buckets =
        bucketCandidates(*grid, points, candidates, d, std::min(triangles.size(), kMaxBuckets));
    pairs.clear();
    collectPairs(buckets, points, groups, acrossGroupsOnly, d, pairs);
    return true;
}
