// Collider contacts at the end positions of a step: each cloth vertex against collider triangles, edges and
// points, and with sharp features each cloth triangle against collider points and each cloth edge against
// collider edges. The solid-contact term of the next solve turns them into one-sided springs.
//
// Stages of ApplyConstraint (all in this file but the grid, CollisionHandlerGrid.cpp):
//   empty the lists, zero the edge maxima      ApplyConstraint
//   inflated boxes, grid, vertex and collider tables   Bound_tri, boxVertices, sizeGrid, hash_triangles
//   collider edge table                        boxColliderEdges, hashColliderEdges
//   vertex contacts                            findVertexContacts
//   with sharp features: cloth edge table      boxEdges, hashClothEdges
//     edges crossing collider triangles        findEdgeCrossings
//     triangle and edge contacts               findTriangleContacts, findEdgeContacts
#include "solver/collision/CollisionHandler.h"

#include <algorithm>
#include <cmath>

#include <omp.h>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"
#include "solver/collision/ColliderSet.h"
#include "solver/collision/ContactGeometry.h"
#include "solver/forces/SelfRepulsion.h"

namespace {

// A cloth vertex meets collider elements of all three kinds: their visit stamps lie one kind after
// another, triangles, edges, points.
int vertexLoopSlot(const ColliderSet& set, int element, ColliderElementKind kind) {
    switch (kind) {
    case kColliderTriangle:
        return element;
    case kColliderEdge:
        return set.triangleCount + element;
    case kColliderVertex:
        break;
    }
    return set.triangleCount + set.edgeCount + element;
}

bary contactRecord(int element, const double* weights, double distance, double thickness,
                   const Vector3& normal, ColliderElementKind kind) {
    bary contact;
    contact.element = element;
    if (weights) {
        std::copy_n(weights, 3, contact.weight);
    }
    contact.distance = distance;
    contact.thickness = thickness;
    contact.normal[0] = normal.x;
    contact.normal[1] = normal.y;
    contact.normal[2] = normal.z;
    contact.kind = kind;
    return contact;
}

double signOf(double x) {
    return static_cast<double>((x > 0.0) - (x < 0.0));
}

// Calls meet(c) once for each collider element c of the buckets of `cells` whose box overlaps `box`, in the
// order the buckets hold them: a cloth triangle or edge against the collider elements of one kind.
template <typename Meet>
void forEachNearElement(const UniformGrid& grid, const CellRange& cells, const IntList* buckets,
                        const std::vector<Aabb>& boxes, const Aabb& box, VisitStamps::Visitor met,
                        Meet meet) {
    // Held in locals: meet appends to lists that, for all the compiler knows, could alias the tables and
    // the box, which would reload them for every candidate.
    const Aabb* const boxOf = boxes.data();
    const Aabb near = box;
    grid.forEachBucket(cells, [&](int b) {
        const int count = buckets[b].count();
        const int* const items = buckets[b].items();
        for (int k = 0; k < count; ++k) {
            const int c = items[k];
            if (met.firstMeeting(c) && near.overlaps(boxOf[c])) {
                meet(c);
            }
        }
    });
}

// A clear on every thread: a table with an entry per cloth edge is too large to clear on one.
void zeroOnEveryThread(std::vector<double>& values) {
    const int count = static_cast<int>(values.size());
#pragma omp parallel for schedule(static) if (count >= kMinParallelCount)
    for (int k = 0; k < count; ++k) {
        values[k] = 0.0;
    }
}

} // namespace

void CollisionHandler::ApplyConstraint() {
    if (!colliders) {
        return;
    }
    passIndex = 0;
    zeroOnEveryThread(edgePriorityMax);
    resetContacts();
    Bound_tri(BoxForm::Inflated);
    if (hashSize <= 0 || clothBounds.isDegenerate() || !collidersOverlapCloth()) {
        return;
    }
    reserveVisitStamps(colliders->triangleCount + colliders->edgeCount + colliders->vertexCount);
    boxVertices(BoxForm::Inflated);
    boxColliderVertices(BoxForm::Inflated);
    sizeGrid();
    hash_triangles();
    boxColliderEdges(BoxForm::Inflated);
    hashColliderEdges();
    findVertexContacts();
    if (!sharpFeature) {
        return;
    }
    boxEdges(BoxForm::Inflated);
    hashClothEdges();
    findEdgeCrossings();
    findTriangleContacts();
    mergeTriangleRaises();
    findEdgeContacts();
    mergeEdgeRaises();
}

