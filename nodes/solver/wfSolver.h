#pragma once

#include "nodes/cloth/ClothMeshRecord.h"
#include "nodes/solver/ColliderTopology.h"
#include "nodes/solver/SolverClothEntry.h"
#include "nodes/solver/myInterrup.h"
#include "solver/SolverInputs.h"
#include "solver/StateSequence.h"
#include "solver/wfSolverAPI.h"

#include <maya/MBoundingBox.h>
#include <maya/MDGContext.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MPointArray.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MString.h>
#include <maya/MTime.h>
#include <maya/MTypeId.h>

#include <memory>
#include <vector>

class MDagPath;
class MDataBlock;

// One counted collider as the collider set was last built from it.
struct ColliderSignatureEntry {
    MObject source;
    ColliderTopology topology;

    bool operator==(const ColliderSignatureEntry&) const = default;
};

// What createSolver did; the evaluation acts on each.
enum class SolverBuild {
    kNotNeeded,
    kBuilt,
    // Reported already: no solver is kept.
    kFailed,
    // No active cloth brings a vertex: no solver and no error.
    kNothingToSimulate,
};

// The solver shape: it owns one solver for every cloth connected to it, builds it from the cloths' merged
// mesh and hands it, at every evaluation, the settings, maps, materials and what users wire to the cloths.
// The per-evaluation operations live in files of their own, one per stage:
//   build            createSolver             SolverBuild.cpp
//   settings         readSolverSettings       SolverSettings.cpp
//   materials        readClothMaterials       ClothMaterials.cpp
//   maps             readAttributeMaps        AttributeMapGathering.cpp
//   fields           gatherFieldForces        FieldGathering.cpp
//   constraints      gatherConstraints        ConstraintGathering.cpp
//   goals            gatherGoals              GoalGathering.cpp
//   rest shapes      gatherRestShapes         RestShapeGathering.cpp
//   springs          gatherSprings            SpringGathering.cpp
//   colliders        gatherColliders          ColliderGathering.cpp (records: ColliderRecords.cpp)
//   cloth relations  gatherClothCollisionRelations  ClothCollisionRelations.cpp
//   supplied states  readClothState           ClothStateReading.cpp
//   selection        collectSelectedVertices  SelectedVertices.cpp
// The operations that scripts call between evaluations: TweakOperation.cpp (updateTweaks),
// SolverStateOperations.cpp (clearVelocity, updateInitialPose), CollisionColourOperation.cpp
// (updateCollisionColorMap), HysteresisOperations.cpp (saveHysteresis, openHysteresis).
// The evaluation that drives them opens SolverEvaluation.cpp with its own map.
class wfSolver : public MPxLocatorNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    SolverBuild createSolver(MDataBlock& block);
    void readSolverSettings(MDataBlock& block);
    void readClothMaterials(MDataBlock& block);
    void readAttributeMaps(const MDGContext& context);
    void gatherFieldForces(const MDGContext& context);
    void gatherConstraints(const MDGContext& context);
    void gatherGoals(const MDGContext& context);
    void gatherRestShapes(const MDGContext& context);
    void gatherSprings(const MDGContext& context);
    // Both relation tables and the collider set: rebuilt when the counted colliders' sources or topologies
    // changed since the last rebuild, else their points, values and maps refreshed. The caller keeps the
    // collider frame stamp.
    void gatherColliders(const MDGContext& context);
    void gatherClothCollisionRelations(const MDGContext& context);

    // Operations of the node command.
    bool updateTweaks(const MObject& cloth, const MDagPath& meshPath);
    int clearVelocity();
    bool updateCollisionColorMap();
    bool saveHysteresis(const MObject& cloth, const MString& fileName);
    bool openHysteresis(const MObject& cloth, const MString& fileName);
    int updateInitialPose(const MObject& cloth, const MPointArray& points);
    // Appends one hard record holding, at their points of `meshRecord`, the listed vertices (`holdListed`)
    // or every vertex not listed.
    void addStateConstraint(const MIntArray& vertices, std::vector<ConstraintInput>& list,
                            bool holdListed) const;
    // Takes every state the cloths supply at the context into `subframeStates`; the number of supplied
    // vertices.
    int readClothState(const MDGContext& context);
    // Appends the merged indices of the vertices selected on every active cloth's mesh; the list's length.
    int collectSelectedVertices(MIntArray& vertices) const;

    // The evaluation: frames, stepping, outputs (SolverEvaluation.cpp, FrameLogic.cpp, FrameStepping.cpp,
    // LocalSimulation.cpp, SolverOutputs.cpp, FieldData.cpp).
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    // 1 a frame was simulated, 0 a state shown without simulating, -1 nothing shown (out of range, frames
    // skipped, or the frame's step was interrupted).
    int advanceToFrame(const MDGContext& context);
    // False when the user interrupted the frame.
    bool simulateOneFrame();
    // Each true when the step was interrupted; `states` becomes `subframeStates` either way.
    bool simulateSingleSample(StepStats& stats, StateSequence& states);
    bool simulateSubframes(StepStats& stats, StateSequence& states);
    bool simulateSimpleSubsampling(StepStats& stats, StateSequence& states);
    void pullInputs() const;
    void stepLocalSimulation(StepStats& stats);
    MStatus buildOutputMesh(MObject& meshData, const MDGContext& context);
    MStatus writeCurrentState(MDataBlock& block);
    MStatus writeStrainMaps(MDataBlock& block);
    MStatus computeFieldData(MDataBlock& block);
    // Drawing and bounds (SolverDrawing.cpp).
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return true; }
    MBoundingBox boundingBox() const override;

    // The entry of the cloth node, or null for a cloth that was not merged at the last build.
    const SolverClothEntry* entryOf(const MObject& clothNode) const;
    SolverClothEntry* entryOf(const MObject& clothNode);
    bool hasSolver() const { return solverApi != nullptr && solverApi->isValid(); }

    bool justBuilt = false;
    ClothMeshRecord meshRecord;
    myInterrup interrupt;
    std::unique_ptr<wfSolverAPI> solverApi;
    StateSequence subframeStates;
    std::vector<SolverClothEntry> clothEntries;
    MTime currentTime;
    MTime startTime;
    int timeScale = 1;
    int startFrame = 0;
    int frameIndex = 0;
    int frameSamples = 1;
    double accumulatedTime = 0.0;
    double remainder = 0.0;
    bool simpleSubsampling = false;
    bool partialResimulation = false;
    bool holdSupplied = false;
    bool referenceConnected = false;
    bool localSimulation = false;
    MBoundingBox iconBox;
    MPointArray initialPoints;
    // The counted colliders at the last rebuild of the collider set, in element order.
    std::vector<ColliderSignatureEntry> colliderSignature;
    MIntArray suppliedVertices;
    MMatrix referenceMatrix;
    int clothCountAtBuild = 0;
    bool steppingLocally = false;
    // Set while a partially supplied frame is stepped in true sub-frames: the supplied cloths are then held
    // at the sub-frames' own times too.
    bool holdAtSubframes = false;

    static MObject active;
    static MObject cgAccuracy;
    static MObject maxCGIteration;
    static MObject localSimulationAttribute;
    static MObject simpleSubsamplingAttribute;
    static MObject partialResimulationAttribute;
    static MObject timeScaleAttribute;
    static MObject frameSamplesAttribute;
    static MObject lengthScale;
    static MObject showVertexStatus;
    static MObject showInternalMesh;
    static MObject gravity;
    static MObject solverStatistics;
    static MObject currentTimeAttribute;
    static MObject startTimeAttribute;
    static MObject collider;
    static MObject spring;
    static MObject selfCollision;
    static MObject solidCollision;
    static MObject sharpFeature;
    static MObject selfRecovery;
    static MObject selfContinuous;
    static MObject proximityForce;
    static MObject sharpFeatureForce;
    static MObject overrideContactThreshold;
    static MObject contactThreshold;
    static MObject overrideProximityCriterion;
    static MObject proximityCriterion;
    static MObject selfColorMap;
    static MObject fieldDataMass;
    static MObject fieldDataPosition;
    static MObject fieldDataVelocity;
    static MObject fieldDeltaTime;
    static MObject fieldData;
    static MObject inputCloth;
    static MObject outputMesh;
    static MObject panelMeshOutputMode;
    static MObject consistentDamping;
    static MObject referenceFrameSamples;
    static MObject referenceTransform;
    static MObject referenceTransformAcceleration;
    static MObject referenceTransformVelocity;
    static MObject referenceTransformAccelerationScale;
    static MObject referenceTransformVelocityScale;
    static MObject currentStateNumVertices;
    static MObject currentStateNumSubframes;
    static MObject currentStateVector;
    static MObject currentState;
    static MObject clothStateNumVertices;
    static MObject clothStateNumSubframes;
    static MObject clothStateVector;
    static MObject clothState;
    static MObject postSimScript;
    static MObject forceUpdate;

