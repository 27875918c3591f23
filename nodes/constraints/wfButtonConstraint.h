#pragma once

#include <maya/MPxLocatorNode.h>

// Makes an object ride on a mesh as a button rides on a garment: once, it binds to the mesh triangle
// closest to `inputPosition` and keeps that triangle's vertex ids; every evaluation outputs the triangle's
// centroid and the rotation of a frame built from its normal and one of its edges, in UI units, ready to
// drive a transform.
class wfButtonConstraint : public MPxLocatorNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }

    static MObject inputMesh;
    static MObject inputPosition;
    static MObject vertexIndex1;
    static MObject vertexIndex2;
    static MObject vertexIndex3;
    static MObject referenceEdge;
    static MObject outTranslate;
    static MObject outRotate;

private:
    MStatus bind(MDataBlock& data, const MObject& mesh, int ids[3]) const;
};
