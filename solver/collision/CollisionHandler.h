#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "solver/Array.h"
#include "solver/collision/Aabb.h"
#include "solver/collision/CollisionRecords.h"
#include "solver/collision/ContinuousCollision.h"
#include "solver/collision/ElementMarks.h"
#include "solver/collision/ImpactZoneList.h"
#include "solver/collision/OrderedBucketFill.h"
#include "solver/collision/UniformGrid.h"
#include "solver/collision/VisitStamps.h"

class ClothSolver;
class ColliderSet;

// Works on the motion of one time step: the cloth moves in a straight line from its start to its end
// positions. The handler keeps its own uniform grid over cloth and collider elements, and records at the
// end positions where the cloth touches the colliders; the solid-contact term of the next solve reads
// those records. The correction passes and impact zones that will catch faster motion find nothing yet.
//
// Stages and where they live:
//   set-up, records, contact lists        setClothMesh, setHashSize, setColliders   CollisionHandler.cpp
//   boxes, grid, cell ranges, buckets     Bound_tri, sizeGrid, hash_*               CollisionHandlerGrid.cpp
//   collider contacts at the end points   ApplyConstraint and its kernels CollisionHandlerContacts.cpp
class CollisionHandler {
public:
    // Which boxes the grid is built for: boxes at the end positions inflated by the contact margin, or
    // boxes swept over the step's motion.
    enum class BoxForm { Inflated, Swept };

    CollisionHandler();
    CollisionHandler(const CollisionHandler&) = delete;
    CollisionHandler& operator=(const CollisionHandler&) = delete;

    // Stores the cloth's counts and its triangle and edge arrays (lent: they must outlive their use here),
    // allocates the per-element work arrays and zeroes both priority maxima.
    void setClothMesh(int N, int T, const int* triangleCorners, int E, const int* edgeEnds);
    void allocateWorkArrays();
    // Replaces the six bucket tables by `size` empty buckets each; none for a size of 0 or less.
    void setHashSize(int size);
    // Attaches the collider set and sizes its element boxes, every box cleared.
    void setColliders(const ColliderSet& set);
    // Empties every contact list.
    void resetContacts();
    // Lends the motion under test: the passes correct `end` in place.
    void setPositions(const double* start, double* end) {
        startPositions = start;
        endPositions = end;
    }

    // One correction pass over the step's motion, cloth against itself and colliders or against colliders
    // only; returns the collisions found. Pass 0 builds the grid the later passes of the step reuse.
    int ApplyImpulse(int pass);
    int ApplySolidImpulse(int pass);
    // One iteration of impact zones over the vertices involved so far: returns the hits that involved a
    // new vertex (every hit on iteration 0), or 0 once the zones repeat.
    int FailSafeProcedure(int iteration);
    // Groups the vertices linked by fail-safe hits into zones and moves each zone not moved before rigidly.
    void buildImpactZones();
    void moveZoneRigidly(std::span<const int> zone);

    // The continuous tests over the whole step (first element, second element, as their names read).
    ContinuousContact ccdVertexColliderTriangle(int c, int v) const;
    ContinuousContact ccdEdgeColliderEdge(int e, int u) const;
    ContinuousContact ccdSelfVertexTriangle(int t, int v) const;
    ContinuousContact ccdColliderVertexTriangle(int t, int c) const;
    ContinuousContact ccdSelfEdgeEdge(int e, int f) const;
    // The responses to a hit of the test of the same elements; the collider responses return whether they
    // corrected (and so counted) the hit.
    bool impulseVertexColliderTriangle(int c, int v, const ContinuousContact& hit);
    bool impulseEdgeColliderEdge(int e, int u, const ContinuousContact& hit);
    bool impulseColliderVertexTriangle(int t, int c, const ContinuousContact& hit);
    void impulseSelfVertexTriangle(int t, int v, const ContinuousContact& hit);
    void impulseSelfEdgeEdge(int e, int f, const ContinuousContact& hit);
    // Rebuilds the contact lists of every cloth vertex, and with sharpFeature of every triangle and edge,
    // at the end positions; raises the vertices' priority maxima. Nothing without a collider set.
    void ApplyConstraint();

