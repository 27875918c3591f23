#pragma once

#include <maya/MPxNode.h>

// Estimates the linear velocity and acceleration of a transform's world position at the input time from its
// matrix there and one and two UI time units before, in the transform's own axes at the input time. The
// solver node's reference-frame inputs take values of this form.
class wfTransformKinematics : public MPxNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject inputTransform;
    static MObject linearAcceleration;
    static MObject angularAcceleration;
    static MObject linearVelocity;
    static MObject angularVelocity;
    static MObject inputTime;
};
