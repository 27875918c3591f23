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
#include "solver/MaterialArrays.h"
#include "solver/MaterialInput.h"
#include "solver/Matrix3.h"
#include "solver/SolverParameters.h"
#include "solver/SymmetricBlockProduct.h"
#include "solver/collision/ColliderSet.h"
#include "solver/collision/CollisionHandler.h"
#include "solver/collision/SelfCollisionDetector.h"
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
    // a vertex out of range) is dropped.
    void addBlock(int rowVertex, int colVertex, const Matrix3& m);
    // Adds an element term's block into the entry it already knows and returns the entry index. An index
    // outside the entries in use is a programming error: asserted in debug builds, ignored otherwise.
    int addBlockAt(int entryIndex, int rowVertex, int colVertex, const Matrix3& block);
    // Builds the compressed block rows of the reduced system of the step and the product over them. Returns
    // false, leaving an empty matrix, when memory runs out; the step must not be solved then.
    bool BuildSystemMatrix();
    // Orders (entry index, column vertex) pairs by column vertex, equal columns by entry index.
    static bool columnLess(const std::pair<int, int>& first, const std::pair<int, int>& second);

    // Filtered preconditioned conjugate gradient. The filters project the segment of every vertex onto the
    // directions in which it may move: FILTER a 3N vector, REDUCED_FILTER a 3n vector of the reduced rows.
    void FILTER(double* vector) const;
    void REDUCED_FILTER(double* vector) const;
    void SetUpPreconditioner();
    // Solves the reduced system from the warm start; returns the number of iterations done.
    int ConjugateGradient(int maxIterations, double tolerance);

    // Bending: every bend element, one colour group after another, each group in one parallel loop.
    void CalcBend();
    // One bend element's forces, blocks and in-system marks at the current positions; its plastic rest
    // angle in bendRestAngles moves when the element is bent past its yield (the only change a step makes
    // to the plastic state). Returns 0 when a triangle of the element has no rest area (nothing is done).
    int CalcBendElement(int element);
    // Stretch and shear of every triangle, one colour group after another; also adds each processed
    // triangle's squared strains to the strain of its corners.
    void CalcStretch();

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

    // Scratch lists of the self-contact term.
    std::unique_ptr<Array<unsigned>[]> vertexContactTriangles;
    std::unique_ptr<Array<unsigned>[]> edgeContactEdges;
    std::unique_ptr<Array<unsigned>[]> shortSpringPartners;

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

    // Per vertex: the triangles that use it, and its matrix neighbours.
    std::vector<std::vector<int>> vertexTriangles;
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

    // Compressed block rows of the reduced system of the step.
    std::vector<std::vector<std::pair<int, int>>> rowEntries;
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

    ColliderSet colliders;

    // 0 free, 1 point or attach, 2 line, 3 plane, -1 soft.
    std::vector<std::int8_t> constraintFlag;
    // 0 free, 1 touching a collider.
    std::vector<std::uint8_t> contactState;
    double meanEdgeLength = 0.0;

    // Keyed inputs: the current values, and the start and end copies that frame stepping blends.
    std::vector<double> velocityField;
    std::vector<double> velocityFieldStart;
    std::vector<double> velocityFieldEnd;
    std::vector<double> externalForce;
    std::vector<double> externalForceStart;
    std::vector<double> externalForceEnd;

    std::vector<Matrix3> filterMatrices;
    std::vector<int> collisionRegionMap;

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
