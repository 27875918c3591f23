#pragma once

#include "nodes/PolyCreatorNode.h"

namespace wfhost {

// The host's sphere creation node: a closed sphere of `radius` with `subdivisionsAxis` sectors around y and
// `subdivisionsHeight` bands from pole to pole (see sphereMesh).
class PolySphereNode : public PolyCreatorNode {
public:
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject radius;
    static MObject subdivisionsAxis;
    static MObject subdivisionsHeight;
    static MObject output;
};

} // namespace wfhost
