#pragma once

#include <maya/MPxNode.h>

#include <vector>

// Turns an open host mesh into a closed shell: a back layer offset along the vertex normals (scaled by the
// vertex colour), every face repeated on it with reversed winding, and a rounded rim of quads on every
// boundary loop. Built in object space; the input's UVs go to both layers and the rim gets its own strip.
class wfRoundedExtrude : public MPxNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    // Builds the shell into the mesh data object; a closed mesh builds nothing.
    static MStatus buildRoundedExtrusion(double offset, int subdivision, const MObject& mesh, MObject& data);
    // Appends the boundary loops (input vertex ids in walking order) and returns how many `loops` holds.
    static int findBoundaryLoops(const MObject& mesh, std::vector<std::vector<int>>& loops);

    static MObject offset;
    static MObject subdivision;
    static MObject inMesh;
    static MObject outMesh;
};