    // The grid of the step (exposed for the tests and the continuous passes).
    void Bound_tri(BoxForm form);
    void sizeGrid();
    void hash_triangles();
    void hashColliderEdges();
    void hashClothEdges();
    void boxVertices(BoxForm form);
    void boxEdges(BoxForm form);
    void boxColliderVertices(BoxForm form);
    void boxColliderEdges(BoxForm form);

    int hashSize = 0;
    bool failSafeMode = false;
    int passIndex = 0;
    int failSafeIteration = 0;
    int involvementCount = 0;
    const ClothSolver* solver = nullptr;
    // Null until the solver hands over its first collider set.
    const ColliderSet* colliders = nullptr;
    int vertexCount = 0;
    int triangleCount = 0;
    int edgeCount = 0;
    const double* startPositions = nullptr;
    double* endPositions = nullptr;
    const int* triangles = nullptr;
    const int* edges = nullptr;
    int lateResponse = 0;

    std::vector<Aabb> triangleBoxes;
    std::vector<Aabb> edgeBoxes;
    std::vector<Aabb> vertexBoxes;
    std::vector<Aabb> colliderTriangleBoxes;
    std::vector<Aabb> colliderEdgeBoxes;
    std::vector<Aabb> colliderVertexBoxes;
    Aabb clothBounds;
    Aabb colliderBounds;
    // Cells per axis, cell sizes and bucket count of the grid over clothBounds.
    UniformGrid grid;
    std::unique_ptr<IntList[]> clothEdgeBuckets;
    std::unique_ptr<IntList[]> clothVertexBuckets;
    std::unique_ptr<IntList[]> colliderTriangleBuckets;
    std::unique_ptr<IntList[]> colliderEdgeBuckets;
    std::unique_ptr<IntList[]> colliderVertexBuckets;
    // The cells each cloth element covers in the handler's grid.
    std::vector<CellRange> vertexCells;
    std::vector<CellRange> edgeCells;
    std::vector<CellRange> triangleCells;

    std::vector<double> displacement;
    std::unique_ptr<TriangleImpulseRecord[]> triangleImpulses;
    std::unique_ptr<EdgeImpulseRecord[]> edgeImpulses;
    std::vector<double> selfSums;
    std::vector<double> solidSums;
    std::vector<int> selfCounts;
    std::vector<int> solidCounts;
    std::vector<std::uint8_t> involved;
    double meanEdgeLength = 0.0;
    std::unique_ptr<IntList[]> adjacencyLists;
    // The zones of the last and the previous fail-safe iteration.
    ImpactZoneList zones;
    ImpactZoneList previousZones;
    int collisionCount = 0;
    bool sharpFeature = true;
    double meanDisplacement[3] = {0.0, 0.0, 0.0};
    // Distance within which a continuous test reports contact: 0.1 L once the mesh is set up.
    double contactDistance = 0.005;
    std::unique_ptr<Array<bary>[]> vertexContacts;
    std::unique_ptr<Array<bary>[]> edgeContacts;
    std::unique_ptr<Array<bary>[]> triangleContacts;
    // Per vertex, the highest collider priority accepted so far; per edge, the highest priority of a
    // collider triangle the edge crosses in this call.
    std::vector<double> vertexPriorityMax;
    std::vector<double> edgePriorityMax;

private:
    // Stages of the correction passes.
    int runPass(int pass, bool withSelf);
    void takeDisplacements();
    // The elements a phase visits: all of [0, count), or, on a later pass outside fail-safe mode, the moved
    // ones of `moved` (the rest did not move and are turned away by the active-element rules anyway).
    struct PassElements {
        const int* moved;
        int count;
        int operator[](int k) const { return moved ? moved[k] : k; }
    };
    void listMovedElements();
    PassElements passElements(const std::vector<int>& moved, int count) const;
    void clearCorrections();
    bool solidPhasesRun() const;
    void markInvolvedBuckets();
    bool triangleVisits(int t) const;
    // The triangles the vertex-triangle phase asks in turn: all of them, or on a later pass outside
    // fail-safe mode those the triangle table can bring to a moved vertex.
    PassElements visitingTriangles();
    int selfVertexTrianglePhase();
    int vertexColliderTrianglePhase(int chunk);
    void colliderVertexTrianglePhase();
    int selfEdgeEdgePhase();
    void edgeColliderEdgePhase();
    void gatherSelfCorrections();
    void moveVertices(bool withSelf);
    // Marks cloth vertex v as holding corrections in this pass (from any thread).
    void markCorrected(int v);
    // Adds a cloth-cloth correction, standing for `count` hits, to vertex v's self sums.
    void addSelfCorrection(int v, const double* correction, int count);
    // Makes room in the visit stamps for elements [0, count) on every thread.
    void reserveVisitStamps(int count);
    // The cell routines: the candidates of one bucket against one cloth element, each partner tested once
    // however many cells it shares with the element (`met` holds those met in its earlier buckets); the self
    // routines return their hits.
    int selfVertexTriangleInCell(int bucket, int t, VisitStamps::Visitor& met);
    int selfEdgeEdgeInCell(int bucket, int e, VisitStamps::Visitor& met);
    // Where the edge-edge routine starts reading a bucket's candidates for edge `e`.
    int firstEdgeCandidate(const IntList& candidates, int e) const;
    void colliderVertexTriangleInCell(int bucket, int t, VisitStamps::Visitor& met);
    int vertexColliderTrianglesInCell(int bucket, int v, VisitStamps::Visitor& met);
    void edgeColliderEdgesInCell(int bucket, int e, VisitStamps::Visitor& met);
    // Fail-safe mode: links the four vertices of a hit and marks them involved.
    void recordZoneHit(const int (&vertices)[4]);
    // A cloth point or a collider point moving over the step.
    MovingPoint clothPoint(int v) const;
    MovingPoint colliderPoint(int c) const;
    // Adds a collider correction to a cloth vertex's solid sums, under the collider priority rule.
    void addSolidCorrection(int v, double priority, const Vector3& correction);

