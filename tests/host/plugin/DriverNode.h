#pragma once

#include <maya/MPxNode.h>

// A node shaped like a solver: one compute, driven by `time`, writes the frame into every element of its
// output array `state` that a cloth is connected to, and says so in the message log ("NAME: frame F").
class DriverNode : public MPxNode {
public:
    static constexpr unsigned kId = 0x7F007;
    static void* creator() { return new DriverNode(); }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject time;
    static MObject state;
};
