// The correction passes: the straight-line motion of the step tested continuously over the handler's swept
// grid, and the end positions moved by the mean correction of every vertex that collided.
//
// Stages of one pass (all in this file but the grid, CollisionHandlerGrid.cpp, and the cell routines,
// CollisionHandlerContinuous.cpp):
//   on a later pass, the elements the pass before moved        listMovedElements
//   displacements (on a later pass of the moved vertices only),
//     on pass 0 the mean and a clear `involved`                takeDisplacements
//   room for the marks of the corrected vertices               clearCorrections
//   swept triangle boxes, bounds, collider triangle boxes      Bound_tri
//   swept vertex boxes, collider vertex boxes (pass 0)         boxVertices, boxColliderVertices
//   grid (pass 0), cell ranges and tables                      sizeGrid, hash_triangles
//   cloth vertex against cloth triangle                        selfVertexTrianglePhase
//   cloth vertex against collider triangle                     vertexColliderTrianglePhase
//   collider vertex against cloth triangle (sharp features)    colliderVertexTrianglePhase
//   cloth edge boxes and table                                 boxEdges, hashClothEdges
//   cloth edge against cloth edge                              selfEdgeEdgePhase
//   cloth edge against collider edge (sharp features)          edgeColliderEdgePhase
//   cloth-cloth corrections into the sums, serially, emptying
//     the impulse records                                      gatherSelfCorrections
//   every corrected vertex moved by its mean correction, its
//     sums emptied                                             moveVertices
#include "solver/collision/CollisionHandler.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <limits>

#include <omp.h>

#include "solver/ClothSolver.h"
#include "solver/ConstraintFilter.h"
#include "solver/ParallelLoops.h"
#include "solver/collision/ColliderSet.h"

