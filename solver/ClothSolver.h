#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "solver/AlignedArray.h"
#include "solver/Array.h"
#include "solver/BlockEntry.h"
#include "solver/InputBlending.h"
#include "solver/MaterialArrays.h"
#include "solver/MaterialInput.h"
#include "solver/Matrix3.h"
#include "solver/RestMetric.h"
#include "solver/SegmentFilter.h"
#include "solver/SolverInputs.h"
#include "solver/SolverParameters.h"
#include "solver/StateSequence.h"
#include "solver/StaticBlockPattern.h"
#include "solver/StepStats.h"
#include "solver/SymmetricBlockProduct.h"
#include "solver/collision/ColliderSet.h"
#include "solver/collision/CollisionHandler.h"
#include "solver/collision/CollisionRelations.h"
#include "solver/collision/SelfCollisionDetector.h"
#include "solver/forces/RepulsionSpringChunks.h"
#include "solver/wfInterrupt.h"

struct MeshGeometry;

// The neighbours of one vertex that share a static matrix block with it, and the block entry of each.
struct NeighbourList {
    std::vector<int> neighbours;
    std::vector<int> blockIndices;
};

// The simulation core: the whole state of one simulation of one or more merged cloths. It is a plain
// object of arrays; the facade wfSolverAPI is its only door, and the stages that read and write the arrays
// are its methods, so the arrays are open to them and to the tests that check them.
//
// Counts: N vertices, T triangles, E edges, B bend elements (one per face pair). A "3N vector" is a flat
// array of x, y, z per vertex, indexed by the global vertex number of the merged mesh.
class ClothSolver {
public:
    ClothSolver();
    ~ClothSolver();
    ClothSolver(const ClothSolver&) = delete;
    ClothSolver& operator=(const ClothSolver&) = delete;

    void setParameters(const SolverParameters& settings) { parameters = settings; }
    // Sets h and the coefficients 2h/3 and 4h^2/9; a step that is not a positive finite number is ignored.
    void setTimeStep(double h);

    // Sizes every per-element array for the current counts. Throws std::bad_alloc when memory runs out;
    // the caller then releases what was allocated.
    void allocateArrays();
    // Releases everything allocateArrays allocated, the block entries and the compressed matrix arrays.
    void releaseArrays();

    // Builds the simulation mesh from a merged record: counts, arrays, topology, bend elements, colour
    // groups, the static matrix structure, the rest shape and the collision distances. Returns false for a
    // record that validateMesh refuses (the solver keeps what it held) and when memory runs out (the solver
    // is then left without a mesh).
    bool setupMesh(const MeshGeometry& mesh);
    // Rest metric inverses and areas of the triangles, rest angles of the bend elements and the mean rest
    // edge length, for a validated record whose triangles and bend elements set-up has copied.
    void computeRestShape(const MeshGeometry& mesh);

    // Takes the next block entry, growing the array by half (at least by one) when it is full. Every record
    // past `blockEntryCount` is free (no pair, zero block), so the entry comes free. Returns the entry's
    // index, or -1 when the array cannot grow, with count and capacity unchanged.
    int appendBlockEntry();
    // Makes room for `extra` entries past `blockEntryCount`, growing the array by half (at least to the room
    // asked for) when it is too small. False, with the array unchanged, when it cannot grow.
    bool reserveBlockEntries(int extra);
    // The static entry of the pair from the first vertex's neighbour list; -1 when the list lacks the pair.
    int staticEntryOf(int first, int second) const;

    // Combines the material records, one per pattern id, with the stored maps into the material arrays.
    // Refuses a list without a record for some pattern id of the mesh: one line on the standard error
    // stream, and the previous materials stay.
    bool setMaterials(const std::vector<MaterialInput>& list);

