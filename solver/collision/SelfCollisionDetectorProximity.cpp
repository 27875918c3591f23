// The proximity test: every vertex-triangle and edge-edge pair of the cloth within its rest distance,
// found through the buckets of the cells each element's box covers.
//
// Stages of findProximityPairs (all in this file):
//   clear the proximity flags and the pair lists   resetPairLists
//   vertex-triangle pass, per triangle              vertexTriangleProximityInCells
//   edge directions and lengths, per edge           measureEdges
//   edge-edge pass, per edge                        edgeEdgeProximityInCells
#include "solver/collision/SelfCollisionDetector.h"

#include <algorithm>
#include <atomic>

#include <omp.h>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"
#include "solver/collision/ProximityGeometry.h"

namespace {

// A vertex of region r pairs only with elements whose vertices are in region 0 or r; region 0 pairs with
// every region.
bool regionAllows(const std::vector<int>& regions, int region, const int* vertices, int count) {
    if (region == 0) {
        return true;
    }
    for (int k = 0; k < count; ++k) {
        if (regions[vertices[k]] != 0 && regions[vertices[k]] != region) {
            return false;
        }
    }
    return true;
}

constexpr int kPairChunk = 100;

} // namespace

// The distance factors of a pair's vertices: the proximity criterion within one cloth, the thickness
// between two.
const double* SelfCollisionDetector::pairFactors(bool sameCloth) const {
    return sameCloth ? owner->proximityCriterionMap.data() : owner->thicknessMap.data();
}

void SelfCollisionDetector::findProximityPairs() {
    if (!owner) {
        return;
    }
    proximity_test();
}

void SelfCollisionDetector::proximity_test() {
    resetPairLists();
    if (!gridReady || !vertexBuckets || !edgeBuckets) {
        return;
    }
    // One table serves both passes: marks left by the vertex pass are all below the edge pass's.
    visitStamps.reserve(std::max(vertexCount, edgeCount), omp_get_max_threads());
    // Each iteration writes only its own element's pair list and its thread's marks.
#pragma omp parallel for schedule(dynamic, kPairChunk) if (triangleCount >= kMinParallelCount)
    for (int t = 0; t < triangleCount; ++t) {
        if (triangleTakesPart(t) && triangleBoxes[t].overlaps(grid.bounds)) {
            vertexTriangleProximityInCells(t, visitStamps.start(omp_get_thread_num()));
        }
    }
    measureEdges();
#pragma omp parallel for schedule(dynamic, kPairChunk) if (edgeCount >= kMinParallelCount)
    for (int e = 0; e < edgeCount; ++e) {
        if (edgeTakesPart(e) && edgeBoxes[e].overlaps(grid.bounds)) {
            edgeEdgeProximityInCells(e, visitStamps.start(omp_get_thread_num()));
        }
    }
}

void SelfCollisionDetector::resetPairLists() {
    for (int v = 0; v < vertexCount; ++v) {
        vertexRecords[v].inProximity = 0;
    }
#pragma omp parallel for schedule(static) if (triangleCount >= kMinParallelCount)
    for (int t = 0; t < triangleCount; ++t) {
        triangleRecords[t].pairs.reset();
    }
#pragma omp parallel for schedule(static) if (edgeCount >= kMinParallelCount)
    for (int e = 0; e < edgeCount; ++e) {
        edgeRecords[e].pairs.reset();
    }
}

// Every edge-edge test of an edge would otherwise take its direction and lengths again.
void SelfCollisionDetector::measureEdges() {
    const double* x = positions.data();
#pragma omp parallel for schedule(static) if (edgeCount >= kMinParallelCount)
    for (int e = 0; e < edgeCount; ++e) {
        edgeMeasures[e] = measureSegment(Vector3::at(x, edges[2 * e]), Vector3::at(x, edges[2 * e + 1]));
    }
}