void CollisionHandler::findVertexContacts() {
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        if (!solver->solidCollisionVertexFlags[v] || solver->neighbourLists[v].neighbours.empty() ||
            !vertexBoxes[v].overlaps(clothBounds)) {
            continue;
        }
        // One visitor over all of the vertex's cells: an element that shares several cells with it gives
        // one contact, not one per cell.
        VisitStamps::Visitor met = visitStamps.start(omp_get_thread_num());
        grid.forEachBucket(vertexCells[v], [&](int b) {
            if (colliderTriangleBuckets[b].count() > 0) {
                contactVertexColliderTriangle(b, v, met);
            }
            if (colliderEdgeBuckets[b].count() > 0) {
                contactVertexColliderEdge(b, v, met);
            }
            if (colliderVertexBuckets[b].count() > 0) {
                contactVertexColliderVertex(b, v, met);
            }
        });
    }
}

// The kernels first drop a collider element the cloth element met in an earlier cell, then test the boxes,
// the filter that turns most of the rest away. Every filter gives the same answer in every cell (the
// priority maxima only rise, so an element turned away once stays turned away), so an element met before
// needs no second look, and the order of the filters changes no result. The cloth element's box is copied
// once: the lists a kernel appends to could alias it for all the compiler knows, which would reload it for
// every candidate.
void CollisionHandler::contactVertexColliderTriangle(int bucket, int v, VisitStamps::Visitor& met) {
    const ColliderSet& set = *colliders;
    const int region = solver->collisionRegionMap[v];
    const double h = 0.5 * solver->detector.thickness * thicknessFactor(v);
    const Vector3 x = Vector3::at(endPositions, v);
    const Aabb box = vertexBoxes[v];
    const IntList& candidates = colliderTriangleBuckets[bucket];
    for (int k = 0; k < candidates.count(); ++k) {
        const int c = candidates.items()[k];
        if (!met.firstMeeting(vertexLoopSlot(set, c, kColliderTriangle)) ||
            !box.overlaps(colliderTriangleBoxes[c])) {
            continue;
        }
        const double p = set.trianglePriority(c);
        if (!solver->solidVertexTriangleEnabled(v, c) || p < vertexPriorityMax[v] ||
            (region != 0 && !set.triangleInRegion(c, region))) {
            continue;
        }
        const int* corner = &set.triangles[3 * c];
        const Vector3 p2 = set.currentPoint(corner[2]);
        const TriangleProjection projection =
            projectOntoTriangle(x, set.currentPoint(corner[0]), set.currentPoint(corner[1]), p2);
        const Vector3 n = set.triangleNormal(c);
        const double d = dot(n, x - p2);
        if (!projection.inside || !(std::abs(d) <= h)) {
            continue;
        }
        vertexContacts[v].append(contactRecord(c, projection.weight, d, h, n, kColliderTriangle));
        vertexPriorityMax[v] = std::max(vertexPriorityMax[v], p);
    }
}

void CollisionHandler::contactVertexColliderEdge(int bucket, int v, VisitStamps::Visitor& met) {
    const ColliderSet& set = *colliders;
    const int region = solver->collisionRegionMap[v];
    const double h = 0.5 * solver->detector.thickness * thicknessFactor(v);
    const Vector3 x = Vector3::at(endPositions, v);
    const Aabb box = vertexBoxes[v];
    const IntList& candidates = colliderEdgeBuckets[bucket];
    for (int k = 0; k < candidates.count(); ++k) {
        const int u = candidates.items()[k];
        if (!met.firstMeeting(vertexLoopSlot(set, u, kColliderEdge)) || !box.overlaps(colliderEdgeBoxes[u])) {
            continue;
        }
        const double p = set.edgePriority(u);
        if (!solver->solidVertexEdgeEnabled(v, u) || p < vertexPriorityMax[v] ||
            (region != 0 && !set.edgeInRegion(u, region))) {
            continue;
        }
        const Vector3 n = set.edgeNormal(u);
        const PointSegmentContact hit = closestPointOnSegment(
            set.currentPoint(set.edges[2 * u]), set.currentPoint(set.edges[2 * u + 1]), x, n, h);
        if (!hit.hit) {
            continue;
        }
        vertexContacts[v].append(contactRecord(u, hit.weight, hit.distance, h, n, kColliderEdge));
        vertexPriorityMax[v] = std::max(vertexPriorityMax[v], p);
    }
}