private:
    // The evaluation's stages (SolverEvaluation.cpp, FrameLogic.cpp, FrameStepping.cpp).
    void readFrameNumbers(MDataBlock& block);
    // The context at which frame k is gathered: the normal one for the evaluated frame.
    MDGContext frameContext(int k) const;
    MDGContext gatheringContext(int k) const;
    bool reachPreviousFrame();
    void initializeFrameZero();
    void stepLocally(MDataBlock& block);
    void writeNoStates(MDataBlock& block);
    void printStatistics(int frame, const StepStats& stats, double wallSeconds) const;

    bool buildNeeded(MDataBlock& block);
    SolverBuild build(MDataBlock& block);
    void loadHysteresisFiles(const MDGContext& context);
    // One frame of the host's time unit over frameSamples x timeScale, in seconds.
    void applyTimeStep();
    // Appends the partial resimulation's hold: the supplied vertices outside the selection stay at their
    // supplied points. Nothing is appended while nothing is selected.
    void holdUnselected(const MDGContext& context, std::vector<ConstraintInput>& list);
};

// Fills one material record from a node that carries the material attributes by name (a cloth or a
// material node); the gravity falls back to the solver node's unless the source overrides it.
void readMaterialInput(const MObject& source, MaterialInput& material, const MObject& solverNode,
                       const MDGContext& context);
