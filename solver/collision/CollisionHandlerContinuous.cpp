// The continuous tests of the correction passes on the handler's elements, and the cell routines that pick
// the pairs of one grid bucket, test them and hand their hits to the responses or, in fail-safe mode, to
// the impact zones.
#include "solver/collision/CollisionHandler.h"

#include <algorithm>
#include <cstdint>

#include "solver/ClothSolver.h"
#include "solver/collision/AscendingSearch.h"
#include "solver/collision/ColliderSet.h"

namespace {

// Whether two region ids keep their elements apart: both set and different.
bool regionsDiffer(int a, int b) {
    return a != 0 && b != 0 && a != b;
}

} // namespace

MovingPoint CollisionHandler::clothPoint(int v) const {
    return {Vector3::at(startPositions, v), Vector3::at(displacement.data(), v)};
}

MovingPoint CollisionHandler::colliderPoint(int c) const {
    return {Vector3::at(colliders->previousPositions(), c), colliders->displacement(c)};
}

ContinuousContact CollisionHandler::ccdVertexColliderTriangle(int c, int v) const {
    const int* corner = &colliders->triangles[3 * c];
    const MovingPoint triangle[3] = {colliderPoint(corner[0]), colliderPoint(corner[1]),
                                     colliderPoint(corner[2])};
    return vertexTriangleContact(triangle, clothPoint(v), contactDistance);
}

ContinuousContact CollisionHandler::ccdEdgeColliderEdge(int e, int u) const {
    const int* end = &edges[2 * e];
    const int* colliderEnd = &colliders->edges[2 * u];
    const MovingPoint cloth[2] = {clothPoint(end[0]), clothPoint(end[1])};
    const MovingPoint collider[2] = {colliderPoint(colliderEnd[0]), colliderPoint(colliderEnd[1])};
    return edgeEdgeContact(cloth, collider, contactDistance);
}

ContinuousContact CollisionHandler::ccdSelfVertexTriangle(int t, int v) const {
    const int* corner = &triangles[3 * t];
    const MovingPoint triangle[3] = {clothPoint(corner[0]), clothPoint(corner[1]), clothPoint(corner[2])};
    return vertexTriangleContact(triangle, clothPoint(v), contactDistance);
}

ContinuousContact CollisionHandler::ccdColliderVertexTriangle(int t, int c) const {
    const int* corner = &triangles[3 * t];
    const MovingPoint triangle[3] = {clothPoint(corner[0]), clothPoint(corner[1]), clothPoint(corner[2])};
    return vertexTriangleContact(triangle, colliderPoint(c), contactDistance);
}

ContinuousContact CollisionHandler::ccdSelfEdgeEdge(int e, int f) const {
    const MovingPoint first[2] = {clothPoint(edges[2 * e]), clothPoint(edges[2 * e + 1])};
    const MovingPoint second[2] = {clothPoint(edges[2 * f]), clothPoint(edges[2 * f + 1])};
    return edgeEdgeContact(first, second, contactDistance);
}

