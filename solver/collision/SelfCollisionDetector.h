#pragma once

#include <memory>
#include <vector>

#include "solver/Array.h"
#include "solver/collision/Aabb.h"
#include "solver/collision/OrderedBucketFill.h"
#include "solver/collision/ProximityGeometry.h"
#include "solver/collision/SelfCollisionRecords.h"
#include "solver/collision/UniformGrid.h"
#include "solver/collision/VertexSet.h"
#include "solver/collision/VisitStamps.h"

class ClothSolver;

// Cloth-against-cloth detection, in three stages per step: element boxes and the uniform grid
// (updateBoxes), the intersection analysis, and the proximity pairs (findProximityPairs) that the
// self-contact term turns into repulsion springs. The detector reads the solver that owns it (maps,
// switches, constraint flags, relations) and never writes it. Set-up replaces the construction values of
// the distances with multiples of the cloth's mean rest edge length.
//
// Stages of a step:
//   boxes, grid, cell ranges, buckets   updateBoxes               SelfCollisionDetectorBoxes.cpp
//   edge-triangle intersections         gathering_intersections   SelfCollisionDetectorIntersections.cpp
//   intersection paths                  traceIntersectionPaths    SelfCollisionDetectorPaths.cpp
//   region labels of each path          labelPathRegions          SelfCollisionDetectorRegions.cpp
//   proximity pairs                     findProximityPairs        SelfCollisionDetectorProximity.cpp
// The intersection states that the self-contact term and the continuous tests ask for are answered from
// the region labels (SelfCollisionDetectorStates.cpp).
class SelfCollisionDetector {
public:
    // Builds everything per element for a mesh of N vertices, T triangles and E edges. The arrays are the
    // owner's and must outlive the detector's use of them (until the next initialize).
    void initialize(int N, const double* initialPositions, int T, const int* triangleCorners, int E,
                    const int* edgeEnds, const int* triangleEdgeIds, const int* edgeTriangleIds,
                    const std::vector<std::vector<int>>* trianglesOfVertices);
    // Replaces both bucket tables by `size` empty buckets; a size of 0 or less leaves no tables, and the
    // hash passes then hash nothing.
    void setHashSize(int size);

    // Copies the 3N current positions and rebuilds boxes, grid, cell ranges and buckets.
    void updateBoxes(const double* currentPositions);
    // With self recovery on: finds where edges pierce triangles, chains the piercings into paths and
    // labels the regions each path cuts off. With it off the labels of the last analysis stay.
    void analyzeIntersections();
    // Lists every vertex-triangle and edge-edge pair within its rest distance.
    void findProximityPairs();

    // The intersection states of a pair: 0 unrelated to an intersection path, 1 in the two opposite
    // regions of one path, 2 related to a path in any other way. Always 0 with self recovery off, and for
    // an element outside the mesh.
    int intersectionStateVertexTriangle(int vertex, int triangle) const;
    int intersectionStateEdgeEdge(int edge, int partnerEdge) const;

    // False outside the mesh.
    bool isVertexInProximity(int v) const;
    // Whether the vertex received a region label in the last analysis; false outside the mesh.
    bool isVertexIntersecting(int v) const;

    // How a path continues from an intersection, without side effects: the next intersection in the same
    // pierced triangle, or across on the other sheet, or none.
    enum class Continuation { SameTriangle, OtherSheet, None };
    struct NextIntersection {
        int index = -1;
        Continuation kind = Continuation::None;
    };
    NextIntersection findNextIntersection(const intersection& current, int start) const;
    const Aabb& gridBox() const { return grid.bounds; }
    // False when no triangle contributed to the grid of the last update: the step then has no pairs.
    bool hasGrid() const { return gridReady; }

    const ClothSolver* owner = nullptr;
    double thickness = 0.005;
    double minThickness = 0.005;
    // Inflation of an element box per unit of distance factor.
    double boxMargin = 1.0 / 380.0;
    double baryTolerance = 1e-10;
    bool selfRecovery = true;

    int vertexCount = 0;
    int triangleCount = 0;
    int edgeCount = 0;
    int isolatedVertexCount = 0;
    std::vector<double> positions;
    const int* triangles = nullptr;
    const int* edges = nullptr;
    // Kept for the intersection analysis.
    const int* triangleEdges = nullptr;
    const int* edgeTriangles = nullptr;
    const std::vector<std::vector<int>>* vertexTriangles = nullptr;