namespace {

void addTo(double* sum, const double* value) {
    sum[0] += value[0];
    sum[1] += value[1];
    sum[2] += value[2];
}

// An edge or triangle of a later pass reads the candidates of all its buckets, a few hundred: a few dozen
// of them make work enough to share among threads, where plain loops need a thousand items.
constexpr int kMinParallelElementVisits = 64;

// The first later pass whose vertex-triangle phase fills and then reads the triangle table.
constexpr int kFirstTabledPass = 3;

// Grows `bounds` to cover `box`. A box with a NaN bound meets every box (NaN separates nothing) but would
// leave no mark on the bounds, so it makes them unbounded.
void coverBox(Aabb& bounds, const Aabb& box) {
    const bool ordered = box.min[0] <= box.max[0] && box.min[1] <= box.max[1] && box.min[2] <= box.max[2];
    if (ordered) {
        bounds.merge(box);
        return;
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    bounds.valid = true;
    std::fill_n(bounds.min, 3, -kInfinity);
    std::fill_n(bounds.max, 3, kInfinity);
}

} // namespace

int CollisionHandler::ApplyImpulse(int pass) {
    failSafeMode = false;
    return runPass(pass, true);
}

int CollisionHandler::ApplySolidImpulse(int pass) {
    if (!colliders) {
        return 0;
    }
    return runPass(pass, false);
}

bool CollisionHandler::solidPhasesRun() const {
    // With the collider switch off no correction comes from a collider, whatever the set holds.
    return solver->parameters.solidCollision && collidersOverlapCloth();
}

int CollisionHandler::runPass(int pass, bool withSelf) {
    passIndex = pass;
    collisionCount = 0;
    listMovedElements();
    takeDisplacements();
    clearCorrections();
    Bound_tri(BoxForm::Swept);
    if (hashSize <= 0 || clothBounds.isDegenerate()) {
        return 0;
    }
    const bool solid = solidPhasesRun();
    if (!withSelf && !solid) {
        return 0;
    }
    boxVertices(BoxForm::Swept);
    if (pass == 0) {
        if (sharpFeature && colliders) {
            boxColliderVertices(BoxForm::Swept);
        }
        sizeGrid();
    }
    hash_triangles();
    if (withSelf) {
        collisionCount += selfVertexTrianglePhase();
    }
    if (solid) {
        collisionCount += vertexColliderTrianglePhase(withSelf ? 10 : 100);
        if (sharpFeature) {
            colliderVertexTrianglePhase();
        }
    }
    if (withSelf || sharpFeature) {
        boxEdges(BoxForm::Swept);
        hashClothEdges();
    }
    if (withSelf) {
        collisionCount += selfEdgeEdgePhase();
    }
    if (solid && sharpFeature) {
        edgeColliderEdgePhase();
    }
    if (withSelf) {
        gatherSelfCorrections();
    }
    moveVertices(withSelf);
    return collisionCount;
}

void CollisionHandler::takeDisplacements() {
    if (passIndex == 0) {
        // The mean is summed in vertex order, and a loop over a few thousand vertices costs less than
        // starting a team for it: one serial loop takes both.
        std::fill(involved.begin(), involved.end(), 0);
        double sum[3] = {0.0, 0.0, 0.0};
        for (int v = 0; v < vertexCount; ++v) {
            for (int a = 0; a < 3; ++a) {
                const int i = 3 * v + a;
                displacement[i] = endPositions[i] - startPositions[i];
                sum[a] += displacement[i];
            }
        }
        for (int a = 0; a < 3; ++a) {
            meanDisplacement[a] = vertexCount > 0 ? sum[a] / vertexCount : 0.0;
        }
        return;
    }
    if (failSafeMode) {
        // The impact zones move their members without marking them: every vertex is taken anew.
        const int n = 3 * vertexCount;
#pragma omp parallel for schedule(static) if (vertexCount >= kMinParallelCount)
        for (int i = 0; i < n; ++i) {
            displacement[i] = endPositions[i] - startPositions[i];
        }
        return;
    }
    // Only the vertices the pass before moved have new end positions.
    for (const int v : movedVertices) {
        for (int i = 3 * v; i < 3 * v + 3; ++i) {
            displacement[i] = endPositions[i] - startPositions[i];
        }
    }
}

void CollisionHandler::listMovedElements() {
    movedVertices.clear();
    movedTriangles.clear();
    movedEdges.clear();
    if (passIndex == 0) {
        return;
    }
    // Sized once per mesh; every later pass leaves the marks clear.
    triangleMarks.resize(triangleCount);
    edgeMarks.resize(edgeCount);
    // A few dozen involved vertices among thousands: eight flags are read at a time.
    constexpr int kFlagsPerWord = static_cast<int>(sizeof(std::uint64_t));
    for (int first = 0; first < vertexCount; first += kFlagsPerWord) {
        if (first + kFlagsPerWord <= vertexCount) {
            std::uint64_t flags = 0;
            std::memcpy(&flags, &involved[static_cast<std::size_t>(first)], sizeof flags);
            if (flags == 0) {
                continue;
            }
        }
        for (int v = first; v < std::min(first + kFlagsPerWord, vertexCount); ++v) {
            if (involved[v]) {
                movedVertices.push_back(v);
                triangleMarks.markAll(solver->vertexTriangles[v]);
                edgeMarks.markAll(solver->vertexEdges[v]);
            }
        }
    }
    triangleMarks.take(movedTriangles);
    edgeMarks.take(movedEdges);
}

CollisionHandler::PassElements CollisionHandler::passElements(const std::vector<int>& moved,
                                                              int count) const {
    // Fail-safe iterations involve vertices as they go, so their loops ask every element in turn.
    if (passIndex == 0 || failSafeMode) {
        return {nullptr, count};
    }
    return {moved.data(), static_cast<int>(moved.size())};
}

void CollisionHandler::clearCorrections() {
    // Nothing to empty: the gather empties every impulse record a pass filled, and moveVertices the sums
    // of every vertex a pass marked. The marks are sized once per mesh and left clear by moveVertices.
    correctedMarks.resize(vertexCount);
}

void CollisionHandler::markCorrected(int v) {
    correctedMarks.markShared(v);
}

void CollisionHandler::markInvolvedBuckets() {
    // The table is sized with the grid's buckets and holds only the marks listed by the pass before: a later
    // pass clears those, not the whole table.
    for (const int b : involvedBucketList) {
        involvedBuckets[static_cast<std::size_t>(b)] = 0;
    }
    involvedBucketList.clear();
    movedVertexBounds.clear();
    if (passIndex == 0) {
        return;
    }
    const PassElements vertices = passElements(movedVertices, vertexCount);
    for (int k = 0; k < vertices.count; ++k) {
        const int v = vertices[k];
        if (involved[v] && solver->selfCollisionVertexFlags[v] && vertexCollidable(v)) {
            grid.forEachBucket(vertexCells[v], [&](int b) {
                if (!involvedBuckets[b]) {
                    involvedBuckets[b] = 1;
                    involvedBucketList.push_back(b);
                }
            });
            coverBox(movedVertexBounds, vertexBoxes[v]);
        }
    }
}

bool CollisionHandler::triangleVisits(int t) const {
    if (triangleActive(t)) {
        return true;
    }
    // A triangle that did not move tests only moved vertices whose boxes meet its own: one clear of all of
    // them has nothing to test, and most triangles of a later pass are turned away here without walking
    // their cells.
    if (!movedVertexBounds.valid || !triangleBoxes[t].overlaps(movedVertexBounds)) {
        return false;
    }
    bool holdsMovedVertex = false;
    grid.forEachBucket(triangleCells[t],
                       [&](int b) { holdsMovedVertex = holdsMovedVertex || involvedBuckets[b]; });
    return holdsMovedVertex;
}

CollisionHandler::PassElements CollisionHandler::visitingTriangles() {
    if (passIndex == 0 || failSafeMode) {
        return {nullptr, triangleCount};
    }
    if (!trianglesTabled) {
        // Filling the table costs about as much as seven passes asking every triangle: most steps end
        // within a few passes, and the table is worth its fill only to the steps that run on.
        if (passIndex < kFirstTabledPass) {
            return {nullptr, triangleCount};
        }
        // The triangles that can visit are those whose boxes meet the cloth bounds, and their cells are
        // up to date: recorded by pass 0 or by the pass that last moved them, with their boxes.
        hashClothElements(clothTriangleBuckets.get(), triangleCount, triangleBoxes, triangleCells,
                          triangleEntered, &CollisionHandler::triangleCollidable);
        trianglesTabled = true;
    }
    // A triangle visits when it moved, or when one of its cells holds a moved vertex: the table holds it in
    // the bucket of every cell it covers (and maybe of cells it has left, which triangleVisits turns away).
    visitingMarks.resize(triangleCount);
    visitingMarks.markAll(movedTriangles);
    for (const int b : involvedBucketList) {
        const IntList& bucket = clothTriangleBuckets[b];
        for (int k = 0; k < bucket.count(); ++k) {
            visitingMarks.mark(bucket.at(k));
        }
    }
    visitingMarks.take(visitingList);
    return {visitingList.data(), static_cast<int>(visitingList.size())};
}

int CollisionHandler::selfVertexTrianglePhase() {
    reserveVisitStamps(vertexCount);
    markInvolvedBuckets();
    // Sized once per mesh; every gather leaves the marks clear.
    hitTriangleMarks.resize(triangleCount);
    const PassElements visitors = visitingTriangles();
    int hits = 0;
#pragma omp parallel for schedule(dynamic, 10) reduction(+ : hits) if (!failSafeMode && visitors.count >= kMinParallelElementVisits)
    for (int k = 0; k < visitors.count; ++k) {
        const int t = visitors[k];
        if (!solver->selfCollisionTriangleFlags[t] || !triangleBoxes[t].overlaps(clothBounds) ||
            !triangleVisits(t)) {
            continue;
        }
        VisitStamps::Visitor met = visitStamps.start(omp_get_thread_num());
        grid.forEachBucket(triangleCells[t], [&](int b) { hits += selfVertexTriangleInCell(b, t, met); });
        if (triangleImpulses[t].hits.count() > 0) {
            hitTriangleMarks.markShared(t);
        }
    }
    return hits;
}

int CollisionHandler::vertexColliderTrianglePhase(int chunk) {
    reserveVisitStamps(colliders->triangleCount);
    const PassElements vertices = passElements(movedVertices, vertexCount);
    int hits = 0;
#pragma omp parallel for schedule(dynamic, chunk) reduction(+ : hits) if (vertices.count >= kMinParallelCount)
    for (int k = 0; k < vertices.count; ++k) {
        const int v = vertices[k];
        if (!solver->solidCollisionVertexFlags[v] || !vertexActive(v) || !vertexCollidable(v) ||
            !vertexBoxes[v].overlaps(clothBounds)) {
            continue;
        }
        VisitStamps::Visitor met = visitStamps.start(omp_get_thread_num());
        grid.forEachBucket(vertexCells[v], [&](int b) { hits += vertexColliderTrianglesInCell(b, v, met); });
    }
    return hits;
}

void CollisionHandler::colliderVertexTrianglePhase() {
    reserveVisitStamps(colliders->vertexCount);
    const PassElements clothTriangles = passElements(movedTriangles, triangleCount);
    for (int k = 0; k < clothTriangles.count; ++k) {
        const int t = clothTriangles[k];
        if (solver->solidCollisionTriangleFlags[t] && triangleActive(t) &&
            triangleBoxes[t].overlaps(clothBounds)) {
            VisitStamps::Visitor met = visitStamps.start(0);
            grid.forEachBucket(triangleCells[t], [&](int b) { colliderVertexTriangleInCell(b, t, met); });
        }
    }
}

int CollisionHandler::selfEdgeEdgePhase() {
    reserveVisitStamps(edgeCount);
    const PassElements clothEdges = passElements(movedEdges, edgeCount);
    int hits = 0;
#pragma omp parallel for schedule(dynamic, 10) reduction(+ : hits) if (!failSafeMode && clothEdges.count >= kMinParallelElementVisits)
    for (int k = 0; k < clothEdges.count; ++k) {
        const int e = clothEdges[k];
        if (solver->selfCollisionEdgeFlags[e] && edgeActive(e) && edgeBoxes[e].overlaps(clothBounds)) {
            VisitStamps::Visitor met = visitStamps.start(omp_get_thread_num());
            grid.forEachBucket(edgeCells[e], [&](int b) { hits += selfEdgeEdgeInCell(b, e, met); });
        }
    }
    return hits;
}

void CollisionHandler::edgeColliderEdgePhase() {
    if (passIndex == 0 && colliders->edgeCount > 0) {
        boxColliderEdges(BoxForm::Swept);
        hashColliderEdges();
    }
    reserveVisitStamps(colliders->edgeCount);
    const PassElements clothEdges = passElements(movedEdges, edgeCount);
    for (int k = 0; k < clothEdges.count; ++k) {
        const int e = clothEdges[k];
        if (solver->solidCollisionEdgeFlags[e] && edgeActive(e) && edgeBoxes[e].overlaps(clothBounds)) {
            VisitStamps::Visitor met = visitStamps.start(0);
            grid.forEachBucket(edgeCells[e], [&](int b) { edgeColliderEdgesInCell(b, e, met); });
        }
    }
}

void CollisionHandler::gatherSelfCorrections() {
    // The triangles that hold hits, ascending: the sums take them in triangle order on any thread count.
    hitTriangleMarks.take(hitTriangles);
    for (const int t : hitTriangles) {
        TriangleImpulseRecord& record = triangleImpulses[t];
        const int n = record.hits.count();
        for (int k = 0; k < 3; ++k) {
            addSelfCorrection(triangles[3 * t + k], record.corrections[k], n);
        }
        for (int h = 0; h < n; ++h) {
            const vertex_response& hit = record.hits.at(h);
            addSelfCorrection(hit.vertex, hit.correction, 1);
        }
        std::fill_n(&record.corrections[0][0], 9, 0.0);
        record.hits.reset();
    }
    // Only an edge that visited holds hits, and on a later pass only moved edges visit.
    const PassElements visitors = passElements(movedEdges, edgeCount);
    for (int k = 0; k < visitors.count; ++k) {
        const int e = visitors[k];
        EdgeImpulseRecord& record = edgeImpulses[e];
        const int n = record.hits.count();
        if (n == 0) {
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            addSelfCorrection(edges[2 * e + k], record.corrections[k], n);
        }
        for (int h = 0; h < n; ++h) {
            const edge_response& hit = record.hits.at(h);
            for (int k = 0; k < 2; ++k) {
                addSelfCorrection(edges[2 * hit.edge + k], hit.correction[k], 1);
            }
        }
        std::fill_n(&record.corrections[0][0], 6, 0.0);
        record.hits.reset();
    }
}

void CollisionHandler::addSelfCorrection(int v, const double* correction, int count) {
    addTo(&selfSums[3 * v], correction);
    selfCounts[v] += count;
    markCorrected(v);
}

void CollisionHandler::moveVertices(bool withSelf) {
    // Only the vertices the pass before involved (none on pass 0, whose displacements cleared them all) and
    // those this pass marked can change their flag; every other vertex stays uninvolved.
    for (const int v : movedVertices) {
        involved[v] = 0;
    }
    correctedMarks.take(correctedVertices);
    const int corrected = static_cast<int>(correctedVertices.size());
#pragma omp parallel for schedule(static) if (corrected >= kMinParallelCount)
    for (int k = 0; k < corrected; ++k) {
        const int v = correctedVertices[k];
        const int count = solidCounts[v] + (withSelf ? selfCounts[v] : 0);
        if (count > 0) {
            double correction[3];
            for (int a = 0; a < 3; ++a) {
                correction[a] = (solidSums[3 * v + a] + (withSelf ? selfSums[3 * v + a] : 0.0)) / count;
            }
            filterSegment(*solver, v, correction);
            for (int a = 0; a < 3; ++a) {
                endPositions[3 * v + a] = startPositions[3 * v + a] + displacement[3 * v + a] + correction[a];
            }
            involved[v] = 1;
        }
        std::fill_n(&solidSums[3 * v], 3, 0.0);
        std::fill_n(&selfSums[3 * v], 3, 0.0);
        solidCounts[v] = 0;
        selfCounts[v] = 0;
    }
}