int CollisionHandler::selfVertexTriangleInCell(int bucket, int t, VisitStamps::Visitor& met) {
    const int* corner = &triangles[3 * t];
    const int* region = solver->collisionRegionMap.data();
    const bool triangleMoved = triangleActive(t);
    const Aabb& triangleBox = triangleBoxes[t];
    // Nearly every candidate is turned away by the first tests: the arrays they read are held in locals,
    // which the stores of the visit stamps would otherwise make the loop load again for each candidate.
    const std::uint8_t* const moved = involved.data();
    const Aabb* const boxes = vertexBoxes.data();
    const IntList& candidates = clothVertexBuckets[bucket];
    const int* const partners = candidates.items();
    const int partnerCount = candidates.count();
    int hits = 0;
    for (int k = 0; k < partnerCount; ++k) {
        const int v = partners[k];
        // A later pass retests a pair only when one of its sides moved in the pass before. That test and
        // the box test turn most candidates of a bucket away, so they come before the lookups.
        if (v == corner[0] || v == corner[1] || v == corner[2] || !(triangleMoved || moved[v]) ||
            !boxes[v].overlaps(triangleBox) || !solver->selfCollisionVertexFlags[v] ||
            !solver->selfVertexTriangleEnabled(v, t) || !met.firstMeeting(v) ||
            regionsDiffer(region[v], region[corner[0]]) || regionsDiffer(region[v], region[corner[1]]) ||
            regionsDiffer(region[v], region[corner[2]]) ||
            solver->detector.intersectionStateVertexTriangle(v, t) != 0) {
            continue;
        }
        const ContinuousContact hit = ccdSelfVertexTriangle(t, v);
        if (!hit.hit) {
            continue;
        }
        ++hits;
        if (failSafeMode) {
            recordZoneHit({v, corner[0], corner[1], corner[2]});
        } else {
            impulseSelfVertexTriangle(t, v, hit);
        }
    }
    return hits;
}

int CollisionHandler::firstEdgeCandidate(const IntList& candidates, int e) const {
    if (passIndex != 0) {
        return 0;
    }
    // Pass 0 fills each bucket in ascending edge order and every edge moved, so the candidates at or below
    // `e` are all turned away: a search skips them rather than a read of each.
    return countAtOrBelow(candidates.items(), candidates.count(), e);
}

int CollisionHandler::selfEdgeEdgeInCell(int bucket, int e, VisitStamps::Visitor& met) {
    // Held in locals for the reason the vertex-triangle routine gives.
    const int* const edgeEnds = edges;
    const Aabb* const boxes = edgeBoxes.data();
    const int* end = &edgeEnds[2 * e];
    const int* region = solver->collisionRegionMap.data();
    const Aabb& edgeBox = boxes[e];
    const IntList& candidates = clothEdgeBuckets[bucket];
    const int* const partners = candidates.items();
    const int partnerCount = candidates.count();
    int hits = 0;
    for (int k = firstEdgeCandidate(candidates, e); k < partnerCount; ++k) {
        const int f = partners[k];
        const int* other = &edgeEnds[2 * f];
        // Between two edges that both moved the pair is tested once, from the lower edge; an edge that did
        // not move never visits, so its pairs with moved edges are tested from the moved side. Most
        // candidates that pass the box test are the edge's neighbours, so the shared-vertex test, which
        // reads the candidate's ends alone, comes first; the box test turns most others away before the
        // lookups.
        if (f == e || (f < e && edgeActive(f)) || other[0] == end[0] || other[0] == end[1] ||
            other[1] == end[0] || other[1] == end[1] || !edgeBox.overlaps(boxes[f]) ||
            !solver->selfCollisionEdgeFlags[f] || !solver->selfEdgeEdgeEnabled(e, f) ||
            !met.firstMeeting(f) || regionsDiffer(region[end[0]], region[other[0]]) ||
            regionsDiffer(region[end[0]], region[other[1]]) ||
            regionsDiffer(region[end[1]], region[other[0]]) ||
            regionsDiffer(region[end[1]], region[other[1]]) ||
            solver->detector.intersectionStateEdgeEdge(e, f) != 0) {
            continue;
        }
        const ContinuousContact hit = ccdSelfEdgeEdge(e, f);
        if (!hit.hit) {
            continue;
        }
        ++hits;
        if (failSafeMode) {
            recordZoneHit({end[0], end[1], other[0], other[1]});
        } else {
            impulseSelfEdgeEdge(e, f, hit);
        }
    }
    return hits;
}