void CollisionHandler::contactVertexColliderVertex(int bucket, int v, VisitStamps::Visitor& met) {
    const ColliderSet& set = *colliders;
    const int region = solver->collisionRegionMap[v];
    const double h = 0.5 * solver->detector.thickness * thicknessFactor(v);
    const Vector3 x = Vector3::at(endPositions, v);
    const Aabb box = vertexBoxes[v];
    const IntList& candidates = colliderVertexBuckets[bucket];
    for (int k = 0; k < candidates.count(); ++k) {
        const int y = candidates.items()[k];
        if (!met.firstMeeting(vertexLoopSlot(set, y, kColliderVertex)) ||
            !box.overlaps(colliderVertexBoxes[y])) {
            continue;
        }
        const double p = set.vertexPriority(y);
        if (!solver->solidVertexVertexEnabled(v, y) || p < vertexPriorityMax[v] ||
            (region != 0 && !set.vertexInRegion(y, region))) {
            continue;
        }
        const Vector3 delta = x - set.currentPoint(y);
        const Vector3 n = set.vertexNormal(y);
        const double gap = length(delta);
        const double d = signOf(dot(n, delta)) * gap;
        if (!(gap <= h)) {
            continue;
        }
        vertexContacts[v].append(contactRecord(y, nullptr, d, h, n, kColliderVertex));
        vertexPriorityMax[v] = std::max(vertexPriorityMax[v], p);
    }
}

void CollisionHandler::findEdgeCrossings() {
#pragma omp parallel for schedule(dynamic, 100) if (edgeCount >= kMinParallelCount)
    for (int e = 0; e < edgeCount; ++e) {
        if (!solver->solidCollisionEdgeFlags[e] || !edgeBoxes[e].overlaps(clothBounds)) {
            continue;
        }
        crossEdgeColliderTriangles(e);
    }
}

void CollisionHandler::crossEdgeColliderTriangles(int e) {
    const ColliderSet& set = *colliders;
    const int* end = &edges[2 * e];
    const int region = solver->collisionRegionMap[end[0]];
    const bool regionFree = region == 0 || solver->collisionRegionMap[end[1]] != region;
    const Vector3 a = Vector3::at(endPositions, end[0]);
    const Vector3 d = Vector3::at(endPositions, end[1]) - a;
    forEachNearElement(grid, edgeCells[e], colliderTriangleBuckets.get(), colliderTriangleBoxes, edgeBoxes[e],
                       visitStamps.start(omp_get_thread_num()), [&](int c) {
                           // Where the edge's line meets the triangle's plane comes first: it turns away most
                           // of the triangles whose boxes the edge's box touches.
                           const Vector3 n = set.triangleNormal(c);
                           const double along = dot(n, d);
                           if (along == 0.0) {
                               return;
                           }
                           const int* corner = &set.triangles[3 * c];
                           const Vector3 p0 = set.currentPoint(corner[0]);
                           const double tau = dot(n, p0 - a) / along;
                           if (!(tau >= 0.0 && tau <= 1.0)) {
                               return;
                           }
                           const double p = set.trianglePriority(c);
                           if (!solver->solidEdgeTriangleEnabled(e, c) || !(p > edgePriorityMax[e]) ||
                               (!regionFree && !set.triangleInRegion(c, region))) {
                               return;
                           }
                           const TriangleProjection projection = projectOntoTriangle(
                               a + tau * d, p0, set.currentPoint(corner[1]), set.currentPoint(corner[2]));
                           if (projection.inside) {
                               edgePriorityMax[e] = p;
                           }
                       });
}

void CollisionHandler::findTriangleContacts() {
#pragma omp parallel for schedule(dynamic, 100) if (triangleCount >= kMinParallelCount)
    for (int t = 0; t < triangleCount; ++t) {
        triangleRaise[t] = 0.0;
        if (!solver->solidCollisionTriangleFlags[t] || !triangleBoxes[t].overlaps(clothBounds)) {
            continue;
        }
        contactTriangleColliderVertices(t);
    }
}

