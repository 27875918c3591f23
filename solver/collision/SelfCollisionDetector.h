#pragma once

#include <memory>
#include <vector>

#include "solver/Array.h"
#include "solver/collision/Aabb.h"
#include "solver/collision/SelfCollisionRecords.h"
#include "solver/collision/UniformGrid.h"

class ClothSolver;

// Cloth-against-cloth detection, in three stages per step: element boxes and the uniform grid
// (updateBoxes), the intersection analysis, and the proximity pairs (findProximityPairs) that the
// self-contact term turns into repulsion springs. The detector reads the solver that owns it (maps,
// switches, constraint flags, relations) and never writes it. Set-up replaces the construction values of
// the distances with multiples of the cloth's mean rest edge length.
//
// Stages of a step:
//   boxes, grid, cell ranges, buckets   updateBoxes          SelfCollisionDetectorBoxes.cpp
//   intersection analysis               analyzeIntersections (nothing yet: every pair is in state 0)
//   proximity pairs                     findProximityPairs   SelfCollisionDetectorProximity.cpp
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
    void analyzeIntersections() {}
    // Lists every vertex-triangle and edge-edge pair within its rest distance.
    void findProximityPairs();

    // The intersection states of a pair: 0 unrelated to an intersection path, 1 in opposite regions of
    // one path, 2 otherwise. Until the intersection analysis exists every pair is in state 0, as with
    // self recovery off.
    int intersectionStateVertexTriangle(int /*vertex*/, int /*triangle*/) const { return 0; }
    int intersectionStateEdgeEdge(int /*edge*/, int /*partnerEdge*/) const { return 0; }

    // False outside the mesh.
    bool isVertexInProximity(int v) const;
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
    UniformGrid grid;
    std::unique_ptr<Array<int>[]> vertexBuckets;
    std::unique_ptr<Array<int>[]> edgeBuckets;
    // Candidates already examined in this step, per triangle and per edge.
    std::unique_ptr<Array<int>[]> testedVertices;
    std::unique_ptr<Array<int>[]> testedEdges;
    // Entry 0: vertices on at least one edge; entry k >= 1: vertices of connected piece k.
    Array<int> pieceSizes;

    std::unique_ptr<SelfVertexRecord[]> vertexRecords;
    std::unique_ptr<SelfEdgeRecord[]> edgeRecords;
    std::unique_ptr<SelfTriangleRecord[]> triangleRecords;

private:
    void buildVertexEdgeLists();
    void labelConnectedPieces();

    // Stages of updateBoxes.
    void making_bounding_box();
    void bound_tri();
    void boxEdges();
    void rangeTriangles();
    void hashVertices();
    void hashEdges();
    void resetBuckets(Array<int>* buckets);

    // Stages of findProximityPairs.
    void proximity_test();
    void resetPairLists();
    void vertexTriangleProximityInCells(int t);
    void edgeEdgeProximityInCell(int bucket, int e);

    // Whether an element takes part in this step's detection.
    bool triangleTakesPart(int t) const;
    bool edgeTakesPart(int e) const;
    bool vertexTakesPart(int v) const;
    // The larger of the two distance factors of a vertex: what its boxes are inflated for.
    double boxFactor(int v) const;
    // The factor of vertex v in a pair within one cloth or between two.
    double pairFactor(int v, bool sameCloth) const;

    bool gridReady = false;
};
