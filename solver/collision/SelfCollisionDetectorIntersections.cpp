// The intersection analysis of a step and its first stage: every edge of the cloth that pierces a
// triangle of the cloth, found through the triangle's cells in the edge buckets.
//
// Stages of analyzeIntersections:
//   staged search, per triangle          gatherTriangleIntersections   this file
//   merge in triangle order              mergeStagedIntersections      this file
//   paths                                traceIntersectionPaths        SelfCollisionDetectorPaths.cpp
//   region labels of each path           labelPathRegions              SelfCollisionDetectorRegions.cpp
#include "solver/collision/SelfCollisionDetector.h"

#include "solver/ParallelLoops.h"
#include "solver/collision/EdgeTriangleIntersection.h"

namespace {

constexpr int kSearchChunk = 100;

bool sharesVertex(const int* triangle, const int* edge) {
    for (int c = 0; c < 3; ++c) {
        if (triangle[c] == edge[0] || triangle[c] == edge[1]) {
            return true;
        }
    }
    return false;
}

} // namespace

void SelfCollisionDetector::resetIntersectionAnalysis() {
    intersections.reset();
    intersectionsOfTriangle.assign(static_cast<std::size_t>(triangleCount) + 1, 0);
    pathEntries.reset();
    entrySides.reset();
    pathSharedVertices.reset();
    sharedVertexPaths.reset();
    pathCount = 0;
    visited.clear();
    for (VertexSet& set : vertexSets) {
        set.resize(vertexCount);
    }
    labelsSet = false;
    lastPathStart = 0;
}

void SelfCollisionDetector::analyzeIntersections() {
    if (!selfRecovery || !owner) {
        return;
    }
    gathering_intersections();
    traceIntersectionPaths();
}

void SelfCollisionDetector::gathering_intersections() {
    intersections.reset();
    if (gridReady && edgeBuckets) {
        // Each iteration writes only its own triangle's staging and tested lists.
#pragma omp parallel for schedule(dynamic, kSearchChunk) if (triangleCount >= kMinParallelCount)
        for (int t = 0; t < triangleCount; ++t) {
            testedIntersectionEdges[t].reset();
            if (triangleBoxes[t].overlaps(grid.bounds)) {
                gatherTriangleIntersections(t);
            }
        }
    }
    mergeStagedIntersections();
}

void SelfCollisionDetector::gatherTriangleIntersections(int t) {
    const int* corner = &triangles[3 * t];
    const double* x = positions.data();
    const Vector3 p0 = Vector3::at(x, corner[0]);
    const Vector3 p1 = Vector3::at(x, corner[1]);
    const Vector3 p2 = Vector3::at(x, corner[2]);
    const Vector3 normal = cross(p0 - p2, p1 - p2);
    Array<int>& tested = testedIntersectionEdges[t];
    Array<intersection>& staged = triangleRecords[t].intersections;
    grid.forEachBucket(triangleRecords[t].cellRange, [&](int b) {
        const Array<int>& bucket = edgeBuckets[b];
        for (int k = 0; k < bucket.count(); ++k) {
            const int g = bucket.at(k);
            const int* ends = &edges[2 * g];
            if (sharesVertex(corner, ends) || !triangleBoxes[t].overlaps(edgeBoxes[g]) ||
                tested.holdsFromEnd(g)) {
                continue;
            }
            tested.append(g);
            EdgeTrianglePiercing piercing;
            if (!intersectEdgeTriangle(p0, p1, p2, Vector3::at(x, ends[0]), Vector3::at(x, ends[1]), normal,
                                       piercing)) {
                continue;
            }
            intersection found;
            found.triangle = t;
            found.edge = g;
            found.point[0] = piercing.point.x;
            found.point[1] = piercing.point.y;
            found.point[2] = piercing.point.z;
            for (int c = 0; c < 3; ++c) {
                found.weight[c] = piercing.weight[c];
            }
            found.edgeParameter = piercing.edgeParameter;
            staged.append(found);
        }
    });
}

void SelfCollisionDetector::mergeStagedIntersections() {
    for (int t = 0; t < triangleCount; ++t) {
        intersectionsOfTriangle[t] = intersections.count();
        Array<intersection>& staged = triangleRecords[t].intersections;
        for (int k = 0; k < staged.count(); ++k) {
            intersections.append(staged.at(k));
        }
        staged.reset();
    }
    intersectionsOfTriangle[triangleCount] = intersections.count();
}
