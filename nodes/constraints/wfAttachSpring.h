#pragma once

#include "nodes/constraints/InputBoundLocator.h"

// Ties listed vertices of a source mesh by springs to their closest points on a target mesh. The binding
// (the target triangle's vertex ids, two barycentric weights and the rest length per source vertex) is
// made once and stored with the scene; it is remade only when the list of source vertices changes.
class wfAttachSpring : public InputBoundLocator {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }

    static MObject sourceMesh;
    static MObject targetMesh;
    static MObject restLengthScale;
    static MObject breakLength;
    static MObject stiffness;
    static MObject damping;
    static MObject sourceVertexIds;
    static MObject active;
    static MObject spring;
    static MObject currentLength;
    static MObject outputVertexIds;
    static MObject outputBarycentricCoord;
    static MObject outputRestLength;
    static MObject output;

private:
    MStatus computeBinding(MDataBlock& block);
    MStatus computeCurrentLength(MDataBlock& block);
};
