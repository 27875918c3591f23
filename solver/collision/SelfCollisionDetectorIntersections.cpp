// The intersection analysis of a step and its first stage: every edge of the cloth that pierces a
// triangle of the cloth, found through the triangle's cells in the edge buckets.
//
// Stages of analyzeIntersections:
//   staged search, per triangle          gatherTriangleIntersections   this file
//   merge in triangle order              mergeStagedIntersections      this file
//   paths                                traceIntersectionPaths        SelfCollisionDetectorPaths.cpp
//   region labels of each path           labelPathRegions              SelfCollisionDetectorRegions.cpp
#include "solver/collision/SelfCollisionDetector.h"

#include <omp.h>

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

intersection crossingOf(int t, int g, const EdgeTrianglePiercing& piercing) {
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
    return found;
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
    // The detector's lists keep their memory from step to step: a tangle found once tends to stay a few
    // steps, and regrowing the lists every step would cost an allocation per list.
    intersections.truncate(0);
    if (gridReady && edgeBuckets) {
        testedIntersectionEdges.resize(static_cast<std::size_t>(omp_get_max_threads()));
        for (VisitMarks& marks : testedIntersectionEdges) {
            marks.resize(edgeCount);
        }
        // Each iteration writes only its own triangle's staging list and its thread's marks.
#pragma omp parallel for schedule(dynamic, kSearchChunk) if (triangleCount >= kMinParallelCount)
        for (int t = 0; t < triangleCount; ++t) {
            if (triangleBoxes[t].overlaps(grid.bounds)) {
                gatherTriangleIntersections(t, testedIntersectionEdges[omp_get_thread_num()]);
            }
        }
    }
    mergeStagedIntersections();
}

void SelfCollisionDetector::gatherTriangleIntersections(int t, VisitMarks& tested) {
    const int* corner = &triangles[3 * t];
    const Aabb box = triangleBoxes[t];
    const double* x = positions.data();
    const Vector3 p0 = Vector3::at(x, corner[0]);
    const Vector3 p1 = Vector3::at(x, corner[1]);
    const Vector3 p2 = Vector3::at(x, corner[2]);
    const Vector3 normal = cross(p0 - p2, p1 - p2);
    // Read through locals: the search meets each edge in every cell it shares with the triangle, and the
    // marks it writes could otherwise alias what the compiler would have to read again.
    const int* const edgeEnds = edges;
    const Aabb* const boxes = edgeBoxes.data();
    const VisitMarks::Visit visit = tested.beginVisit();
    Array<intersection>& staged = triangleRecords[t].intersections;
    grid.forEachBucket(triangleRecords[t].cellRange, [&](int b) {
        const Array<int>& bucket = edgeBuckets[b];
        const int* const candidates = bucket.items();
        const int count = bucket.count();
        for (int k = 0; k < count; ++k) {
            const int g = candidates[k];
            const int* ends = &edgeEnds[2 * g];
            // Only an edge's first meeting goes on to the box test, the cheapest that turns candidates away.
            if (!visit.markFirstMeeting(g) || !box.overlaps(boxes[g]) || sharesVertex(corner, ends)) {
                continue;
            }
            EdgeTrianglePiercing piercing;
            if (!intersectEdgeTriangle(p0, p1, p2, Vector3::at(x, ends[0]), Vector3::at(x, ends[1]), normal,
                                       piercing)) {
                continue;
            }
            staged.append(crossingOf(t, g, piercing));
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
        staged.truncate(0);
    }
    intersectionsOfTriangle[triangleCount] = intersections.count();
}
