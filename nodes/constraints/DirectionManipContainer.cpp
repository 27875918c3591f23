// The direction manipulator containers of the line and plane constraints: children, conversions and label.
#include "nodes/constraints/DirectionManipContainer.h"

#include "nodes/constraints/DirectionConversions.h"

#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDirectionManip.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MTransformationMatrix.h>

namespace {

// Ties a direction arrow to a constrained node through conversion callbacks. createChildren makes
// the arrow; connectToDependNode then records the node's path and registers the conversions. For
// display, the start point and direction are computed afresh from the node's plugs, and a drag
// travels the other way through draggedDirectionValue. The conversions and the label all find the
// node through constrainedNodePath, so they depend on the connection having been made.
MManipData threeDoubles(const MVector& value) {
    MFnNumericData fn;
    const MObject data = fn.create(MFnNumericData::k3Double);
    fn.setData3Double(value.x, value.y, value.z);
    return MManipData(data);
}

} // namespace

MStatus DirectionManipContainer::createChildren() {
    directionManipPath = addDirectionManip("directionManip", "direction");
    return MS::kSuccess;
}

MStatus DirectionManipContainer::connectToDependNode(const MObject& node) {
    // The path has to be recorded first, since nodePlug below looks the node up through it.
    MFnDagNode(node).getPath(constrainedNodePath);
    const MFnDirectionManip manip(directionManipPath);
    MStatus status;
    MPlug directionPlug = nodePlug(style_.plugName, &status);
    // Without the direction plug no conversion is registered, but the closing calls still run and
    // the failed status goes back to the caller.
    if (status) {
        addPlugToManipConversionCallback(
            manip.startPointIndex(),
            static_cast<plugToManipConversionCallback>(&DirectionManipContainer::startPointCallback));
        addPlugToManipConversionCallback(
            manip.directionIndex(),
            static_cast<plugToManipConversionCallback>(&DirectionManipContainer::directionCallback));
        addManipToPlugConversionCallback(directionPlug, directionPlugCallback());
    }
    // This comes after the conversions are registered and before the base class connects the node,
    // which is the order the host expects of a container.
    finishAddingManips();
    MPxManipContainer::connectToDependNode(node);
    return status;
}

MPlug DirectionManipContainer::nodePlug(const char* name, MStatus* status) const {
    return MFnDependencyNode(constrainedNodePath.node()).findPlug(name, true, status);
}

MPoint DirectionManipContainer::firstPosition() const {
    const MVectorArray positions = MFnVectorArrayData(nodePlug("initPositions").asMObject()).array();
    return positions.length() > 0 ? MPoint(positions[0]) : MPoint::origin;
}

MMatrix DirectionManipContainer::nodeMatrix() const {
    return MTransformationMatrix(MFnMatrixData(nodePlug("inputMatrix").asMObject()).matrix()).asMatrix();
}

MVector DirectionManipContainer::nodeDirection() const {
    const MPlug direction = nodePlug(style_.plugName);
    return {direction.child(0).asDouble(), direction.child(1).asDouble(), direction.child(2).asDouble()};
}

MManipData DirectionManipContainer::startPointCallback(unsigned) {
    // firstPosition has w = 1 and nodeMatrix is affine, so w stays 1 and nothing is lost by
    // passing on x, y and z alone.
    return threeDoubles(MVector(weftrix::manipStartPoint(firstPosition(), nodeMatrix())));
}

MManipData DirectionManipContainer::directionCallback(unsigned) {
    return threeDoubles(weftrix::manipDirection(style_.kind, nodeDirection(), nodeMatrix()));
}

MManipData DirectionManipContainer::draggedDirectionValue() {
    MVector dragged(0.0, 0.0, 0.0);
    getConverterManipValue(MFnDirectionManip(directionManipPath).directionIndex(), dragged);
    MTransformationMatrix withoutTranslation(nodeMatrix());
    withoutTranslation.setTranslation(MVector(0.0, 0.0, 0.0), MSpace::kObject);
    MVector stored;
    if (!weftrix::storedDirection(style_.kind, dragged, withoutTranslation.asMatrix(), stored)) {
        // The conversion must return some value for the plug, so the current direction is read and
        // handed back unchanged.
        stored = nodeDirection();
    }
    return threeDoubles(stored);
}

void DirectionManipContainer::draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                                   M3dView::DisplayStatus status) {
    // The base class draws the child arrow; the label is then added at the arrow's start, inside
    // its own GL block.
    MPxManipContainer::draw(view, path, style, status);
    view.beginGL();
    view.drawText(style_.label, weftrix::manipStartPoint(firstPosition(), nodeMatrix()), M3dView::kLeft);
    view.endGL();
}