// An element meets a partner once in every cell the two share. Only the first meeting goes on to the box
// test and the rest: the tests depend on the pair alone, so a later meeting would decide the same, and the
// partners keep the order in which the element's cells first meet them.
void SelfCollisionDetector::vertexTriangleProximityInCells(int t, const VisitStamps::Visitor& visit) {
    const int* corner = &triangles[3 * t];
    const double* x = positions.data();
    const std::vector<int>& regions = owner->collisionRegionMap;
    const Aabb box = triangleBoxes[t];
    const Aabb* const boxes = vertexBoxes.data();
    SelfTriangleRecord& record = triangleRecords[t];
    const int cloth = owner->vertexCloth[corner[0]];
    grid.forEachBucketAndFirsts(record.cellRange, [&](int b, int firsts) {
        if (!mayMeetFirst(vertexBucketStarts, b, firsts)) {
            return;
        }
        const Array<int>& bucket = vertexBuckets[b];
        const int* const candidates = bucket.items();
        const int count = bucket.count();
        for (int k = 0; k < count; ++k) {
            const int v = candidates[k];
            // The box test before the table lookups: it turns most candidates away, and they cost more.
            // The cloth relation is asked here rather than through the solver's selfVertexTriangleEnabled,
            // an out-of-line call per candidate, with the triangle's cloth read once.
            if (!visit.firstMeeting(v) || !box.overlaps(boxes[v]) || !owner->selfCollisionVertexFlags[v] ||
                v == corner[0] || v == corner[1] || v == corner[2]) {
                continue;
            }
            const int vertexCloth = owner->vertexCloth[v];
            if (!owner->clothRelations.allows(vertexCloth, cloth) ||
                !regionAllows(regions, regions[v], corner, 3)) {
                continue;
            }
            const double* const factor = pairFactors(vertexCloth == cloth);
            double weights[3];
            double rest = 0.0;
            if (!vertexTriangleProximity(Vector3::at(x, corner[0]), Vector3::at(x, corner[1]),
                                         Vector3::at(x, corner[2]), factor[corner[0]], factor[corner[1]],
                                         factor[corner[2]], Vector3::at(x, v), factor[v], thickness,
                                         baryTolerance, weights, rest)) {
                continue;
            }
            if (record.pairs.append(v, weights, rest)) {
                // Several triangles may flag the same vertex at once, always to 1.
                std::atomic_ref<std::uint8_t>(vertexRecords[v].inProximity)
                    .store(1, std::memory_order_relaxed);
            }
        }
    });
}

void SelfCollisionDetector::edgeEdgeProximityInCells(int e, const VisitStamps::Visitor& visit) {
    const int* ends = &edges[2 * e];
    const double* x = positions.data();
    const std::vector<int>& regions = owner->collisionRegionMap;
    const Aabb box = edgeBoxes[e];
    const Aabb* const boxes = edgeBoxes.data();
    ProximityPairs& pairs = edgeRecords[e].pairs;
    const int cloth = owner->vertexCloth[ends[0]];
    grid.forEachBucketAndFirsts(edgeRecords[e].cellRange, [&](int b, int firsts) {
        if (!mayMeetFirst(edgeBucketStarts, b, firsts)) {
            return;
        }
        const Array<int>& candidates = edgeBuckets[b];
        // hashEdges fills every bucket in edge order, so the partners past e, the only ones e pairs with,
        // start where the bucket passes e.
        const int* const first = candidates.items();
        const int* const end = first + candidates.count();
        for (const int* partner = std::upper_bound(first, end, e); partner != end; ++partner) {
            const int g = *partner;
            const int* other = &edges[2 * g];
            if (!visit.firstMeeting(g) || !box.overlaps(boxes[g]) || !owner->selfCollisionEdgeFlags[g] ||
                other[0] == ends[0] || other[0] == ends[1] || other[1] == ends[0] || other[1] == ends[1]) {
                continue;
            }
            // As in the vertex pass: the relation of the two edges' first ends, without the solver's call.
            const int otherCloth = owner->vertexCloth[other[0]];
            if (!owner->clothRelations.allows(otherCloth, cloth) ||
                !regionAllows(regions, regions[other[0]], ends, 2) ||
                !regionAllows(regions, regions[other[1]], ends, 2)) {
                continue;
            }
            const double* const factor = pairFactors(otherCloth == cloth);
            const FactoredSegment a{Vector3::at(x, ends[0]), Vector3::at(x, ends[1]), factor[ends[0]],
                                    factor[ends[1]]};
            const FactoredSegment b{Vector3::at(x, other[0]), Vector3::at(x, other[1]), factor[other[0]],
                                    factor[other[1]]};
            EdgeProximity found;
            if (edgeEdgeProximity(a, edgeMeasures[e], b, edgeMeasures[g], thickness, found)) {
                const double weights[4] = {found.t, 1.0 - found.t, found.s, 1.0 - found.s};
                pairs.append(g, weights, found.restDistance);
            }
        }
    });
}
