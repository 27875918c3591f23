#pragma once

#include "nodes/constraints/DirectionTransforms.h"

#include <maya/MDagPath.h>
#include <maya/MPxManipContainer.h>

namespace weftrix {

// What one kind of direction manipulator drives and shows.
struct DirectionManipStyle {
    DirectionKind kind;
    // The constrained node's direction plug.
    const char* plugName;
    const char* label;
};

} // namespace weftrix

// The arrow with which the user points a line constraint's direction or a plane constraint's normal: it
// starts at the first held position in world space, shows the direction in world space, and a drag writes
// the new direction back into the node, in the node's own space and of unit length.
class DirectionManipContainer : public MPxManipContainer {
public:
    MStatus createChildren() override;
    MStatus connectToDependNode(const MObject& node) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;

    MManipData startPointCallback(unsigned index);
    MManipData directionCallback(unsigned index);

protected:
    explicit DirectionManipContainer(const weftrix::DirectionManipStyle& style) : style_(style) {}

    // The value a drag writes into the direction plug. A matrix that cannot be inverted keeps the node's
    // direction as it is.
    MManipData draggedDirectionValue();

private:
    // The subclass's manipulator-to-plug conversion, which hands over draggedDirectionValue.
    virtual manipToPlugConversionCallback directionPlugCallback() const = 0;

    MPlug nodePlug(const char* name, MStatus* status = nullptr) const;
    // P0: the node's first held position, the origin when it holds none.
    MPoint firstPosition() const;
    // M: the node's matrix as a transformation, which keeps it affine.
    MMatrix nodeMatrix() const;
    MVector nodeDirection() const;

    const weftrix::DirectionManipStyle& style_;
    MDagPath directionManipPath;
    MDagPath constrainedNodePath;
};
