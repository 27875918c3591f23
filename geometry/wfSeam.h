#pragma once

#include <maya/MPxLocatorNode.h>
#include <maya/MTypeId.h>

// The locator of one seam: names two pattern curves to sew together, whether to sew them the other way
// round, and the crease angle across the seam (radians), which `output` carries to the discretizer.
class wfSeam : public MPxLocatorNode {
public:
    static const MTypeId id;

    static MObject inputCurve1;
    static MObject inputCurve2;
    static MObject creaseAngle;
    static MObject invertSeamDirection;
    static MObject output;

    ~wfSeam() override = default;
    static void* creator();
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }
};
