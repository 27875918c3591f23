// The detector's element boxes, its uniform grid over the cloth, the triangle and edge cell ranges and
// the vertex and edge bucket tables, rebuilt from the current positions at every step.
//
// Stages of updateBoxes (all in this file):
//   triangle, vertex and edge boxes, position copy        bound_tri
//   grid box, mean extent, grid sizing (beside the above) sizeGrid (UniformGrid::size)
//   triangle cell ranges                                  rangeTriangles
//   vertex buckets, in vertex order on every thread       hashVertices
//   edge buckets and ranges, in edge order on every thread hashEdges
#include "solver/collision/SelfCollisionDetector.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"

namespace {

// Vertices and edges per chunk of their box loops, which share the team with the grid's serial sum.
constexpr int kBoxChunk = 1024;
// Buckets per block of the merge of the threads' start sets.
constexpr int kStartsBlock = 4096;

// For a set of axes S (axis a as bit a), the mask of all its subsets: bit s is set for every s within S.
constexpr std::array<std::uint8_t, 8> kSubsetsOf = [] {
    std::array<std::uint8_t, 8> subsets{};
    for (int set = 0; set < 8; ++set) {
        for (int s = 0; s < 8; ++s) {
            if ((s & ~set) == 0) {
                subsets[set] |= static_cast<std::uint8_t>(1 << s);
            }
        }
    }
    return subsets;
}();

// Enters an element into the buckets of its cell range; with `starts`, the thread's row of start sets, it
// also notes in each bucket the axes on which the element's walk starts there.
template <typename Enter>
void enterNotingStarts(const UniformGrid& grid, const CellRange& range, std::uint8_t* starts,
                       const Enter& enter) {
    if (starts == nullptr) {
        grid.forEachBucket(range, enter);
        return;
    }
    grid.forEachBucketAndFirsts(range, [&](int b, int firsts) {
        enter(b);
        starts[b] |= kSubsetsOf[firsts];
    });
}

} // namespace

void SelfCollisionDetector::updateBoxes(const double* currentPositions) {
    if (!owner || !currentPositions) {
        return;
    }
    making_bounding_box(currentPositions);
}

void SelfCollisionDetector::making_bounding_box(const double* currentPositions) {
    bound_tri(currentPositions);
    rangeTriangles();
    hashVertices();
    hashEdges();
}

// Boxes are read from the caller's positions, equal to the copy made beside them, so that the copy need not
// be finished first. Each box is written by one iteration.
void SelfCollisionDetector::bound_tri(const double* x) {
#pragma omp parallel if (triangleCount >= kMinParallelCount)
    {
#pragma omp for schedule(static)
        for (int t = 0; t < triangleCount; ++t) {
            if (!triangleTakesPart(t)) {
                continue;
            }
            const int* corner = &triangles[3 * t];
            Aabb box = Aabb::fromTriangle(x + 3 * corner[0], x + 3 * corner[1], x + 3 * corner[2]);
            box.inflate(boxMargin *
                        std::max({boxFactor(corner[0]), boxFactor(corner[1]), boxFactor(corner[2])}));
            triangleBoxes[t] = box;
        }
        // One thread sizes the grid from the triangle boxes while the others copy the positions and box the
        // vertices and edges, which the grid does not need: the serial sum then costs little of the stage.
#pragma omp single nowait
        sizeGrid();
#pragma omp for schedule(dynamic, kBoxChunk) nowait
        for (int v = 0; v < vertexCount; ++v) {
            std::copy_n(x + 3 * v, 3, &positions[3 * static_cast<std::size_t>(v)]);
            vertexBoxes[v] = Aabb::fromPoint(x + 3 * v);
            vertexBoxes[v].inflate(boxMargin * boxFactor(v));
        }
#pragma omp for schedule(dynamic, kBoxChunk) nowait
        for (int e = 0; e < edgeCount; ++e) {
            if (!edgeTakesPart(e)) {
                continue;
            }
            const int* end = &edges[2 * e];
            edgeBoxes[e] = Aabb::fromSegment(x + 3 * end[0], x + 3 * end[1]);
            edgeBoxes[e].inflate(boxMargin * std::max(boxFactor(end[0]), boxFactor(end[1])));
        }
    }
}

// The grid box and the mean extent are gathered in triangle order, so that the cell size, and with it
// every pair, does not depend on the number of threads.
void SelfCollisionDetector::sizeGrid() {
    Aabb bounds;
    double extentSums[3] = {0.0, 0.0, 0.0};
    int counted = 0;
    for (int t = 0; t < triangleCount; ++t) {
        const int* corner = &triangles[3 * t];
        // Pinned cloth does not widen the grid.
        const bool held = owner->constraintFlag[corner[0]] == 1 && owner->constraintFlag[corner[1]] == 1 &&
                          owner->constraintFlag[corner[2]] == 1;
        if (!triangleTakesPart(t) || held) {
            continue;
        }
        bounds.merge(triangleBoxes[t]);
        for (int a = 0; a < 3; ++a) {
            extentSums[a] += triangleBoxes[t].extent(a);
        }
        ++counted;
    }
    gridReady = counted > 0;
    const double meanExtent[3] = {extentSums[0] / std::max(counted, 1), extentSums[1] / std::max(counted, 1),
                                  extentSums[2] / std::max(counted, 1)};
    grid.size(bounds, meanExtent);
}

