// The intersection analysis of a step and its first stage: every edge of the cloth that pierces a
// triangle of the cloth, found through the triangle's cells in the edge buckets.
//
// Stages of analyzeIntersections:
//   staged search, per triangle      CrossingSearch::searchTriangle   this file
//   merge in triangle order          mergeStagedIntersections         this file
//   paths                            traceIntersectionPaths           SelfCollisionDetectorPaths.cpp
//   region labels of each path       labelPathRegions                 SelfCollisionDetectorRegions.cpp
#include "solver/collision/SelfCollisionDetector.h"

#include <algorithm>

#include <omp.h>

#include "solver/ParallelLoops.h"
#include "solver/collision/EdgeTriangleIntersection.h"

namespace {

constexpr int kSearchChunk = 100;

// A triangle of the search and what its tests read, loaded once.
struct SearchTriangle {
    int triangle = -1;
    int corner[3] = {-1, -1, -1};
    Aabb box;
    Vector3 p0;
    Vector3 p1;
    Vector3 p2;
    Vector3 normal;
    // Crossings staged for it by this search.
    int found = 0;
};

bool sharesVertex(const int (&corner)[3], const int* edge) {
    for (int c = 0; c < 3; ++c) {
        if (corner[c] == edge[0] || corner[c] == edge[1]) {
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

// The crossing search of one step: what it reads of the detector, and where it stages what it finds.
struct CrossingSearch {
    const UniformGrid& grid;
    const Array<int>* edgeBuckets;
    const Aabb* edgeBoxes;
    const int* edgeEnds;
    const Aabb* triangleBoxes;
    const int* triangleCorners;
    const double* positions;
    SelfTriangleRecord* triangleRecords;
    // Per triangle, the number of crossings staged.
    int* stagedCounts;

    void searchTriangle(int t, const VisitStamps::Visitor& visit) const {
        stagedCounts[t] = 0;
        if (!triangleBoxes[t].overlaps(grid.bounds)) {
            return;
        }
        SearchTriangle triangle = searchTriangleOf(t);
        walk<1>(triangleRecords[t].cellRange, &triangle, visit);
        stagedCounts[t] = triangle.found;
    }

    SearchTriangle searchTriangleOf(int t) const {
        SearchTriangle triangle;
        triangle.triangle = t;
        std::copy_n(&triangleCorners[3 * t], 3, triangle.corner);
        triangle.box = triangleBoxes[t];
        triangle.p0 = Vector3::at(positions, triangle.corner[0]);
        triangle.p1 = Vector3::at(positions, triangle.corner[1]);
        triangle.p2 = Vector3::at(positions, triangle.corner[2]);
        triangle.normal = cross(triangle.p0 - triangle.p2, triangle.p1 - triangle.p2);
        return triangle;
    }

    // Tests every edge of the range's buckets, at its first meeting, against each of Count triangles:
    // boxes overlapping, no shared vertex, then the exact piercing test. Each triangle's crossings are
    // staged in the order the walk meets their edges.
    template <int Count>
    void walk(const CellRange& range, SearchTriangle* triangles, const VisitStamps::Visitor& visit) const {
        const Aabb* const boxes = edgeBoxes;
        const int* const ends = edgeEnds;
        const double* const x = positions;
        // Written only where an edge pierces.
        EdgeTrianglePiercing piercing;
        grid.forEachBucket(range, [&](int b) {
            // A copy of the visitor of this bucket's own: the marks it writes cannot then alias it.
            const VisitStamps::Visitor firstMeetings = visit;
            const int* const candidates = edgeBuckets[b].items();
            const int candidateCount = edgeBuckets[b].count();
            for (int k = 0; k < candidateCount; ++k) {
                const int g = candidates[k];
                if (!firstMeetings.firstMeeting(g)) {
                    continue;
                }
                const int* const edge = &ends[2 * g];
                for (int m = 0; m < Count; ++m) {
                    SearchTriangle& triangle = triangles[m];
                    if (triangle.box.overlaps(boxes[g]) && !sharesVertex(triangle.corner, edge) &&
                        intersectEdgeTriangle(triangle.p0, triangle.p1, triangle.p2, Vector3::at(x, edge[0]),
                                              Vector3::at(x, edge[1]), triangle.normal, piercing)) {
                        stage(triangle, g, piercing);
                    }
                }
            }
        });
    }

    void stage(SearchTriangle& triangle, int g, const EdgeTrianglePiercing& piercing) const {
        if (triangleRecords[triangle.triangle].intersections.append(
                crossingOf(triangle.triangle, g, piercing))) {
            ++triangle.found;
        }
    }
};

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
        testedIntersectionEdges.reserve(edgeCount, omp_get_max_threads());
        const CrossingSearch search{grid,
                                    edgeBuckets.get(),
                                    edgeBoxes.data(),
                                    edges,
                                    triangleBoxes.data(),
                                    triangles,
                                    positions.data(),
                                    triangleRecords.get(),
                                    intersectionsOfTriangle.data()};
        // Each iteration writes only its own triangle's staging list and count, and its thread's marks.
#pragma omp parallel for schedule(dynamic, kSearchChunk) if (triangleCount >= kMinParallelCount)
        for (int t = 0; t < triangleCount; ++t) {
            search.searchTriangle(t, testedIntersectionEdges.start(omp_get_thread_num()));
        }
    } else {
        std::fill(intersectionsOfTriangle.begin(), intersectionsOfTriangle.end(), 0);
    }
    mergeStagedIntersections();
}

void SelfCollisionDetector::mergeStagedIntersections() {
    // The search left each triangle's count in intersectionsOfTriangle. A step without crossings turns
    // them into first indices (all 0) and touches no triangle record.
    int total = 0;
    for (int t = 0; t < triangleCount; ++t) {
        const int count = intersectionsOfTriangle[t];
        intersectionsOfTriangle[t] = total;
        total += count;
    }
    intersectionsOfTriangle[triangleCount] = total;
    if (total == 0) {
        return;
    }
    // The first indices are taken from what the list holds, so that they stay true should it fail to grow.
    for (int t = 0; t < triangleCount; ++t) {
        const bool staged = intersectionsOfTriangle[t + 1] > intersectionsOfTriangle[t];
        intersectionsOfTriangle[t] = intersections.count();
        if (!staged) {
            continue;
        }
        Array<intersection>& list = triangleRecords[t].intersections;
        for (int k = 0; k < list.count(); ++k) {
            intersections.append(list.at(k));
        }
        list.truncate(0);
    }
    intersectionsOfTriangle[triangleCount] = intersections.count();
}