    // Map setters: one value per vertex, reduced to the element kind the map serves. Each refuses a
    // vector whose length is not the vertex count and then keeps its previous values.
    bool setDensityMap(const std::vector<double>& values);
    bool setFrictionMap(const std::vector<double>& values);
    bool setViscousDampMap(const std::vector<double>& values);
    bool setLengthScaleMap(const std::vector<double>& values);
    bool setGravityMap(const std::vector<double>& values);
    bool setSoftConstraintMap(const std::vector<double>& values);
    // Accepted and unused: the simulation has no per-vertex solution switch.
    bool setSolutionMap(const std::vector<double>& values);
    // Distance factors in thickness units; a negative value is an absolute length.
    bool setProximityCriterionMap(const std::vector<double>& values);
    bool setThicknessMap(const std::vector<double>& values);
    bool setCollisionRegionMap(const std::vector<int>& values);
    bool setAirDragMap(const std::vector<double>& values);
    bool setStretchMap(const std::vector<double>& values);
    bool setCompressionMap(const std::vector<double>& values);
    bool setStretchDampMap(const std::vector<double>& values);
    bool setShearMap(const std::vector<double>& values);
    bool setRubberMap(const std::vector<double>& values);
    bool setFieldMap(const std::vector<double>& values);
    bool setPressureMap(const std::vector<double>& values);
    bool setBendMap(const std::vector<double>& values);
    bool setBendDampMap(const std::vector<double>& values);
    bool setPlasticityMap(const std::vector<double>& values);
    bool setWrinkleMap(const std::vector<double>& values);
    bool setSelfCollisionMap(const std::vector<double>& values);
    bool setSolidCollisionMap(const std::vector<double>& values);

    // Block-sparse system matrix. addBlock adds the block that couples rowVertex (block row) with colVertex
    // (block column), in the pair's static entry or in a new one; a block that cannot be stored (no memory,
    // a vertex out of range) is dropped. A new entry that the array cannot grow for sets
    // blockEntryGrowthFailed, which stays set until its reader clears it.
    void addBlock(int rowVertex, int colVertex, const Matrix3& m);
    // Adds a block into an entry whose index the caller already knows and returns the entry index. An index
    // outside the entries in use is a programming error: asserted in debug builds, ignored otherwise.
    int addBlockAt(int entryIndex, int rowVertex, int colVertex, const Matrix3& block);
    // Builds the compressed block rows of the reduced system of the step and the product over them. Returns
    // false, leaving an empty matrix, when memory runs out; the step must not be solved then.
    bool BuildSystemMatrix();
    // Frees the dynamic entries that the pair terms of the last step appended.
    void resetDynamicBlockEntries();
    // Orders (entry index, column vertex) pairs by column vertex, equal columns by entry index.
    static bool columnLess(const std::pair<int, int>& first, const std::pair<int, int>& second);

    // Filtered preconditioned conjugate gradient. The filters project the segment of every vertex onto the
    // directions in which it may move: FILTER a 3N vector, REDUCED_FILTER a 3n vector of the reduced rows.
    void FILTER(double* vector) const;
    void REDUCED_FILTER(double* vector) const;
    void SetUpPreconditioner();
    // Solves the reduced system from the warm start; returns the number of iterations done.
    int ConjugateGradient(int maxIterations, double tolerance);

    // One implicit time step: 1 when it completed, 0 when it was interrupted (the state before the step is
    // kept, so it can be repeated). On 1 `stats` holds this step's figures; on 0 it is left alone.
    int Advance(StepStats& stats);
    // One frame of `subSteps` steps, the keyed inputs blended between their start and end copies at each
    // sub-step. Appends the state at the start and after every sub-step to `states`. 1 done, 0 interrupted
    // (`stats` then sums the completed sub-steps).
    int AdvanceFrame(StepStats& stats, unsigned subSteps, StateSequence& states);

    // The blends of the keyed input lists at the fraction f of the frame.
    void InterpolateConstraints(double f) { blendKeyedInput(constraints, f); }
    void InterpolateSprings(double f) { blendKeyedInput(springs, f); }
    void InterpolateAttachSprings(double f) { blendKeyedInput(attachSprings, f); }
    void InterpolateGoals(double f) { blendKeyedInput(goals, f); }
    void InterpolateRestShapes(double f) { blendKeyedInput(restShapes, f); }