void SelfCollisionDetector::rangeTriangles() {
    if (!gridReady) {
        return;
    }
#pragma omp parallel for schedule(static) if (triangleCount >= kMinParallelCount)
    for (int t = 0; t < triangleCount; ++t) {
        if (triangleTakesPart(t) && triangleBoxes[t].overlaps(grid.bounds)) {
            triangleRecords[t].cellRange = grid.rangeOf(triangleBoxes[t]);
        }
    }
}

void SelfCollisionDetector::resetBuckets(Array<int>* buckets) {
    const int count = grid.hashSize;
#pragma omp parallel for schedule(static) if (count >= kMinParallelCount)
    for (int b = 0; b < count; ++b) {
        buckets[b].reset();
    }
}

void SelfCollisionDetector::hashVertices() {
    if (!vertexBuckets) {
        return;
    }
    resetBuckets(vertexBuckets.get());
    if (!gridReady) {
        return;
    }
    // Only the buckets that cells map onto can receive a vertex (the others were emptied above), and the
    // fill shares them out among the threads: naming all of them would leave the threads given only unused
    // buckets with nothing to do when the grid has fewer cells than buckets.
    resetThreadStarts();
    vertexBucketFill.fill<Array<int>>(
        vertexBuckets.get(), grid.bucketsInUse(), vertexCount,
        [this](int v, const auto& enter) {
            if (vertexTakesPart(v) && vertexBoxes[v].overlaps(grid.bounds)) {
                enterNotingStarts(grid, grid.rangeOf(vertexBoxes[v]), threadStartsOf(omp_get_thread_num()),
                                  enter);
            }
        },
        [](int, int) { return true; });
    mergeThreadStarts(vertexBucketStarts);
}

void SelfCollisionDetector::hashEdges() {
    if (!edgeBuckets) {
        return;
    }
    resetBuckets(edgeBuckets.get());
    if (!gridReady) {
        return;
    }
    // Every bucket lists its edges in edge order: the edge-edge search finds an edge's partners by a binary
    // search of each bucket.
    resetThreadStarts();
    edgeBucketFill.fill<Array<int>>(
        edgeBuckets.get(), grid.bucketsInUse(), edgeCount,
        [this](int e, const auto& enter) {
            if (edgeTakesPart(e) && edgeBoxes[e].overlaps(grid.bounds)) {
                edgeRecords[e].cellRange = grid.rangeOf(edgeBoxes[e]);
                enterNotingStarts(grid, edgeRecords[e].cellRange, threadStartsOf(omp_get_thread_num()), enter);
            }
        },
        [](int, int) { return true; });
    mergeThreadStarts(edgeBucketStarts);
}

// A walk meets a partner first on each axis either in its own first column or in the partner's: so where a
// walk has left its first column on some axes, only partners whose walks start in that cell on all those
// axes can be new to it, and the pair search skips the buckets that hold none. The fills record, per
// bucket, the sets of axes on which its entries start there. This holds only while a bucket stands for one
// cell; with more cells than buckets nothing is noted or skipped.
void SelfCollisionDetector::resetThreadStarts() {
    bucketStartsKnown = grid.cellsAreBuckets();
    if (!bucketStartsKnown) {
        return;
    }
    const std::size_t row = static_cast<std::size_t>(grid.hashSize);
    const int threads = omp_get_max_threads();
    if (threadStarts.size() < row * threads) {
        threadStarts.resize(row * threads);
    }
    const int used = grid.bucketsInUse();
#pragma omp parallel for schedule(static) if (threads > 1 && used >= kMinParallelCount)
    for (int t = 0; t < threads; ++t) {
        std::fill_n(threadStartsOf(t), used, std::uint8_t{0});
    }
}

// Each bucket's sets are the union of what every thread's elements marked in it: the same on any number of
// threads. Taken in blocks of buckets, row after row, so that the union runs over whole runs of bytes.
void SelfCollisionDetector::mergeThreadStarts(std::vector<std::uint8_t>& starts) {
    if (!bucketStartsKnown) {
        return;
    }
    const int threads = omp_get_max_threads();
    const int used = grid.bucketsInUse();
    const int blocks = (used + kStartsBlock - 1) / kStartsBlock;
#pragma omp parallel for schedule(static) if (used >= kMinParallelCount)
    for (int block = 0; block < blocks; ++block) {
        const int first = block * kStartsBlock;
        const int end = std::min(used, first + kStartsBlock);
        std::copy(threadStartsOf(0) + first, threadStartsOf(0) + end, starts.begin() + first);
        for (int t = 1; t < threads; ++t) {
            const std::uint8_t* const row = threadStartsOf(t);
            for (int b = first; b < end; ++b) {
                starts[b] |= row[b];
            }
        }
    }
}
