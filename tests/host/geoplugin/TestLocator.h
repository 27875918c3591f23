#pragma once

#include <maya/MPxLocatorNode.h>

// A locator that draws a square outline of side 2 * size around its origin, a point at the origin and its
// name above the square: yellow when active or the lead selection, green otherwise. With `sloppy` set it
// forgets to pop its attributes and ends a primitive it never began, for the tests of the capture's checks.
class TestLocator : public MPxLocatorNode {
public:
    static const MTypeId id;
    static void* creator() { return new TestLocator(); }
    static MStatus initialize();

    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return true; }
    MBoundingBox boundingBox() const override;

    static MObject size;
    static MObject sloppy;
};