    // Keyed inputs. Keyed (interpolateInputs on), a setter keeps the previous value as the frame's start
    // and the new one as its end; otherwise the value takes effect at once. Records are kept as given and
    // in their places, so start and end lists blend pair by pair; a record, or a constraint entry, that
    // names vertices or elements outside the mesh gets one line on the standard error stream, and the
    // term that reads it skips it.
    void setConstraints(const std::vector<ConstraintInput>& records);
    void setSprings(const std::vector<SpringInput>& records);
    void setAttachSprings(const std::vector<AttachSpringInput>& records);
    void setGoals(const std::vector<GoalInput>& records);
    void setRestShapes(const std::vector<RestShapeInput>& records);
    // Brought to exactly 3N values once there is a mesh: missing ones are 0, extra ones are dropped.
    // Before set-up they are kept as given, and set-up fits them.
    void setVelocityField(std::vector<double> field);
    void setExternalForce(std::vector<double> forces);
    void setReferenceAcceleration(double x, double y, double z);
    // Moves the stamp of the collider contact state; a jump other than to the next frame finds the
    // contacts anew at the current positions.
    void setContactStateFrame(int frame);
    // Clears the collision flags of the vertices that the last constraint list takes out of collision,
    // and of their triangles and edges; indices outside the mesh are skipped. Runs again whenever the
    // collision maps are set and at every set-up.
    void applyCollisionExclusion();

    // State. Slots: 0 previous, 2 next, anything else current.
    const double* getPositions(int slot) const;
    const double* getVelocities(int slot) const;
    // Current positions, previous positions, current velocities, previous velocities: 12N values.
    int saveState(std::vector<double>& state) const;
    // 1 when the state was taken, 0 when it does not hold 12N values (nothing changes then).
    int restoreState(const std::vector<double>& state);
    // Places the cloth at rest at the given 3N positions; false (nothing changes) for another length.
    bool setInitialPose(const std::vector<double>& positions);
    // Everything setInitialPose resets but the positions and velocities, whose buffers keep their roles.
    void clearDynamics();
    // Brings the cloth to rest at its current positions.
    void syncPositionBuffers();
    // 2 for a vertex of no element, else 1 when it touches a collider; 0 for an index outside the mesh.
    int getVertexContactState(int v) const;
    // Fills `strain` with the strain measure of the given 3N positions; false (nothing changes) for another
    // length.
    bool CalcStrainEnergy(const std::vector<double>& positions);
    // The plastic bend rest angles, writable in place by the owner.
    double* getBendRestAngles(int& count);

    // Hard and soft constraints of one vertex: 1 when applied, 0 for an index outside the mesh.
    int setHardConstraint(int v, const double* target, const Matrix3& filter, int kind);
    int setSoftConstraint(int v, const double* target, const Matrix3& filter, double stiffness,
                          double damping);

    // Assembly of the step's system: forces, matrix blocks and in-system marks, then the right-hand side
    // into the zeroed `fullRhs`.
    void EvalA();
    void Evalb();

    // The unit normal of every triangle at the current positions; zero for a triangle of no area.
    void computeFaceNormals();
    // Bending: every bend element, one colour group after another, each group in one parallel loop.
    void CalcBend();
    // One bend element's forces, blocks and in-system marks at the current positions; its plastic rest
    // angle in bendRestAngles moves when the element is bent past its yield (the only change a step makes
    // to the plastic state). Returns 0 when a triangle of the element has no rest area (nothing is done).
    int CalcBendElement(int element);
    // Stretch and shear of every triangle, one colour group after another; also adds each processed
    // triangle's squared strains to the strain of its corners.
    void CalcStretch();
    // The moving frame and the air: minus mass x the reference acceleration on every vertex that is not
    // fully held, then the drag and wind of every triangle, one colour group after another.
    void CalcAirDrag();
    // Every triangle pushes its corners along its normal with its rest area x pressure / 3; no block.
    void CalcPressureForce();
    // The spring and attach-spring records, in order, on the calling thread: their pair blocks go through
    // addBlock.
    void CalcSpring();
    void CalcAttachSpring();
    // The goal records, in order, each over its goal vertices in one parallel loop; diagonal blocks only.
    void CalcGoalForce();
    // The proximity pairs of the step as repulsion springs, listed and added in parallel; every sum the
    // springs share is taken in the walks' order, so the term is the same on any number of threads. Each
    // unordered pair counts once; edge pairs tied by a short spring are left out.
    void CalcSelfContact();
    // The collider contacts the handler recorded at the end of the last step as one-sided springs that
    // hold the cloth off the moving colliders, with friction for vertices; sets the contact state and
    // friction of every vertex.
    void CalcSolidContact();

