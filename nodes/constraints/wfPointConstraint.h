#pragma once

#include "nodes/constraints/ConstraintAttributeBlock.h"

#include <maya/MPxLocatorNode.h>

// Pins each listed cloth vertex to a target point: its `initPositions` carried into world space by its
// `inputMatrix`. The filter holds the vertices in every direction and is never computed.
class wfPointConstraint : public MPxLocatorNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }

    static weftrix::ConstraintAttributes block;
};
