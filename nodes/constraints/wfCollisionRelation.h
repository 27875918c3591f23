#pragma once

#include <maya/MPxNode.h>

// Switches collisions on or off for one pair of collision objects (cloths or colliders), whose
// "collisionRelation" plugs feed its two ends. It computes nothing: the solver node follows the
// connections and reads "collision".
class wfCollisionRelation : public MPxNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject object1;
    static MObject object2;
    static MObject collision;
};