    // Whether the cloths of two elements may collide (relation tables; an element's cloth is the cloth of
    // its first vertex). A table without the row or entry allows the pair.
    bool selfVertexTriangleEnabled(int v, int t) const;
    bool selfEdgeEdgeEnabled(int a, int b) const;
    // The solid lookups are inline: the collider contact searches ask them of every candidate they meet.
    bool solidVertexTriangleEnabled(int v, int t) const {
        return colliderRelations.allows(vertexCloth[v], colliders.triangleCollider[t]);
    }
    bool solidVertexEdgeEnabled(int v, int e) const {
        return colliderRelations.allows(vertexCloth[v], colliders.edgeCollider[e]);
    }
    bool solidVertexVertexEnabled(int v, int p) const {
        return colliderRelations.allows(vertexCloth[v], colliders.vertexCollider[p]);
    }
    bool solidEdgeEdgeEnabled(int a, int e) const { return solidVertexEdgeEnabled(edges[2 * a], e); }
    bool solidEdgeTriangleEnabled(int a, int t) const { return solidVertexTriangleEnabled(edges[2 * a], t); }
    bool solidTriangleVertexEnabled(int s, int p) const {
        return solidVertexVertexEnabled(triangles[3 * s], p);
    }

    // Colliders. setColliders rebuilds the collider set (topology changed), updateColliders moves it (to
    // the frame's end positions when inputs are keyed) and is refused, nothing changed, for other collider
    // or point counts than the last build; clearColliders empties it. setColliders and clearColliders leave
    // every vertex without contacts.
    void setColliders(const std::vector<ColliderInput>& list);
    bool updateColliders(const std::vector<ColliderInput>& list);
    void clearColliders();

    // Interrupt in use (lent, not owned) and the one that never interrupts.
    wfInterrupt* interrupt = nullptr;
    wfInterrupt defaultInterrupt;

    bool interpolateInputs = false;
    SolverParameters parameters;
    MaterialArrays materials;
    // The last material list that setMaterials accepted.
    std::vector<MaterialInput> materialInputs;

    SelfCollisionDetector detector;
    CollisionHandler handler;
    // Cloth versus collider and cloth versus cloth.
    CollisionRelations colliderRelations;
    CollisionRelations clothRelations;

    // Scratch lists of the self-contact term.
    std::unique_ptr<Array<unsigned>[]> shortSpringPartners;
    // The springs one walk accepted, chunk by chunk in walk order.
    RepulsionSpringChunks repulsionChunks;

    // h in seconds, 2h/3 and 4h^2/9, always set together.
    double timeStep = 1.0 / 90.0;
    double dampingCoefficient = 1.0 / 135.0;
    double stiffnessCoefficient = 1.0 / 18225.0;

    // Frame stamps of the current state and of the six input kinds.
    int currentFrame = -1;
    int contactStateFrame = -2;
    int constraintFrame = -2;
    int springFrame = -2;
    int fieldFrame = -2;
    int goalFrame = -2;
    int restShapeFrame = -2;

    // Rotation counter of the position and velocity buffers.
    int bufferIndex = 0;

    int dofCount = 0;
    int vertexCount = 0;
    int triangleCount = 0;
    int bendCount = 0;
    int edgeCount = 0;
    int freeVertexCount = 0;
    int freeDofCount = 0;

    // Per vertex: the triangles that use it and the edges that end at it, each in index order, and its
    // matrix neighbours.
    std::vector<std::vector<int>> vertexTriangles;
    std::vector<std::vector<int>> vertexEdges;
    std::vector<NeighbourList> neighbourLists;

    std::vector<double> restArea;

    // Three 3N vectors each; the roles previous, current and next rotate through them.
    std::vector<double> velocityBuffers[3];
    std::vector<double> positionBuffers[3];

    std::vector<int> triangles;     // T x 3
    std::vector<int> edges;         // E x 2
    std::vector<int> bendElements;  // B x 6: opposite 1, hinge 0, hinge 1, opposite 2, triangle 1, triangle 2
    std::vector<int> triangleEdges; // T x 3
    std::vector<int> edgeTriangles; // E x 2, -1 where an edge has fewer than two triangles
    std::vector<int> trianglePatterns;
    std::vector<int> vertexCloth;
    std::vector<double> restInverse; // T x 4: inverse of the 2x2 rest metric, row by row

    std::vector<double> faceNormals; // T x 3
    std::vector<double> force;
    std::vector<double> constrainedPositions;