    // Stages of ApplyConstraint.
    void findVertexContacts();
    void findEdgeCrossings();
    void findTriangleContacts();
    void findEdgeContacts();
    void mergeTriangleRaises();
    void mergeEdgeRaises();

    // The kernels. A cloth vertex meets the collider elements of one bucket at a time, of all three kinds,
    // and `met` holds those it met in its earlier buckets; a cloth triangle or edge meets those of all its
    // buckets in one call, which sets up the element once.
    void contactVertexColliderTriangle(int bucket, int v, VisitStamps::Visitor& met);
    void contactVertexColliderEdge(int bucket, int v, VisitStamps::Visitor& met);
    void contactVertexColliderVertex(int bucket, int v, VisitStamps::Visitor& met);
    void crossEdgeColliderTriangles(int e);
    void contactTriangleColliderVertices(int t);
    void contactEdgeColliderEdges(int e);

    // Whether a cloth element takes part in the handler's grid, and in this pass.
    bool vertexCollidable(int v) const;
    bool edgeCollidable(int e) const;
    bool triangleCollidable(int t) const;
    // The candidate loops ask these of every candidate, so they are defined here, where those loops inline
    // them.
    bool vertexActive(int v) const { return passIndex == 0 || involved[v]; }
    bool edgeActive(int e) const {
        return passIndex == 0 || involved[edges[2 * e]] || involved[edges[2 * e + 1]];
    }
    bool triangleActive(int t) const {
        const int* corner = &triangles[3 * t];
        return passIndex == 0 || involved[corner[0]] || involved[corner[1]] || involved[corner[2]];
    }
    // Enters the collider elements whose boxes overlap the cloth into the buckets of their cells that hold
    // cloth vertices.
    // forEachCell(element, visit) calls visit(bucket) for the cells the element enters.
    template <typename ForEachCell>
    void hashColliderElements(IntList* buckets, const std::vector<Aabb>& boxes, int count,
                              bool (ColliderSet::*takesPart)(int) const, ForEachCell forEachCell);
    // Enters the cloth elements whose boxes overlap the cloth bounds into the buckets of their cells, and
    // records those cells.
    void hashClothElements(IntList* buckets, int count, const std::vector<Aabb>& boxes,
                           std::vector<CellRange>& cells, std::vector<std::uint8_t>& entered,
                           bool (CollisionHandler::*collidable)(int) const);
    // On a later pass, records the new cells of a moved cloth element and enters it into their buckets.
    void reenterCloth(IntList* buckets, int element, const std::vector<Aabb>& boxes,
                      std::vector<CellRange>& cells, std::vector<std::uint8_t>& entered);
    // The box of cloth triangle t in the given form.
    Aabb triangleBox(int t, BoxForm form) const;
    // Boxes every collidable cloth triangle and measures the cloth on every thread: clothBounds over the
    // triangles not held at all three corners, and their extents in sizingExtents (zeros for the others).
    // Returns how many it measured.
    int measureClothTriangles(BoxForm form);
    // The cells of a box, held to the grid: [0, n - 1] on every axis.
    CellRange cellsOf(const Aabb& box) const;
    // Whether collider elements can meet the cloth in this call.
    bool collidersOverlapCloth() const;
    // The distance factor of a vertex (thickness map) and the box margin per unit of it.
    double thicknessFactor(int v) const;
    double boxMargin() const;

