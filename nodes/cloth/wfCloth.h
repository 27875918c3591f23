#pragma once

#include "nodes/cloth/ClothMeshRecord.h"
#include "solver/StateSequence.h"

#include <maya/MBoundingBox.h>
#include <maya/MDGContext.h>
#include <maya/MIntArray.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MString.h>
#include <maya/MTime.h>
#include <maya/MTypeId.h>
#include <maya/MVectorArray.h>

// The cloth shape: the cloth's mesh record, its material values and per-vertex maps, the wires to the solver
// and the other nodes, and its state files. Every attribute is created by initialize from one table, in a
// fixed order that host-side scripts and saved scenes rely on.
//
// The evaluation is re-entrant: reading `currentState` while `outputMesh` computes makes the solver node
// evaluate this cloth's `clothState` at the previous frame, so the frame members below are shared by the
// contexts and every naming sets them again before they are used.
class wfCloth : public MPxLocatorNode {
public:
    static void* creator();
    static MStatus initialize();

    void postConstructor() override;
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override;
    // The record's stored box and the icon as last drawn.
    MBoundingBox boundingBox() const override;

    // Refills maps with their neutral values: every map with `all`, otherwise only those whose length is not
    // the record's point count.
    void initMaps(bool all);

    // Moves the points by the offsets (one per point) and stores the moved positions in the per-frame state
    // file of startFrame + frameOffset. Only a complete state file of the cloth's vertex count is rewritten,
    // whole; the points move only once it is. False, with the error shown, otherwise.
    bool ApplyTweaks(const MVectorArray& offsets, int frameOffset);
    // The solver node fed by this cloth's inputGeomChangeNotify (its first destination), or null. The node
    // object is of the solver node's class, which the caller casts to.
    MPxNode* findSolver() const;
    // Appends vertexOffset + index for every selected vertex of the first selected mesh this cloth drives;
    // the array's length afterwards.
    int getSelectedClothVertices(MIntArray& indices, int vertexOffset) const;
    // The 23 maps from or into an attribute map file of exactly 184n bytes (n the point count).
    bool openAttributeMaps(MString fileName);
    bool saveAttributeMaps(MString fileName) const;

    // Builds the mesh of the record into the mesh data object, as the output options read in the context
    // ask, with strain colours, and sets the display overrides of the output shape.
    MStatus buildOutputMesh(MObject& meshData, const MDGContext& context);
    // The first host mesh shape downstream of the cloth, or the null object.
    MObject findOutputShape() const;

    bool firstEvaluation = true;
    bool lastActive = true;
    ClothMeshRecord meshRecord;
    MBoundingBox iconBox;
    MTime lastCurrentTime;
    MTime lastStartTime;
    int startFrame = 0;
    int frameOffset = 0;
    int cacheSubframeCount = 1;
    double frameFraction = 0.0;
    MString cacheBaseName;
    MString automaticCacheName;
    MString resolvedCacheFolder;
    MString resolvedCacheName;
    StateSequence deliveredStates;

    static const MTypeId id;