    // Work vectors of the linear solve, 3N each; of the reduced ones only the first 3n entries are used.
    AlignedArray<double> preconditionedResidual;
    AlignedArray<double> searchDirection;
    AlignedArray<double> directionProduct;
    AlignedArray<double> reducedResidual;
    AlignedArray<double> fullRhs;
    // The position change of every vertex in the last step, and the warm start of the next solve.
    AlignedArray<double> fullSolution;
    AlignedArray<double> reducedRhs;
    AlignedArray<double> reducedSolution;

    std::vector<Matrix3> diagonalBlocks;
    std::vector<Matrix3> preconditionerBlocks;
    std::vector<double> contactFriction;
    double referenceAcceleration[3] = {0.0, 0.0, 0.0};
    std::vector<double> strain;

    int previousBuffer = 0;
    int currentBuffer = 1;
    int nextBuffer = 2;

    // Off-diagonal blocks: the static entries of the cloth's own pairs, then the dynamic ones of the step.
    BlockEntry* blockEntries = nullptr;
    int blockEntryCount = 0;
    int blockEntryCapacity = 0;
    int staticBlockEntryCount = 0;
    bool blockEntryGrowthFailed = false;

    // Changes whenever a static entry takes another pair, so that the static pattern is made again.
    int staticEntryGeneration = 0;

    // The compressed layout of the static entries, kept while the in-system set and the static entries
    // stay; the step's dynamic entries in the system and each reduced row's range of them.
    StaticBlockPattern staticPattern;
    std::vector<DynamicPair> dynamicPairs;
    std::vector<int> dynamicRowStart;
    // True when the compressed arrays hold the static pattern's layout as it stands.
    bool compressedLayoutIsStatic = false;

    // Compressed block rows of the reduced system of the step.
    AlignedArray<double> bsrValues;
    AlignedArray<int> bsrColumns;
    AlignedArray<int> bsrRowIndex;
    // The symmetric product over the three arrays above, rebuilt with them.
    SymmetricBlockProduct systemProduct;

    std::vector<int> bendBlockIndices;     // B x 6
    std::vector<int> triangleBlockIndices; // T x 3

    std::vector<double> bendRestAngles; // radians, changed by plasticity
    std::vector<double> contactCorrection;

    // Element groups without shared vertices, so element loops can add into shared blocks in parallel.
    std::vector<std::vector<int>> bendGroups;
    std::vector<std::vector<int>> triangleGroups;

    // Weight maps.
    std::vector<double> airDragMap;            // T
    std::vector<double> densityMap;            // N
    std::vector<double> stretchMap;            // T
    std::vector<double> compressionMap;        // T
    std::vector<double> stretchDampMap;        // T
    std::vector<double> shearMap;              // T
    std::vector<double> bendMap;               // B
    std::vector<double> bendDampMap;           // B
    std::vector<double> plasticityMap;         // B
    std::vector<double> frictionMap;           // N
    std::vector<double> rubberMap;             // T
    std::vector<double> wrinkleMap;            // B
    std::vector<double> fieldMap;              // T
    std::vector<double> softConstraintMap;     // N
    std::vector<double> proximityCriterionMap; // N
    std::vector<double> viscousDampMap;        // N
    std::vector<double> lengthScaleMap;        // N
    std::vector<double> thicknessMap;          // N
    std::vector<double> pressureMap;           // T
    std::vector<double> gravityMap;            // N
    // Collision switches, one byte per element.
    std::vector<std::uint8_t> selfCollisionVertexFlags;
    std::vector<std::uint8_t> selfCollisionTriangleFlags;
    std::vector<std::uint8_t> selfCollisionEdgeFlags;
    std::vector<std::uint8_t> solidCollisionVertexFlags;
    std::vector<std::uint8_t> solidCollisionTriangleFlags;
    std::vector<std::uint8_t> solidCollisionEdgeFlags;

    std::vector<double> softStiffness;
    std::vector<double> softDamping;

    // Numbering of the reduced system of the step.
    std::vector<std::uint8_t> inSystem;
    std::vector<int> vertexToFree;
    std::vector<int> freeToVertex;
    // Per reduced row, what the constraint filter does to it: read once at the start of each solve.
    std::vector<SegmentFilter> rowFilters;

    ColliderSet colliders;

