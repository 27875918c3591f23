#pragma once

#include <maya/MPxNode.h>

// A node shaped like a cloth: its `outputMesh` is `inMesh` as it stands at the frame that its `state`, fed
// by a driver, brings. Each compute says which frame it wrote in the message log ("NAME: frame F").
class ClothLikeNode : public MPxNode {
public:
    static constexpr unsigned kId = 0x7F008;
    static void* creator() { return new ClothLikeNode(); }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject inMesh;
    static MObject state;
    static MObject outputMesh;
};
