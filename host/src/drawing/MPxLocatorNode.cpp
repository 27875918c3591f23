/*
 * Gives the default behaviour of a locator, which draws nothing and reports itself as unbounded.
 */
#include <maya/MPxLocatorNode.h>

void MPxLocatorNode::draw(M3dView&, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus) {}

bool MPxLocatorNode::isBounded() const {
    return false;
}

MBoundingBox MPxLocatorNode::boundingBox() const {
    return MBoundingBox();
}
