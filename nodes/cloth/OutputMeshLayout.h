#pragma once

#include "nodes/cloth/ClothMeshRecord.h"

#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>

#include <optional>

// Which arrays of a cloth's record make its output mesh, by the record's mode and the output options.
// A pattern cloth (mode 0) outputs its sewn triangles over all points, its panels unsewn (option 1) or the
// sewn triangles over the compact points (option 2), always with each corner's UV of its panel; a host mesh
// cloth (mode above 0) outputs its polygons with their UVs, or its triangles without UVs when the internal
// mesh is shown.
struct OutputMeshLayout {
    const MPointArray* points;
    int polygonCount;
    const MIntArray* polygonCounts;
    const MIntArray* polygonConnects;
    // Null for a mesh without UVs.
    const MFloatArray* u;
    const MFloatArray* v;
    const MIntArray* uvCounts;
    const MIntArray* uvIds;
    // The compact points must be filled from the points before the mesh is made.
    bool compact;
    // Strain colours are shown on every layout but the compact one.
    bool strainColours;
};

// Nothing for a negative mode, which has no mesh.
std::optional<OutputMeshLayout> outputMeshLayout(const ClothMeshRecord& record, int panelMeshOutputMode,
                                                 bool showInternalMesh);

// Fills the compact points: each vertex on an edge goes to its compact number.
void fillCompactPoints(ClothMeshRecord& record);

// Makes the mesh of the layout into the mesh data object with `mesh` (its compact points filled first) and
// assigns its UVs; the status of the creation. Without a layout, or when the mesh cannot be made, the error
// "<nodeName>: Error in creating mesh - <reason>" is shown.
MStatus createLayoutMesh(ClothMeshRecord& record, const std::optional<OutputMeshLayout>& layout,
                         const MString& nodeName, MObject& meshData, MFnMesh& mesh);
