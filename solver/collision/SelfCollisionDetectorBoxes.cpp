// The detector's element boxes, its uniform grid over the cloth, the triangle and edge cell ranges and
// the vertex and edge bucket tables, rebuilt from the current positions at every step.
//
// Stages of updateBoxes (all in this file):
//   triangle boxes, grid box, mean extent, vertex boxes   bound_tri
//   edge boxes                                            boxEdges
//   grid sizing                                           making_bounding_box (UniformGrid::size)
//   triangle cell ranges                                  rangeTriangles
//   vertex buckets, in vertex order on every thread       hashVertices
//   edge buckets and ranges, in edge order on every thread hashEdges
#include "solver/collision/SelfCollisionDetector.h"

#include <algorithm>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"

void SelfCollisionDetector::updateBoxes(const double* currentPositions) {
    if (!owner || !currentPositions) {
        return;
    }
    std::copy_n(currentPositions, positions.size(), positions.begin());
    making_bounding_box();
}

void SelfCollisionDetector::making_bounding_box() {
    bound_tri();
    boxEdges();
    rangeTriangles();
    hashVertices();
    hashEdges();
}

void SelfCollisionDetector::bound_tri() {
    const double* x = positions.data();
    // Each box is written by one iteration; the grid box and the sums are then gathered in triangle order,
    // so that they do not depend on the number of threads.
#pragma omp parallel for schedule(static) if (triangleCount >= kMinParallelCount)
    for (int t = 0; t < triangleCount; ++t) {
        if (!triangleTakesPart(t)) {
            continue;
        }
        const int* corner = &triangles[3 * t];
        Aabb box = Aabb::fromTriangle(x + 3 * corner[0], x + 3 * corner[1], x + 3 * corner[2]);
        box.inflate(boxMargin * std::max({boxFactor(corner[0]), boxFactor(corner[1]), boxFactor(corner[2])}));
        triangleBoxes[t] = box;
    }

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

#pragma omp parallel for schedule(static) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        vertexBoxes[v] = Aabb::fromPoint(x + 3 * v);
        vertexBoxes[v].inflate(boxMargin * boxFactor(v));
    }
}

void SelfCollisionDetector::boxEdges() {
    const double* x = positions.data();
#pragma omp parallel for schedule(static) if (edgeCount >= kMinParallelCount)
    for (int e = 0; e < edgeCount; ++e) {
        if (!edgeTakesPart(e)) {
            continue;
        }
        const int* end = &edges[2 * e];
        edgeBoxes[e] = Aabb::fromSegment(x + 3 * end[0], x + 3 * end[1]);
        edgeBoxes[e].inflate(boxMargin * std::max(boxFactor(end[0]), boxFactor(end[1])));
    }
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
    vertexBucketFill.fill<Array<int>>(
        vertexBuckets.get(), grid.hashSize, vertexCount,
        [this](int v, const auto& enter) {
            if (vertexTakesPart(v) && vertexBoxes[v].overlaps(grid.bounds)) {
                grid.forEachBucket(grid.rangeOf(vertexBoxes[v]), enter);
            }
        },
        [](int, int) { return true; });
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
    edgeBucketFill.fill<Array<int>>(
        edgeBuckets.get(), grid.hashSize, edgeCount,
        [this](int e, const auto& enter) {
            if (edgeTakesPart(e) && edgeBoxes[e].overlaps(grid.bounds)) {
                edgeRecords[e].cellRange = grid.rangeOf(edgeBoxes[e]);
                grid.forEachBucket(edgeRecords[e].cellRange, enter);
            }
        },
        [](int, int) { return true; });
}
