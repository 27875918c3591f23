#pragma once

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MManipData.h>
#include <maya/MPlug.h>
#include <maya/MPoint.h>
#include <maya/MPxNode.h>
#include <maya/MTypeId.h>
#include <maya/MVector.h>

#include <memory>

namespace wfhost {
struct ManipState;
}

// The base of a plug-in's manipulator container: a set of the host's base manipulators (here direction
// manipulators) that it binds to a node's plugs through conversion callbacks.
//
// The host shows a container for a selected node whose type is in the connect table: it creates a node of
// the type named after the node's type with "Manip" added, calls createChildren, then connectToDependNode
// with the node, then each plug-to-manipulator callback to set the manipulators' values. While the user
// drags, it calls the manipulator-to-plug callbacks and writes what they return into their plugs.
//
// Manipulator values are numbered per container in the order the children are added; a direction
// manipulator has two: its start point and its direction.
class MPxManipContainer : public MPxNode {
public:
    using plugToManipConversionCallback = MManipData (MPxManipContainer::*)(unsigned index);
    using manipToPlugConversionCallback = MManipData (MPxManipContainer::*)(unsigned index);

    MPxManipContainer();
    ~MPxManipContainer() override;

    static MStatus initialize();
    // Node types whose selected nodes show a container.
    static MStatus addToManipConnectTable(MTypeId& typeId);
    static MStatus removeFromManipConnectTable(MTypeId& typeId);

    virtual MStatus createChildren();
    // The base marks the container connected to the node.
    virtual MStatus connectToDependNode(const MObject& node);
    // The base draws the children: a direction manipulator as a line from its start point along its
    // direction, with a point at the tip.
    virtual void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                      M3dView::DisplayStatus status);
    Type type() const override { return kManipContainer; }

    // Adds a direction manipulator child and returns its path.
    MDagPath addDirectionManip(const MString& manipName, const MString& directionName);
    MStatus finishAddingManips();
    void addPlugToManipConversionCallback(unsigned manipIndex, plugToManipConversionCallback callback);
    // Returns the index under which the callback is called.
    unsigned addManipToPlugConversionCallback(MPlug& plug, manipToPlugConversionCallback callback);
    MStatus getConverterManipValue(unsigned manipIndex, MVector& value);
    MStatus getConverterManipValue(unsigned manipIndex, MPoint& value);
    MStatus getConverterManipValue(unsigned manipIndex, double& value);

    // The host's view of the container.
    wfhost::ManipState& manipState() const { return *state_; }

private:
    std::unique_ptr<wfhost::ManipState> state_;
};
