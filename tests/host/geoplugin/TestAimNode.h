#pragma once

#include <maya/MPxLocatorNode.h>
#include <maya/MPxManipContainer.h>

// A node with a direction to aim, in its own space: held positions (the arrow starts at the first), an
// input matrix to world space, and the direction.
class TestAimNode : public MPxLocatorNode {
public:
    static MTypeId id;
    static void* creator() { return new TestAimNode(); }
    static MStatus initialize();

    static MObject initPositions;
    static MObject inputMatrix;
    static MObject aimDirection;
};

// The aim node's manipulator: one direction manipulator starting at the first held position in world space
// and showing the direction in world space; dragging it stores the direction back in the node's space, of
// unit length and free of the matrix's translation. It labels the arrow "Aim Direction".
class TestAimManip : public MPxManipContainer {
public:
    static const MTypeId id;
    static void* creator() { return new TestAimManip(); }
    static MStatus initialize() { return MPxManipContainer::initialize(); }

    MStatus createChildren() override;
    MStatus connectToDependNode(const MObject& node) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;

    MManipData startPointCallback(unsigned index);
    MManipData directionCallback(unsigned index);
    MManipData aimCallback(unsigned index);

private:
    MPoint firstPosition() const;
    MMatrix inputMatrix() const;

    MDagPath directionManipPath_;
    MObject node_;
};