    static MObject active;
    static MObject lengthScale;
    static MObject density;
    static MObject stretch;
    static MObject overrideCompression;
    static MObject compression;
    static MObject shear;
    static MObject bend;
    static MObject stretchDamp;
    static MObject bendDamp;
    static MObject viscousDamp;
    static MObject airDrag;
    static MObject rubber;
    static MObject friction;
    static MObject bendYield;
    static MObject bendPlasticity;
    static MObject pressure;
    static MObject thickness;
    static MObject hysteresisName;
    static MObject gravity;
    static MObject overrideGravity;
    static MObject densityMap;
    static MObject densityMapFlag;
    static MObject frictionMap;
    static MObject frictionMapFlag;
    static MObject stretchMap;
    static MObject stretchMapFlag;
    static MObject compressionMap;
    static MObject compressionMapFlag;
    static MObject shearMap;
    static MObject shearMapFlag;
    static MObject stretchDampMap;
    static MObject stretchDampMapFlag;
    static MObject rubberMap;
    static MObject rubberMapFlag;
    static MObject bendMap;
    static MObject bendMapFlag;
    static MObject bendDampMap;
    static MObject bendDampMapFlag;
    static MObject plasticityMap;
    static MObject plasticityMapFlag;
    static MObject wrinkleMap;
    static MObject wrinkleMapFlag;
    static MObject selfCollisionMap;
    static MObject selfCollisionMapFlag;
    static MObject solidCollisionMap;
    static MObject solidCollisionMapFlag;
    static MObject solutionMap;
    static MObject solutionMapFlag;
    static MObject airDragMap;
    static MObject airDragMapFlag;
    static MObject fieldMap;
    static MObject fieldMapFlag;
    static MObject softConstraintMap;
    static MObject softConstraintMapFlag;
    static MObject proximityCriterionMap;
    static MObject proximityCriterionMapFlag;
    static MObject viscousDampMap;
    static MObject viscousDampMapFlag;
    static MObject lengthScaleMap;
    static MObject lengthScaleMapFlag;
    static MObject strainMap;
    static MObject thicknessMap;
    static MObject thicknessMapFlag;
    static MObject pressureMap;
    static MObject pressureMapFlag;
    static MObject gravityMap;
    static MObject gravityMapFlag;
    static MObject densityMapMM;
    static MObject frictionMapMM;
    static MObject stretchMapMM;
    static MObject shearMapMM;
    static MObject stretchDampMapMM;
    static MObject rubberMapMM;
    static MObject bendMapMM;
    static MObject bendDampMapMM;
    static MObject plasticityMapMM;
    static MObject wrinkleMapMM;
    static MObject selfCollisionMapMM;
    static MObject solidCollisionMapMM;
    static MObject solutionMapMM;
    static MObject airDragMapMM;
    static MObject fieldMapMM;
    static MObject softConstraintMapMM;
    static MObject proximityCriterionMapMM;
    static MObject viscousDampMapMM;
    static MObject lengthScaleMapMM;
    static MObject thicknessMapMM;
    static MObject pressureMapMM;
    static MObject gravityMapMM;
    static MObject compressionMapMM;
    static MObject cacheName;
    static MObject cacheFolder;
    static MObject cacheSubframes;
    static MObject cacheWrittenFlag;
    static MObject constraint;
    static MObject goal;
    static MObject velocityField;
    static MObject externalForce;
    static MObject restShape;
    static MObject preserveStretchFromRestShape;
    static MObject preserveBendingFromRestShape;
    static MObject currentTime;
    static MObject startTime;
    static MObject inputGeometry;
    static MObject outputMesh;
    static MObject lastMesh;
    static MObject showInternalMesh;
    static MObject panelMeshOutputMode;
    static MObject selfCollision;
    static MObject intraClothCollision;
    static MObject interClothCollision;
    static MObject solidCollision;
    static MObject overrideProximityCriterion;
    static MObject overrideThickness;
    static MObject proximityCriterion;
    static MObject collisionRelation;
    static MObject inputGeomChangeNotify;
    static MObject currentStateNumVertices;
    static MObject currentStateNumSubframes;
    static MObject currentStateVector;
    static MObject currentState;
    static MObject clothStateNumVertices;
    static MObject clothStateNumSubframes;
    static MObject clothStateVector;
    static MObject clothState;
    static MObject forceUpdate;
    static MObject localSimulation;
    static MObject partialResimulation;
    static MObject showStrain;

private:
    MStatus computeOutputMesh(const MPlug& plug, MDataBlock& block);
    MStatus computeLastMesh(MDataBlock& block);
    MStatus loadInputGeometry(const MPlug& notifyPlug, MDataBlock& block);
    bool readCurrentState(MDataBlock& block);
    void resolveCacheNaming(MDataBlock& block);
    void storeDeliveredStates(MDataBlock& block, bool reloaded);
    MStatus computeClothState(const MPlug& plug, MDataBlock& block);
    void computeMapFlagAndRange(int map, MDataBlock& block);
    MStatus deliverMesh(const MObject& attribute, MDataBlock& block);
    void warn(const char* text) const;
};
