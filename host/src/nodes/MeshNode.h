#pragma once

#include <maya/MPxNode.h>

namespace wfhost {

// The host's polygon mesh shape. `outMesh` is `inMesh` with the per-vertex offsets of `pnts` added (offsets
// of vertices the mesh does not have are ignored); `worldMesh[0]` carries the same mesh with the shape's
// world matrix attached, so that world-space queries on it see the mesh where the shape stands.
class MeshNode : public MPxNode {
public:
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject inMesh;
    static MObject outMesh;
    static MObject worldMesh;
    static MObject pnts;
};

} // namespace wfhost
