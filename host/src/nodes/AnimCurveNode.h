#pragma once

#include <maya/MPxNode.h>

namespace wfhost {

// An animation curve: `output` follows the keys in `keyTimeValue` (time, value in UI units), linear between
// keys and constant before the first and after the last. The time is `input` when it is connected, else the
// context's time.
class AnimCurveNode : public MPxNode {
public:
    // "TL" gives a distance, "TA" an angle, "TU" a plain number.
    static MStatus initialize(char kind);
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject input;
    static MObject keyTimeValue;
    static MObject keyTime;
    static MObject keyValue;
    static MObject outputDistance;
    static MObject outputAngle;
    static MObject outputNumber;
};

} // namespace wfhost
