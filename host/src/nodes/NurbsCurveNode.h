#pragma once

#include <maya/MPxNode.h>

namespace wfhost {

// The host's NURBS curve shape: `local` is the curve on `create`; `worldSpace[0]` carries it with the
// shape's world matrix attached.
class NurbsCurveNode : public MPxNode {
public:
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject create;
    static MObject local;
    static MObject worldSpace;
};

} // namespace wfhost