    // 0 free, 1 point or attach, 2 line, 3 plane, -1 soft.
    std::vector<std::int8_t> constraintFlag;
    // 0 free, 1 touching a collider.
    std::vector<std::uint8_t> contactState;
    double meanEdgeLength = 0.0;

    // Keyed inputs: the values the force terms read, and the start and end copies frame stepping blends.
    KeyedInput<std::vector<GoalInput>> goals;
    KeyedInput<std::vector<SpringInput>> springs;
    KeyedInput<std::vector<AttachSpringInput>> attachSprings;
    KeyedInput<std::vector<ConstraintInput>> constraints;
    KeyedInput<std::vector<double>> velocityField; // 3N
    KeyedInput<std::vector<double>> externalForce; // 3N
    KeyedInput<std::vector<RestShapeInput>> restShapes;

    std::vector<Matrix3> filterMatrices;
    std::vector<int> collisionRegionMap;

    // The vertices the last constraint list takes out of collision.
    std::vector<int> collisionExcludedVertices;
    // The plastic bend rest angles and the last position change as the running step found them.
    std::vector<double> plasticRestAnglesAtStepStart;
    std::vector<double> solutionAtStepStart;

private:
    void allocateScratchLists();

    // Stages of setupMesh.
    void clearMesh();
    void setCounts(const MeshGeometry& mesh);
    void copyMesh(const MeshGeometry& mesh);
    void buildVertexLists();
    bool createStaticBlockEntries();
    bool findElementBlockIndices();
    bool findPairEntries(const int* vertices, std::span<const std::array<int, 2>> pairs, int* entries);
    int staticEntryFor(int first, int second);
    void configureCollision();
    // Brings every copy of the velocity field and the external force to exactly 3N values, keeping the
    // values they hold.
    void fitFieldToVertices();

    bool restShapeFits(const RestShapeInput& record) const;
    // Inverse and area of triangle t's rest metric; a degenerate metric gives a zero inverse and area.
    void storeTriangleRest(int t, const RestMetric& rest);
    int slotBuffer(int slot) const;
    void appendState(StateSequence& states) const;
    void blendInputs(double f);
    void holdAtRest(int v);
    void resetDynamics();
    int placeConstrainedVertex(int v, const double* target, const Matrix3& filter);

    // Stages of Advance.
    void setBufferRoles();
    // Polls the interrupt; on a request, undoes the step's in-place changes and ends the computation.
    bool interruptRequested();
    void reduceSystem();
    void scatterSolution();
    void integrate();
    void updateVelocities();
    // The correction passes and the impact zones; false when interrupted.
    bool correctCollisions(StepStats& stats);

    // Terms of EvalA.
    void clearAssembly();
    void UpdateRestShape();
    void CalcConstraint();
    void addGravityAndExternalForce();
    void CalcSoftConstraint();
    void addInertiaAndViscousDamping();

    // The contact state of every vertex from the handler's contact lists.
    void UpdateContactState();

    // Stages of CalcSelfContact.
    void addVertexTriangleContacts();
    void listShortSprings();
    void addEdgeEdgeContacts();
    // The springs of a walk over elementCount elements, listed into repulsionChunks on every thread and
    // added in parallel, damped with friction or the stiffer pull-back spring without damping; every sum that
    // springs share is taken in list order.
    void addRepulsionPairs(int elementCount, RepulsionSpringLister listSprings);

    // Stages of setMaterials.
    void distributeTriangleMaterials();
    void distributeBendMaterials();
    void applyLengthScale();

    bool isVertexMap(std::size_t length) const { return length == static_cast<std::size_t>(vertexCount); }
    bool storeVertexMap(const std::vector<double>& values, std::vector<double>& target,
                        double (*shape)(double));
    bool storeTriangleMap(const std::vector<double>& values, std::vector<double>& target,
                          double (*shape)(double));
    bool storeBendMap(const std::vector<double>& values, std::vector<double>& target,
                      double (*shape)(double));
    bool storeDistanceFactors(const std::vector<double>& values, std::vector<double>& target);
    bool storeCollisionFlags(const std::vector<double>& values, bool vertexNeedsTriangle,
                             std::vector<std::uint8_t>& vertexFlags, std::vector<std::uint8_t>& triangleFlags,
                             std::vector<std::uint8_t>& edgeFlags);
};
