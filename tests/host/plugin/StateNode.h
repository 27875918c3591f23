#pragma once

#include <maya/MPxNode.h>

// A node shaped like a cloth's state output: the compound `state` (frame, half, negated) made in the order
// that adds each child to the node type before the compound, computed only as a whole from `time`, its
// children written through plugs inside compute.
class StateNode : public MPxNode {
public:
    static constexpr unsigned kId = 0x7F005;
    static void* creator() { return new StateNode(); }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject time;
    static MObject frame;
    static MObject half;
    static MObject negated;
    static MObject state;
};
