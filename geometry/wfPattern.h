#pragma once

#include <maya/MPxLocatorNode.h>
#include <maya/MTypeId.h>

// The locator of one flat garment panel: orders its boundary curves into a loop, published on `output` as
// connection positions, and carries the panel's sampling and texture settings.
class wfPattern : public MPxLocatorNode {
public:
    static const MTypeId id;

    static MObject inputCurve;
    static MObject output;
    static MObject resolutionScale;
    static MObject uvAngle;
    static MObject uScale;
    static MObject vScale;
    static MObject flipNormal;
    static MObject materialProperty;

    ~wfPattern() override = default;
    static void* creator();
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }
};
