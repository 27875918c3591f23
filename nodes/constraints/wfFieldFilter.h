#pragma once

#include <maya/MPxLocatorNode.h>

// Restricts a per-vertex vector field (one vector per cloth vertex) to listed vertices on chosen sides of
// the surface of "inMesh", scaled by a weight per vertex and a multiplier; every other vector becomes zero.
// It passes its mesh through and draws the listed vertices.
class wfFieldFilter : public MPxLocatorNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }

    static MObject inMesh;
    static MObject outMesh;
    static MObject multiplier;
    static MObject weightMap;
    static MObject vertexIndices;
    static MObject active;
    static MObject positiveSide;
    static MObject negativeSide;
    static MObject inputField;
    static MObject outputField;

private:
    MStatus computeOutputField(MDataBlock& block);
    MStatus computeOutMesh(MDataBlock& block);
};
