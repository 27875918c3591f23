#pragma once

#include "nodes/PolyCreatorNode.h"

namespace wfhost {

// The host's cone creation node: a closed cone of `radius` and `height` about y, centred on the origin, with
// `subdivisionsAxis` sectors and `subdivisionsHeight` bands up its side (see coneMesh).
class PolyConeNode : public PolyCreatorNode {
public:
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject radius;
    static MObject height;
    static MObject subdivisionsAxis;
    static MObject subdivisionsHeight;
    static MObject output;
};

} // namespace wfhost
