#pragma once

#include <maya/MPxNode.h>

namespace wfhost {

// A DAG transform: `matrix` = scale * rotation (x, then y, then z) * translation; the host makes the world
// matrices from it and the DAG parent's.
class TransformNode : public MPxNode {
public:
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject translate;
    static MObject rotate;
    static MObject scale;
};

} // namespace wfhost