    // The largest priority each triangle or edge accepted in the triangle and edge loops. Their filters
    // read the vertex maxima as they stood before the loop, so that no contact depends on which thread
    // reached a shared vertex first; the raises are merged after the loop.
    std::vector<double> triangleRaise;
    // Per cloth triangle, the extents of its box that the starting cell size averages.
    std::vector<std::array<double, 3>> sizingExtents;
    std::vector<double> edgeRaise;
    // On a later pass, the buckets that hold a vertex moved by the previous pass: a triangle that did not
    // move is tested again when one of its cells holds such a vertex.
    std::vector<std::uint8_t> involvedBuckets;
    // On a later pass, the vertices involved by the pass before and the triangles and edges they touch,
    // ascending; empty on pass 0.
    std::vector<int> movedVertices;
    std::vector<int> movedTriangles;
    std::vector<int> movedEdges;
    // Marks that gather the moved triangles and edges; clear between passes.
    ElementMarks triangleMarks;
    ElementMarks edgeMarks;
    // Marks of the triangles whose impulse records took a hit in this pass, and those triangles, ascending.
    ElementMarks hitTriangleMarks;
    std::vector<int> hitTriangles;
    // On a later pass, the union of the boxes of the vertices moved by the previous pass.
    Aabb movedVertexBounds;
    // The form of the boxes the grid was last built for: inflated boxes hold the elements' own geometry,
    // so collider triangles and edges enter only the cells they pass through.
    BoxForm gridForm = BoxForm::Inflated;
    // Fills the step's bucket tables from all threads, each bucket in element order.
    OrderedBucketFill bucketFill;
    // Per thread, the collider elements the cloth element in hand has met in the contact loops, or the
    // partners it has met in the continuous loops: the two never run at once, so one table serves both.
    VisitStamps visitStamps;
    // Work storage of the impact zones, kept across the fail-safe iterations: the marks of the vertices
    // already placed in a zone (all 0 between builds), and the start and end positions of one zone.
    std::vector<std::uint8_t> zoneVisited;
    std::vector<Vector3> zoneStarts;
    std::vector<Vector3> zoneEnds;
    // Per cloth vertex and edge, whether the step's table holds it in every bucket of its recorded cells.
    std::vector<std::uint8_t> vertexEntered;
    std::vector<std::uint8_t> edgeEntered;
    // Marks of the cloth vertices whose sums took a correction in this pass, and those vertices, ascending.
    ElementMarks correctedMarks;
    std::vector<int> correctedVertices;
    // Whether a later pass of this step entered the cloth triangles into their own bucket table, which the
    // passes after it keep up as the triangles move.
    bool trianglesTabled = false;
    std::unique_ptr<IntList[]> clothTriangleBuckets;
    std::vector<std::uint8_t> triangleEntered;
    // On a later pass, the buckets marked in involvedBuckets, each once.
    std::vector<int> involvedBucketList;
    // Marks of the triangles a later pass's vertex-triangle phase may visit, and those triangles, ascending.
    ElementMarks visitingMarks;
    std::vector<int> visitingList;
};
