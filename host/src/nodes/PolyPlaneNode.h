#pragma once

#include "nodes/PolyCreatorNode.h"

namespace wfhost {

// The host's plane creation node: `width` by `height`, cut into `subdivisionsWidth` x `subdivisionsHeight`
// quads (see planeMesh).
class PolyPlaneNode : public PolyCreatorNode {
public:
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject width;
    static MObject height;
    static MObject subdivisionsWidth;
    static MObject subdivisionsHeight;
    static MObject output;
};

} // namespace wfhost