void CollisionHandler::colliderVertexTriangleInCell(int bucket, int t, VisitStamps::Visitor& met) {
    const ColliderSet& set = *colliders;
    const int* corner = &triangles[3 * t];
    const int* side = &solver->triangleEdges[3 * t];
    const int* region = solver->collisionRegionMap.data();
    const int r = region[corner[0]];
    const double cornerMax =
        std::max({vertexPriorityMax[corner[0]], vertexPriorityMax[corner[1]], vertexPriorityMax[corner[2]]});
    const IntList& candidates = colliderVertexBuckets[bucket];
    for (int k = 0; k < candidates.count(); ++k) {
        const int c = candidates.at(k);
        const double priority = set.vertexPriority(c);
        if (!solver->solidTriangleVertexEnabled(t, c) || !(priority > edgePriorityMax[side[0]]) ||
            !(priority > edgePriorityMax[side[1]]) || !(priority > edgePriorityMax[side[2]]) ||
            !(r == 0 || region[corner[1]] != r || region[corner[2]] != r || set.vertexInRegion(c, r)) ||
            !met.firstMeeting(c) || !triangleBoxes[t].overlaps(colliderVertexBoxes[c]) ||
            !(priority >= cornerMax)) {
            continue;
        }
        const ContinuousContact hit = ccdColliderVertexTriangle(t, c);
        if (hit.hit && impulseColliderVertexTriangle(t, c, hit)) {
            ++collisionCount;
        }
    }
}

int CollisionHandler::vertexColliderTrianglesInCell(int bucket, int v, VisitStamps::Visitor& met) {
    const ColliderSet& set = *colliders;
    const int r = solver->collisionRegionMap[v];
    const IntList& candidates = colliderTriangleBuckets[bucket];
    int hits = 0;
    for (int k = 0; k < candidates.count(); ++k) {
        const int c = candidates.at(k);
        if (!solver->solidVertexTriangleEnabled(v, c) || !(set.trianglePriority(c) >= vertexPriorityMax[v]) ||
            !(r == 0 || set.triangleInRegion(c, r)) || !vertexBoxes[v].overlaps(colliderTriangleBoxes[c]) ||
            !met.firstMeeting(c)) {
            continue;
        }
        const ContinuousContact hit = ccdVertexColliderTriangle(c, v);
        if (hit.hit && impulseVertexColliderTriangle(c, v, hit)) {
            ++hits;
        }
    }
    return hits;
}

void CollisionHandler::edgeColliderEdgesInCell(int bucket, int e, VisitStamps::Visitor& met) {
    const ColliderSet& set = *colliders;
    const int* end = &edges[2 * e];
    const int r = solver->collisionRegionMap[end[0]];
    const IntList& candidates = colliderEdgeBuckets[bucket];
    for (int k = 0; k < candidates.count(); ++k) {
        const int u = candidates.at(k);
        const double priority = set.edgePriority(u);
        if (!solver->solidEdgeEdgeEnabled(e, u) || !(priority > edgePriorityMax[e]) ||
            !(r == 0 || solver->collisionRegionMap[end[1]] != r || set.edgeInRegion(u, r)) ||
            !met.firstMeeting(u) || !edgeBoxes[e].overlaps(colliderEdgeBoxes[u]) ||
            !(priority >= std::max(vertexPriorityMax[end[0]], vertexPriorityMax[end[1]]))) {
            continue;
        }
        const ContinuousContact hit = ccdEdgeColliderEdge(e, u);
        if (hit.hit && impulseEdgeColliderEdge(e, u, hit)) {
            ++collisionCount;
        }
    }
}

void CollisionHandler::recordZoneHit(const int (&vertices)[4]) {
    bool newlyInvolved = false;
    for (int i = 0; i < 4; ++i) {
        IntList& adjacent = adjacencyLists[vertices[i]];
        for (int j = 0; j < 4; ++j) {
            if (j != i && !adjacent.holdsFromEnd(vertices[j])) {
                adjacent.append(vertices[j]);
            }
        }
        newlyInvolved = newlyInvolved || !involved[vertices[i]];
    }
    if (failSafeIteration == 0 || newlyInvolved) {
        ++involvementCount;
    }
    for (int v : vertices) {
        involved[v] = 1;
    }
}
