#pragma once

#include <maya/MIntArray.h>
#include <maya/MPxNode.h>

// Turns a host polygon mesh into a host triangle mesh with the same points and UVs, each triangle facing
// along its polygon's normal. The triangulation is kept while the input's polygon vertex lists stay the
// same, so a deforming mesh is triangulated once and then only its points and UV coordinates are taken.
class wfTriangulate : public MPxNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    // How often the triangulation was built since the node was made.
    int rebuildCount() const { return rebuildCount_; }

    static MObject input;
    static MObject output;

private:
    void rebuild(const MObject& mesh, const MIntArray& polygonVertices);

    MIntArray cachedTriangleVertices;
    MIntArray cachedPolygonVertices;
    MIntArray cachedTriangleCounts;
    // Per triangle 3, or 0 for a triangle whose corners do not all have a UV: such a face gets no UVs.
    MIntArray cachedUVCounts;
    MIntArray cachedUVIds;
    int rebuildCount_ = 0;
};
