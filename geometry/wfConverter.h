#pragma once

#include "solver/MeshGeometry.h"

#include <maya/MPxNode.h>

// Turns a host polygon mesh into a garment mesh record on `output`: world-space points, the current UV set,
// the polygons, their triangles facing along each polygon's normal, the triangle topology, flat rest
// angles and one rest-shape mode for all triangles.
class wfConverter : public MPxNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    // Fills an empty record from the mesh; `triangleModes` is left to the caller.
    static void buildMeshGeometry(const MObject& mesh, MeshGeometry& record);

    static MObject preserveWrinkle;
    static MObject metricFromUV;
    static MObject input;
    static MObject output;
};
