#pragma once

#include <maya/MPxNode.h>

// A node that reads its three inputs `a`, `b` and `c` one frame before the evaluated time, through plugs,
// and outputs their sum: a solver reading a cloth's state at the previous frame.
class ProbeNode : public MPxNode {
public:
    static constexpr unsigned kId = 0x7F006;
    static void* creator() { return new ProbeNode(); }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject a;
    static MObject b;
    static MObject c;
    static MObject sum;
};
