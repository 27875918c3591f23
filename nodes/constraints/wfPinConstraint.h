#pragma once

#include "nodes/constraints/ConstraintAttributeBlock.h"
#include "nodes/constraints/HeldPointBinding.h"
#include "nodes/constraints/StaticTriangleCopyCache.h"

#include <maya/MPxLocatorNode.h>

// The attach constraint: holds listed cloth vertices on a deforming target mesh. Each held point is bound
// once to a triangle of the target (which triangle, where in its plane and how far above it); every
// evaluation rebuilds the targets from the mesh's current shape. The binding is saved with the scene and
// made again when `update` asks for it, when it does not fit the target, or when the target's vertex,
// polygon or edge count changes from those of the last binding.
class wfPinConstraint : public MPxLocatorNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }

    static MObject offset;
    static MObject baryId;
    static MObject baryCoord;
    static MObject inputMesh;
    static MObject update;
    static weftrix::ConstraintAttributes block;

private:
    // The target's counts at the last binding made at the normal context; -1 while unknown (a new node,
    // or one read from a scene).
    int boundVertexCount = -1;
    int boundPolygonCount = -1;
    int boundEdgeCount = -1;
    weftrix::StaticTriangleCopyCache triangleCopy;

    bool countsChanged(int vertexCount, int polygonCount, int edgeCount) const;
    MStatus bind(MDataBlock& data, const MObject& target, weftrix::HeldPointBinding& binding);
};
