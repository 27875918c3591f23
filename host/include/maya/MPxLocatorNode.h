#pragma once

#include <maya/M3dView.h>
#include <maya/MBoundingBox.h>
#include <maya/MDagPath.h>
#include <maya/MPxNode.h>

// The base of a plug-in's locator: a DAG node that draws itself in the viewport.
class MPxLocatorNode : public MPxNode {
public:
    // Draws in the node's object space; the view has its GL context current only between beginGL and endGL.
    virtual void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                      M3dView::DisplayStatus status);
    virtual bool isBounded() const;
    // In object space; consulted only when isBounded says so.
    virtual MBoundingBox boundingBox() const;
    Type type() const override { return kLocatorNode; }
};
