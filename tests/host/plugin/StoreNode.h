#pragma once

#include <maya/MPxNode.h>

// A node for scene-file tests with a storable attribute of every kind the host saves, and outputs that
// depend on all of them: `total`, not stored, and `doubled` (twice the sum of `weights`), stored.
class StoreNode : public MPxNode {
public:
    static constexpr unsigned kId = 0x7F004;
    static void* creator() { return new StoreNode(); }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject label;
    static MObject length;
    static MObject angle;
    static MObject delay;
    static MObject mode;
    static MObject flag;
    static MObject offset;
    static MObject weights;
    static MObject items;
    static MObject itemName;
    static MObject itemCount;
    static MObject transform;
    static MObject payload;
    static MObject total;
    static MObject doubled;
};
