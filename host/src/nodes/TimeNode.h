#pragma once

#include <maya/MPxNode.h>

namespace wfhost {

// The scene's time: `outTime` is the time of the evaluation's context (the current time in the normal one).
class TimeNode : public MPxNode {
public:
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject outTime;
};

} // namespace wfhost
