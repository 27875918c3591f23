// The intersection analysis of a step and its first stage: every edge of the cloth that pierces a
// triangle of the cloth, found through the triangle's cells in the edge buckets.
//
// Stages of analyzeIntersections:
//   staged search, per pair          CrossingSearch::searchPair       this file
//   each triangle's crossings in the order of its own cells
//                                    orderAsWalkMeets                 WalkOrder.cpp
//   merge in triangle order          mergeStagedIntersections         this file
//   paths                            traceIntersectionPaths           SelfCollisionDetectorPaths.cpp
//   region labels of each path       labelPathRegions                 SelfCollisionDetectorRegions.cpp
#include "solver/collision/SelfCollisionDetector.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include <omp.h>

#include "solver/ParallelLoops.h"
#include "solver/collision/EdgeTriangleIntersection.h"
#include "solver/collision/WalkOrder.h"

namespace {

// The search takes triangles in pairs of neighbours in index order: the two halves of a quad in most
// meshes, which share nearly all their cells, so that one walk meets each bucket's edges once for both.
constexpr int kPairsPerChunk = 50;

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

// The number of cells forEachBucket visits for `range`.
std::int64_t visitedCellCount(const UniformGrid& grid, const CellRange& range) {
    std::int64_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        const std::int64_t span = std::int64_t{range[3 + a]} - range[a] + 1;
        cells *= std::clamp<std::int64_t>(span, 0, grid.dims[a]);
    }
    return cells;
}

CellRange rangeHolding(const CellRange& a, const CellRange& b) {
    return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::min(a[2], b[2]),
            std::max(a[3], b[3]), std::max(a[4], b[4]), std::max(a[5], b[5])};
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
    const SelfVertexRecord* vertexRecords;
    SelfTriangleRecord* triangleRecords;
    // Per triangle, the number of crossings staged.
    int* stagedCounts;

    // Stages the crossings of triangles first and first + 1 (where there is one) with the marks of
    // `thread`, and their counts.
    void searchPair(int first, int end, VisitStamps& firstMeetings, int thread) const {
        SearchTriangle pair[2];
        int count = 0;
        for (int t = first; t < end; ++t) {
            stagedCounts[t] = 0;
            if (triangleBoxes[t].overlaps(grid.bounds)) {
                pair[count++] = searchTriangleOf(t);
            }
        }
        if (count == 2 && searchTogether(pair, firstMeetings.start(thread))) {
            return;
        }
        for (int m = 0; m < count; ++m) {
            walk<1>(triangleRecords[pair[m].triangle].cellRange, &pair[m], firstMeetings.start(thread));
            stagedCounts[pair[m].triangle] = pair[m].found;
        }
    }

    // Walks the cells of both triangles at once, unless that visits more cells than walking each alone:
    // neighbours in index order need not be neighbours in the mesh. Returns whether it walked.
    bool searchTogether(SearchTriangle (&pair)[2], const VisitStamps::Visitor& visit) const {
        const CellRange& firstCells = triangleRecords[pair[0].triangle].cellRange;
        const CellRange& secondCells = triangleRecords[pair[1].triangle].cellRange;
        const CellRange both = rangeHolding(firstCells, secondCells);
        if (visitedCellCount(grid, both) >
            visitedCellCount(grid, firstCells) + visitedCellCount(grid, secondCells)) {
            return false;
        }
        passSharedVertexEdges(pair, visit);
        walk<2>(both, pair, visit);
        for (const SearchTriangle& triangle : pair) {
            // The walk met the edges in its own order, and maybe some that this triangle's cells do not hold.
            SelfTriangleRecord& record = triangleRecords[triangle.triangle];
            if (triangle.found > 0) {
                stagedCounts[triangle.triangle] =
                    orderAsWalkMeets(grid, edgeBuckets, record.cellRange, record.intersections);
            }
        }
        return true;
    }

    // Marks the edges at the vertices both triangles hold as met, so that the walk passes them by: such
    // an edge shares a vertex with both. Any other edge at a shared vertex is still turned away by the
    // shared-vertex test.
    void passSharedVertexEdges(const SearchTriangle (&pair)[2], const VisitStamps::Visitor& visit) const {
        for (const int v : pair[0].corner) {
            if (std::find(std::begin(pair[1].corner), std::end(pair[1].corner), v) ==
                std::end(pair[1].corner)) {
                continue;
            }
            const Array<int>& incident = vertexRecords[v].edges;
            for (int k = 0; k < incident.count(); ++k) {
                visit.firstMeeting(incident.at(k));
            }
        }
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
        visitStamps.reserve(edgeCount, omp_get_max_threads());
        const CrossingSearch search{grid,
                                    edgeBuckets.get(),
                                    edgeBoxes.data(),
                                    edges,
                                    triangleBoxes.data(),
                                    triangles,
                                    positions.data(),
                                    vertexRecords.get(),
                                    triangleRecords.get(),
                                    intersectionsOfTriangle.data()};
        const int pairCount = (triangleCount + 1) / 2;
        // Each iteration writes only its own triangles' staging lists and counts, and its thread's marks.
#pragma omp parallel for schedule(dynamic, kPairsPerChunk) if (triangleCount >= kMinParallelCount)
        for (int pair = 0; pair < pairCount; ++pair) {
            search.searchPair(2 * pair, std::min(2 * pair + 2, triangleCount), visitStamps,
                              omp_get_thread_num());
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
