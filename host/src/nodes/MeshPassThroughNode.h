#pragma once

#include <maya/MPxNode.h>

namespace wfhost {

// A mesh modifier that changes nothing: `output` carries the mesh of `input`. Scenes put one between a node
// that produces a mesh and the shape that shows it, as the host's own modifiers sit there.
class MeshPassThroughNode : public MPxNode {
public:
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject input;
    static MObject output;
};

} // namespace wfhost
