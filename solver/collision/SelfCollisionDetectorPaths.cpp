// Intersection paths: the piercings of a step chained into the curves along which two sheets of the
// cloth cut each other, each path closed on itself or, where it reaches the mesh boundary or a vertex the
// two sheets share, turned around at its start and traced the other way.
//
// Stages of traceIntersectionPaths:
//   forget the last step's labels and marks     resetLabels, clearPathMarks   this file
//   one path from each unvisited intersection   tracePath                     this file
//   its next piercing                           nextIntersection              this file
//   its region labels                           labelPathRegions SelfCollisionDetectorRegions.cpp
#include "solver/collision/SelfCollisionDetector.h"

#include <algorithm>

#include "solver/ParallelLoops.h"

namespace {

// A path stops growing after this many entries per intersection; it is still closed and labelled.
constexpr int kEntriesPerIntersection = 10;

template <typename Record> void resetRecordLabels(Record* records, int count) {
#pragma omp parallel for schedule(static) if (count >= kMinParallelCount)
    for (int k = 0; k < count; ++k) {
        records[k].resetLabels();
    }
}

} // namespace

void SelfCollisionDetector::traceIntersectionPaths() {
    clearPathMarks(lastPathStart);
    resetLabels();
    pathCount = 0;
    // The path lists keep their memory from step to step, as the crossing lists do.
    pathEntries.truncate(0);
    entrySides.truncate(0);
    sharedVertexPaths.truncate(0);
    lastPathStart = 0;
    const int n = intersections.count();
    if (n == 0) {
        return;
    }
    visited.assign(static_cast<std::size_t>(n), 0);
    for (int j = 0; j < n; ++j) {
        if (!visited[j]) {
            tracePath(j);
        }
    }
    labelsSet = true;
}

void SelfCollisionDetector::resetLabels() {
    // A step that found no path left every list empty and every flag down.
    if (!labelsSet) {
        return;
    }
    resetRecordLabels(vertexRecords.get(), vertexCount);
    resetRecordLabels(edgeRecords.get(), edgeCount);
    resetRecordLabels(triangleRecords.get(), triangleCount);
    for (int v = 0; v < vertexCount; ++v) {
        vertexRecords[v].intersecting = false;
    }
    labelsSet = false;
}

void SelfCollisionDetector::clearPathMarks(int firstEntry) {
    for (int k = firstEntry; k < pathEntries.count(); ++k) {
        const intersection& entry = pathEntries.at(k);
        if (isPathCrossing(entry, triangleCount)) {
            edgeRecords[entry.edge].pathHits = 0;
            edgeRecords[entry.edge].side = 0;
        }
    }
    for (int k = 0; k < pathSharedVertices.count(); ++k) {
        vertexRecords[pathSharedVertices.at(k)].onPath = false;
    }
    pathSharedVertices.truncate(0);
}

void SelfCollisionDetector::tracePath(int j) {
    clearPathMarks(lastPathStart);
    const int n = intersections.count();
    const int label = pathCount;
    const int start = pathEntries.count();
    lastPathStart = start;
    const intersection& first = intersections.at(j);
    appendEntry(first, 1);
    edgeRecords[first.edge].pathHits += 1;

    const auto entryLimitReached = [&] {
        return static_cast<long long>(pathEntries.count()) >=
               static_cast<long long>(kEntriesPerIntersection) * n;
    };
    int m = nextIntersection(first, j, label);
    bool turned = false;
    while (m != n && !visited[m] && !entryLimitReached()) {
        if (m == j) {
            // A dead end: the first time, the path continues from its start the other way.
            if (turned) {
                visited[j] = 1;
                break;
            }
            appendSeparator();
            appendEntry(first, 1);
            turned = true;
        } else {
            visited[m] = 1;
        }
        m = nextIntersection(intersections.at(m), j, label);
    }
    if (!turned) {
        // The copy of the start closes the loop.
        appendEntry(first, 1);
    }
    appendSeparator();
    labelPathRegions(label, start);
    ++pathCount;
}

void SelfCollisionDetector::appendEntry(const intersection& entry, std::uint8_t side) {
    // The two lists stay aligned: an entry whose side cannot be stored is dropped whole.
    const int count = pathEntries.count();
    if (pathEntries.append(entry) && !entrySides.append(side)) {
        pathEntries.truncate(count);
    }
}

void SelfCollisionDetector::appendSeparator() {
    intersection separator;
    separator.triangle = triangleCount;
    separator.edge = edgeCount;
    appendEntry(separator, 1);
}

