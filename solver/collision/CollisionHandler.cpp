// The collision handler's set-up: per-element work arrays, bucket tables, collider boxes and contact lists.
#include "solver/collision/CollisionHandler.h"

#include <algorithm>

#include <omp.h>

#include "solver/ParallelLoops.h"
#include "solver/collision/ColliderSet.h"

namespace {

// A negative count gives an empty array; cast unclamped to size_t it would ask for a huge one. The
// caller owns the result, and assigning it to a member frees the array held there before.
template <typename List> std::unique_ptr<List[]> freshLists(int count) {
    return std::make_unique<List[]>(static_cast<std::size_t>(std::max(count, 0)));
}

// Every step empties a list per cloth element: the lists are apart, so the threads share them out.
template <typename List> void resetLists(List* lists, int count) {
#pragma omp parallel for schedule(static) if (count >= kMinParallelCount)
    for (int k = 0; k < count; ++k) {
        lists[k].reset();
    }
}

// The count must not be negative, as it is cast without a clamp.
std::vector<Aabb> clearedBoxes(int count) {
    return std::vector<Aabb>(static_cast<std::size_t>(count));
}

} // namespace

CollisionHandler::CollisionHandler() = default;

// The counts must be stored before the allocation, which takes its sizes from these members. The
// two index arrays are kept as bare pointers and not copied.
void CollisionHandler::setClothMesh(int N, int T, const int* triangleCorners, int E, const int* edgeEnds) {
    vertexCount = N;
    triangleCount = T;
    edgeCount = E;
    triangles = triangleCorners;
    edges = edgeEnds;
    allocateWorkArrays();
    std::fill(vertexPriorityMax.begin(), vertexPriorityMax.end(), 0.0);
    std::fill(edgePriorityMax.begin(), edgePriorityMax.end(), 0.0);
}

// Sizes everything from the stored counts and discards what the arrays held, contact lists
// included. The bucket tables and collider boxes are left alone, as they depend on the hash size
// and the collider set.
void CollisionHandler::allocateWorkArrays() {
    const std::size_t N = static_cast<std::size_t>(vertexCount);
    const std::size_t T = static_cast<std::size_t>(triangleCount);
    const std::size_t E = static_cast<std::size_t>(edgeCount);
    triangleBoxes = clearedBoxes(triangleCount);
    edgeBoxes = clearedBoxes(edgeCount);
    vertexBoxes = clearedBoxes(vertexCount);
    vertexCells.assign(N, CellRange{});
    edgeCells.assign(E, CellRange{});
    triangleCells.assign(T, CellRange{});
    displacement.assign(3 * N, 0.0);
    selfSums.assign(3 * N, 0.0);
    solidSums.assign(3 * N, 0.0);
    selfCounts.assign(N, 0);
    solidCounts.assign(N, 0);
    involved.assign(N, 0);
    vertexPriorityMax.assign(N, 0.0);
    edgePriorityMax.assign(E, 0.0);
    triangleRaise.assign(T, 0.0);
    edgeRaise.assign(E, 0.0);
    triangleImpulses = freshLists<TriangleImpulseRecord>(triangleCount);
    edgeImpulses = freshLists<EdgeImpulseRecord>(edgeCount);
    adjacencyLists = freshLists<IntList>(vertexCount);
    zones.reserve(vertexCount);
    previousZones.reserve(vertexCount);
    zoneVisited.assign(N, 0);
    // Only capacity is set aside here, the vectors' sizes do not change: N entries are enough for
    // a zone that holds every cloth vertex.
    zoneStarts.reserve(N);
    zoneEnds.reserve(N);
    vertexContacts = freshLists<Array<bary>>(vertexCount);
    edgeContacts = freshLists<Array<bary>>(edgeCount);
    triangleContacts = freshLists<Array<bary>>(triangleCount);
}

// The handler's and the grid's bucket counts are set together, so that bucket numbers taken from
// the grid fit the tables allocated here.
void CollisionHandler::setHashSize(int size) {
    hashSize = std::max(size, 0);
    grid.hashSize = hashSize;
    for (std::unique_ptr<IntList[]>* table :
         {&clothEdgeBuckets, &clothVertexBuckets, &colliderTriangleBuckets, &colliderEdgeBuckets,
          &colliderVertexBuckets, &clothTriangleBuckets}) {
        *table = hashSize > 0 ? freshLists<IntList>(hashSize) : nullptr;
    }
    // Marks and list describe the same buckets, so both are emptied together: numbers listed under
    // the old size could lie outside the new tables.
    involvedBuckets.assign(static_cast<std::size_t>(hashSize), 0);
    involvedBucketList.clear();
}

// Keeps a pointer, so the set must outlive its use here. The boxes are sized from the counts at
// this moment; a set rebuilt with other counts has to be attached again.
void CollisionHandler::setColliders(const ColliderSet& set) {
    colliders = &set;
    colliderTriangleBoxes = clearedBoxes(set.triangleCount);
    colliderEdgeBoxes = clearedBoxes(set.edgeCount);
    colliderVertexBoxes = clearedBoxes(set.vertexCount);
}

// The thread count is the upper bound for a coming parallel region, so the room has to be made
// before the threads start.
void CollisionHandler::reserveVisitStamps(int count) {
    visitStamps.reserve(count, omp_get_max_threads());
}

// The arrays are null until a cloth mesh is set, and then there is nothing to empty. Each is
// walked with the count it was allocated for.
void CollisionHandler::resetContacts() {
    if (vertexContacts) {
        resetLists(vertexContacts.get(), vertexCount);
    }
    if (edgeContacts) {
        resetLists(edgeContacts.get(), edgeCount);
    }
    if (triangleContacts) {
        resetLists(triangleContacts.get(), triangleCount);
    }
}
