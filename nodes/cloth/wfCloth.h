#pragma once

#include "nodes/cloth/ClothMeshRecord.h"

#include <maya/MPxLocatorNode.h>
#include <maya/MTypeId.h>

// The cloth shape: the cloth's mesh record, its material values and per-vertex maps, the wires to the solver
// and the other nodes, and its state files. Every attribute is created by initialize from one table, in a
// fixed order that host-side scripts and saved scenes rely on.
class wfCloth : public MPxLocatorNode {
public:
    static void* creator();
    static MStatus initialize();

    // Refills maps with their neutral values: every map with `all`, otherwise only those whose length is not
    // the record's point count.
    void initMaps(bool all);

    static const MTypeId id;

    ClothMeshRecord meshRecord;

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
};
