#pragma once

#include "nodes/constraints/InputBoundLocator.h"

#include <maya/MBoundingBox.h>
#include <maya/MPoint.h>

// One collision object: a copy of its input mesh with the world-space points pushed out along their normals
// by "offset" x "offsetMap", and the collider's settings and per-vertex maps, which it keeps as long as the
// input has vertices. The solver node pulls "output" and reads the rest by name.
class wfCollider : public InputBoundLocator {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return true; }
    MBoundingBox boundingBox() const override;

    static MObject input;
    static MObject offset;
    static MObject offsetMap;
    static MObject collisionMap;
    static MObject friction;
    static MObject frictionMap;
    static MObject priorityMap;
    static MObject priority;
    static MObject collisionRegionMap;
    static MObject active;
    static MObject collisionRelation;
    static MObject output;

private:
    // Where the icon stands: above the middle of the box of the mesh that feeds "input", in world space.
    MPoint iconOrigin() const;
};