void CollisionHandler::contactTriangleColliderVertices(int t) {
    const ColliderSet& set = *colliders;
    const int* q = &triangles[3 * t];
    const int* sides = &solver->triangleEdges[3 * t];
    const double edgeMax =
        std::max({edgePriorityMax[sides[0]], edgePriorityMax[sides[1]], edgePriorityMax[sides[2]]});
    const double vertexMax =
        std::max({vertexPriorityMax[q[0]], vertexPriorityMax[q[1]], vertexPriorityMax[q[2]]});
    const std::vector<int>& regions = solver->collisionRegionMap;
    const int region = regions[q[0]];
    const bool regionFree = region == 0 || regions[q[1]] != region || regions[q[2]] != region;
    const Vector3 x0 = Vector3::at(endPositions, q[0]);
    const Vector3 x1 = Vector3::at(endPositions, q[1]);
    const Vector3 x2 = Vector3::at(endPositions, q[2]);
    forEachNearElement(grid, triangleCells[t], colliderVertexBuckets.get(), colliderVertexBoxes,
                       triangleBoxes[t], visitStamps.start(omp_get_thread_num()), [&](int y) {
                           const double p = set.vertexPriority(y);
                           if (!solver->solidTriangleVertexEnabled(t, y) || !(p > edgeMax) || p < vertexMax ||
                               (!regionFree && !set.vertexInRegion(y, region))) {
                               return;
                           }
                           const Vector3 point = set.currentPoint(y);
                           const TriangleProjection projection = projectOntoTriangle(point, x0, x1, x2);
                           if (!projection.inside) {
                               return;
                           }
                           const Vector3 n = unitTriangleNormal(x0, x1, x2);
                           const double* w = projection.weight;
                           const double h = 0.5 * solver->detector.thickness *
                                            (w[0] * thicknessFactor(q[0]) + w[1] * thicknessFactor(q[1]) +
                                             w[2] * thicknessFactor(q[2]));
                           if (!(std::abs(dot(n, point - x2)) <= h)) {
                               return;
                           }
                           const Vector3 facing = dot(n, set.vertexNormal(y)) > 0.0 ? n : -n;
                           triangleContacts[t].append(
                               contactRecord(y, w, dot(facing, x2 - point), h, facing, kColliderVertex));
                           triangleRaise[t] = std::max(triangleRaise[t], p);
                       });
}

void CollisionHandler::findEdgeContacts() {
#pragma omp parallel for schedule(dynamic, 100) if (edgeCount >= kMinParallelCount)
    for (int e = 0; e < edgeCount; ++e) {
        edgeRaise[e] = 0.0;
        if (!solver->solidCollisionEdgeFlags[e] || !edgeBoxes[e].overlaps(clothBounds)) {
            continue;
        }
        contactEdgeColliderEdges(e);
    }
}

void CollisionHandler::contactEdgeColliderEdges(int e) {
    const ColliderSet& set = *colliders;
    const int* q = &edges[2 * e];
    const double vertexMax = std::max(vertexPriorityMax[q[0]], vertexPriorityMax[q[1]]);
    const std::vector<int>& regions = solver->collisionRegionMap;
    const int region = regions[q[0]];
    const bool regionFree = region == 0 || regions[q[1]] != region;
    const double threshold0 = 0.5 * solver->detector.thickness * thicknessFactor(q[0]);
    const double threshold1 = 0.5 * solver->detector.thickness * thicknessFactor(q[1]);
    forEachNearElement(
        grid, edgeCells[e], colliderEdgeBuckets.get(), colliderEdgeBoxes, edgeBoxes[e],
        visitStamps.start(omp_get_thread_num()), [&](int u) {
            const double p = set.edgePriority(u);
            if (!solver->solidEdgeEdgeEnabled(e, u) || !(p > edgePriorityMax[e]) || p < vertexMax ||
                (!regionFree && !set.edgeInRegion(u, region))) {
                return;
            }
            const SegmentPair segments{set.currentPoint(set.edges[2 * u]),
                                       set.currentPoint(set.edges[2 * u + 1]),
                                       Vector3::at(endPositions, q[0]), Vector3::at(endPositions, q[1])};
            const SegmentSegmentContact hit = closestSegmentSegment(segments, threshold0, threshold1);
            if (!hit.hit) {
                return;
            }
            const Vector3 between = (hit.weightQ[0] * segments.q0 + hit.weightQ[1] * segments.q1) -
                                    (hit.weightP[0] * segments.p0 + hit.weightP[1] * segments.p1);
            Vector3 n = unitOrZero(between, length(between));
            double distance = hit.distance;
            if (dot(n, set.edgeNormal(u)) < 0.0) {
                n = -n;
                distance = -distance;
            }
            const double weights[3] = {hit.weightQ[0], hit.weightQ[1], -1.0};
            edgeContacts[e].append(contactRecord(u, weights, distance, hit.threshold, n, kColliderEdge));
            edgeRaise[e] = std::max(edgeRaise[e], p);
        });
}

// Each vertex takes the maximum over the elements around it, so the vertices run on every thread; a
// maximum comes out the same in any order.
void CollisionHandler::mergeTriangleRaises() {
#pragma omp parallel for schedule(static) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        for (const int t : solver->vertexTriangles[v]) {
            vertexPriorityMax[v] = std::max(vertexPriorityMax[v], triangleRaise[t]);
        }
    }
}

void CollisionHandler::mergeEdgeRaises() {
#pragma omp parallel for schedule(static) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        for (const int e : solver->vertexEdges[v]) {
            vertexPriorityMax[v] = std::max(vertexPriorityMax[v], edgeRaise[e]);
        }
    }
}
