#pragma once

#include "nodes/constraints/ConstraintAttributeBlock.h"
#include "nodes/constraints/DirectionTransforms.h"

#include <maya/MColor.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MVector.h>

namespace weftrix {

// A constraint node type that lets its vertices move along a direction of its own (a line) or across it
// (a plane): the direction attribute, then the constraint block.
struct DirectionConstraintAttributes {
    MObject direction;
    ConstraintAttributes block;
};

struct DirectionConstraintType {
    DirectionKind kind;
    const char* directionName;
    MVector defaultDirection;
    MColor colour;
};

} // namespace weftrix

// What the line and plane constraints share: targets as the point constraint has them, a filter computed
// from the direction carried into world space by `inputMatrix`, the drawing of the direction through the
// first held position, and the direction manipulator that the host offers for a selected node.
class DirectionConstraint : public MPxLocatorNode {
public:
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }

protected:
    static MStatus initializeType(weftrix::DirectionConstraintAttributes& attributes,
                                  const weftrix::DirectionConstraintType& type, MTypeId id);

private:
    virtual const weftrix::DirectionConstraintAttributes& typeAttributes() const = 0;
    virtual const weftrix::DirectionConstraintType& constraintType() const = 0;

    MStatus computeFilter(MDataBlock& block) const;
};