void SelfCollisionDetector::appendVertexMarker(int w) {
    intersection marker;
    marker.triangle = triangleCount + 1;
    marker.edge = w;
    for (int a = 0; a < 3; ++a) {
        marker.point[a] = positions[3 * static_cast<std::size_t>(w) + a];
    }
    appendEntry(marker, 1);
}

int SelfCollisionDetector::nextIntersection(const intersection& current, int start, int label) {
    const NextIntersection next = findNextIntersection(current, start);
    if (next.kind != Continuation::None) {
        const std::uint8_t lastSide = entrySides.last();
        const std::uint8_t side = next.kind == Continuation::SameTriangle ? lastSide : lastSide ^ 1;
        const intersection& found = intersections.at(next.index);
        appendEntry(found, side);
        edgeRecords[found.edge].pathHits += 1;
        return next.index;
    }
    const int w = sharedVertexAt(current);
    if (w >= 0) {
        vertexRecords[w].onPath = true;
        appendVertexMarker(w);
        pathSharedVertices.append(w);
        if (!sharedVertexPaths.holdsFromEnd(label)) {
            sharedVertexPaths.append(label);
        }
        return start;
    }
    // A piercing edge inside the mesh with no continuation closes a loop; one on the boundary is a dead end.
    return edgeTriangles[2 * current.edge + 1] >= 0 ? intersections.count() : start;
}

namespace {

// The other edges of the triangles on either side of a piercing edge: where the path may go on within
// the same pierced triangle.
struct CandidateEdges {
    int edges[4] = {-1, -1, -1, -1};
    int count = 0;

    bool holds(int edge) const { return std::find(edges, edges + count, edge) != edges + count; }
};

CandidateEdges candidateEdges(const int* triangleEdges, int edge, int c, int b) {
    CandidateEdges candidates;
    for (int l = 0; l < 3 && candidates.count < 4; ++l) {
        const int own = triangleEdges[3 * c + l];
        if (own != edge) {
            candidates.edges[candidates.count++] = own;
        }
        if (b >= 0 && candidates.count < 4) {
            const int neighbour = triangleEdges[3 * b + l];
            if (neighbour != edge) {
                candidates.edges[candidates.count++] = neighbour;
            }
        }
    }
    return candidates;
}

} // namespace

SelfCollisionDetector::NextIntersection
SelfCollisionDetector::findNextIntersection(const intersection& current, int start) const {
    const int d = current.triangle;
    const int c = edgeTriangles[2 * current.edge];
    const int b = edgeTriangles[2 * current.edge + 1];
    const CandidateEdges candidates = candidateEdges(triangleEdges, current.edge, c, b);
    const auto firstOf = [&](int triangle, auto accept) {
        for (int i = intersectionsOfTriangle[triangle]; i < intersectionsOfTriangle[triangle + 1]; ++i) {
            if (!visited[i] && i != start && accept(intersections.at(i))) {
                return i;
            }
        }
        return -1;
    };
    // The intersections are grouped by triangle in index order, so the first in index order is the first
    // in the lowest triangle that holds one.
    const int sameTriangle =
        firstOf(d, [&](const intersection& next) { return candidates.holds(next.edge); });
    if (sameTriangle >= 0) {
        return {sameTriangle, Continuation::SameTriangle};
    }
    const int* edgesOfD = &triangleEdges[3 * d];
    const auto piercesFromD = [&](const intersection& next) {
        return next.edge == edgesOfD[0] || next.edge == edgesOfD[1] || next.edge == edgesOfD[2];
    };
    for (const int triangle : {std::min(c, b), std::max(c, b)}) {
        const int across = triangle >= 0 ? firstOf(triangle, piercesFromD) : -1;
        if (across >= 0) {
            return {across, Continuation::OtherSheet};
        }
    }
    return {};
}

int SelfCollisionDetector::sharedVertexAt(const intersection& current) const {
    const int c = edgeTriangles[2 * current.edge];
    const int b = edgeTriangles[2 * current.edge + 1];
    const int* dCorners = &triangles[3 * current.triangle];
    const int* cCorners = &triangles[3 * c];
    for (int u = 0; u < 3; ++u) {
        for (int t = 0; t < 3; ++t) {
            if (cCorners[u] == dCorners[t]) {
                return cCorners[u];
            }
            if (b >= 0 && triangles[3 * b + u] == dCorners[t]) {
                return triangles[3 * b + u];
            }
        }
    }
    return -1;
}
