// Set-up of the self-collision detector: per-element records, vertex-edge lists, connected pieces and
// bucket tables; and the switches and factors its stages read from the owning solver.
#include "solver/collision/SelfCollisionDetector.h"

#include <algorithm>

#include "solver/ClothSolver.h"

void SelfCollisionDetector::initialize(int N, const double* initialPositions, int T,
                                       const int* triangleCorners, int E, const int* edgeEnds,
                                       const int* triangleEdgeIds, const int* edgeTriangleIds,
                                       const std::vector<std::vector<int>>* trianglesOfVertices) {
    // Negative counts become 0, so the sizes below cannot wrap around when converted to unsigned.
    vertexCount = std::max(N, 0);
    triangleCount = std::max(T, 0);
    edgeCount = std::max(E, 0);
    const auto n = static_cast<std::size_t>(vertexCount);
    const auto t = static_cast<std::size_t>(triangleCount);
    const auto e = static_cast<std::size_t>(edgeCount);
    // The positions are copied, while the index arrays below are only pointed to.
    positions.assign(initialPositions, initialPositions + 3 * n);
    triangles = triangleCorners;
    edges = edgeEnds;
    triangleEdges = triangleEdgeIds;
    edgeTriangles = edgeTriangleIds;
    vertexTriangles = trianglesOfVertices;

    triangleBoxes.assign(t, Aabb{});
    edgeBoxes.assign(e, Aabb{});
    vertexBoxes.assign(n, Aabb{});
    edgeMeasures.assign(e, SegmentMeasure{});
    // Fresh records start with empty edge lists; reusing the old ones would append this mesh's
    // edges to those of the last.
    vertexRecords.reset(new SelfVertexRecord[n]);
    edgeRecords.reset(new SelfEdgeRecord[e]);
    triangleRecords.reset(new SelfTriangleRecord[t]);
    gridReady = false;
    resetIntersectionAnalysis();

    // The order matters: labelling the pieces walks the edge lists and uses the isolated vertex
    // count, both made by this call.
    buildVertexEdgeLists();
    labelConnectedPieces();
}

void SelfCollisionDetector::buildVertexEdgeLists() {
    for (int e = 0; e < edgeCount; ++e) {
        // Each edge is entered at both of its ends, so every list holds its edges in rising order.
        vertexRecords[edges[2 * e]].edges.append(e);
        vertexRecords[edges[2 * e + 1]].edges.append(e);
    }
    isolatedVertexCount = static_cast<int>(
        std::count_if(vertexRecords.get(), vertexRecords.get() + vertexCount,
                      [](const SelfVertexRecord& record) { return record.edges.count() == 0; }));
}

// Numbers the connected pieces from 1 and records their sizes. With five vertices and the edges
// 0-1 and 2-3, the pieces are 1, 1, 2, 2 and -1, and pieceSizes is 4, 2, 2.
void SelfCollisionDetector::labelConnectedPieces() {
    pieceSizes.reset();
    pieceSizes.append(vertexCount - isolatedVertexCount);
    std::vector<std::uint8_t> visited(static_cast<std::size_t>(vertexCount), 0);
    std::vector<int> queue(static_cast<std::size_t>(vertexCount) + 1);
    int piece = 1;
    for (int start = 0; start < vertexCount; ++start) {
        if (visited[start]) {
            continue;
        }
        if (vertexRecords[start].edges.count() == 0) {
            // A vertex without edges belongs to no piece and takes no number, which matches its
            // absence from entry 0.
            vertexRecords[start].piece = -1;
            continue;
        }
        // Breadth first over the edges, each vertex marked as it is queued.
        int head = 0;
        int tail = 0;
        queue[tail++] = start;
        visited[start] = 1;
        while (head < tail) {
            const int v = queue[head++];
            vertexRecords[v].piece = piece;
            const Array<int>& incident = vertexRecords[v].edges;
            for (int k = 0; k < incident.count(); ++k) {
                const int* ends = &edges[2 * incident.at(k)];
                const int other = ends[0] == v ? ends[1] : ends[0];
                // Marking on queueing rather than on visiting keeps a vertex reached over two
                // edges from entering twice, which would inflate the size and could overrun the
                // queue.
                if (!visited[other]) {
                    visited[other] = 1;
                    queue[tail++] = other;
                }
            }
        }
        // Nothing is removed from the queue, so its tail is the size of the piece. Appending and
        // counting up together keep the piece number equal to its index in pieceSizes.
        pieceSizes.append(tail);
        ++piece;
    }
}

void SelfCollisionDetector::setHashSize(int size) {
    grid.hashSize = std::max(size, 0);
    // The old buckets and their contents are dropped, so the tables hold nothing until they are
    // filled again.
    vertexBuckets.reset(size > 0 ? new Array<int>[static_cast<std::size_t>(size)] : nullptr);
    edgeBuckets.reset(size > 0 ? new Array<int>[static_cast<std::size_t>(size)] : nullptr);
    vertexBucketStarts.assign(static_cast<std::size_t>(grid.hashSize), 0);
    edgeBucketStarts.assign(static_cast<std::size_t>(grid.hashSize), 0);
    // The start sets were just zeroed; while this is false, mayMeetFirst skips no bucket on their
    // account.
    bucketStartsKnown = false;
}

bool SelfCollisionDetector::isVertexInProximity(int v) const {
    if (v < 0 || v >= vertexCount) {
        return false;
    }
    // Read between steps, when no thread writes the flag.
    return vertexRecords[v].inProximity != 0;
}

bool SelfCollisionDetector::isVertexIntersecting(int v) const {
    // The range is tested first, so a bad index never reaches the records.
    return v >= 0 && v < vertexCount && vertexRecords[v].intersecting;
}

bool SelfCollisionDetector::triangleTakesPart(int t) const {
    // Self recovery brings in every element and leaves the owner's flags unread. With it off, the
    // flag decides, and the index must be valid because it is not checked.
    return selfRecovery || owner->selfCollisionTriangleFlags[t];
}
bool SelfCollisionDetector::edgeTakesPart(int e) const {
    return selfRecovery || owner->selfCollisionEdgeFlags[e];
}
bool SelfCollisionDetector::vertexTakesPart(int v) const {
    return selfRecovery || owner->selfCollisionVertexFlags[v];
}

double SelfCollisionDetector::boxFactor(int v) const {
    // Either map may hold the larger value at a given vertex: 1.2 and 1.0 give 1.2, and a box
    // inflated for that covers both.
    return std::max(owner->proximityCriterionMap[v], owner->thicknessMap[v]);
}