    std::vector<Aabb> triangleBoxes;
    std::vector<Aabb> edgeBoxes;
    std::vector<Aabb> vertexBoxes;
    // Each edge's direction and lengths in this step's positions, for the edge-edge tests.
    std::vector<SegmentMeasure> edgeMeasures;
    UniformGrid grid;
    std::unique_ptr<Array<int>[]> vertexBuckets;
    std::unique_ptr<Array<int>[]> edgeBuckets;
    // Per bucket, the sets of axes on all of which some entry's walk starts in that bucket's cell: bit s
    // for the set s (axis a as bit a). Known only while every cell has a bucket of its own.
    std::vector<std::uint8_t> vertexBucketStarts;
    std::vector<std::uint8_t> edgeBucketStarts;
    bool bucketStartsKnown = false;
    // The same sets as each thread's elements mark them while entering their buckets, one row of hashSize
    // per thread, merged into the two tables after each fill: threads never write one byte.
    std::vector<std::uint8_t> threadStarts;
    // Fill the buckets on every thread, each bucket in element order.
    OrderedBucketFill vertexBucketFill;
    OrderedBucketFill edgeBucketFill;
    // Per thread, the partners the current triangle or edge has already met in the proximity test, or the
    // edges the current walk has met in the intersection analysis: the two stages run one after the
    // other, so one table, kept from step to step, serves both.
    VisitStamps visitStamps;
    // Entry 0: vertices on at least one edge; entry k >= 1: vertices of connected piece k.
    Array<int> pieceSizes;

    std::unique_ptr<SelfVertexRecord[]> vertexRecords;
    std::unique_ptr<SelfEdgeRecord[]> edgeRecords;
    std::unique_ptr<SelfTriangleRecord[]> triangleRecords;

    // The intersection analysis of the last analysed step. `intersections` is grouped by triangle in
    // index order; `intersectionsOfTriangle`[t] is the first of triangle t's, [T] the count.
    Array<intersection> intersections;
    std::vector<int> intersectionsOfTriangle;
    // The entries of every path of the step, path after path, with one side per entry (1 first side, 0
    // second).
    Array<intersection> pathEntries;
    Array<std::uint8_t> entrySides;
    Array<int> pathSharedVertices;
    Array<int> sharedVertexPaths;
    int pathCount = 0;
    std::vector<std::uint8_t> visited;
    // Set 1 and 2 fill the first side's region from either end of its seed edge, sets 3 and 4 the
    // second side's.
    VertexSet vertexSets[4];

private:
    void buildVertexEdgeLists();
    void labelConnectedPieces();

    // Stages of updateBoxes.
    void making_bounding_box(const double* currentPositions);
    void bound_tri(const double* currentPositions);
    void sizeGrid();
    void rangeTriangles();
    void hashVertices();
    void hashEdges();
    void resetBuckets(Array<int>* buckets);
    void resetThreadStarts();
    // The thread's row of start sets; none while buckets stand for several cells and nothing is skipped.
    std::uint8_t* threadStartsOf(int thread) {
        if (!bucketStartsKnown) {
            return nullptr;
        }
        return threadStarts.data() +
               static_cast<std::size_t>(thread) * static_cast<std::size_t>(grid.hashSize);
    }
    void mergeThreadStarts(std::vector<std::uint8_t>& starts);

    // Stages of findProximityPairs.
    void proximity_test();
    void resetPairLists();
    void measureEdges();
    void vertexTriangleProximityInCells(int t, const VisitStamps::Visitor& visit);
    void edgeEdgeProximityInCells(int e, const VisitStamps::Visitor& visit);
    // False when no partner in the bucket can be new to a walk that is on its first column only on the
    // axes `firsts` (see resetThreadStarts). Inline: every walk asks it of every cell.
    bool mayMeetFirst(const std::vector<std::uint8_t>& starts, int bucket, int firsts) const {
        return !bucketStartsKnown || ((starts[bucket] >> (~firsts & 7)) & 1) != 0;
    }

    // Forgets every intersection, path and label, for a new mesh.
    void resetIntersectionAnalysis();
    // Stages of analyzeIntersections.
    void gathering_intersections();
    void mergeStagedIntersections();
    void traceIntersectionPaths();
    void resetLabels();
    void clearPathMarks(int firstEntry);
    void tracePath(int j);
    int nextIntersection(const intersection& current, int start, int label);
    void appendEntry(const intersection& entry, std::uint8_t side);
    void appendSeparator();
    void appendVertexMarker(int w);
    // The vertex both sheets of a path share at a dead end, or -1.
    int sharedVertexAt(const intersection& current) const;
    void labelPathRegions(int label, int first);
    void labelSeparatedSides(int label, int first);
    bool fillSideRegion(int side, int first, VertexSet& region, VertexSet& other);
    void labelSharedVertexRegion(int label, int first);
    void applyRegionLabel(const VertexSet* first, const VertexSet* second, const VertexSet* third, int label);
    void growRegion(int label, int first, int kind);
    // Fills `region` from `seed` over the edges crossable(edge) allows, never entering a vertex on the path.
    template <typename Crossable> void fillRegion(VertexSet& region, int seed, Crossable crossable);
    int pieceSizeOf(int v) const;

    // Whether an element takes part in this step's detection.
    bool triangleTakesPart(int t) const;
    bool edgeTakesPart(int e) const;
    bool vertexTakesPart(int v) const;
    // The larger of the two distance factors of a vertex: what its boxes are inflated for.
    double boxFactor(int v) const;
    // The per-vertex factors of a pair within one cloth or between two.
    const double* pairFactors(bool sameCloth) const;

    bool gridReady = false;
    // Some element carries a label or path mark from the last analysis.
    bool labelsSet = false;
    // Where the path traced last begins in pathEntries; its marks are cleared before the next path.
    int lastPathStart = 0;
};
