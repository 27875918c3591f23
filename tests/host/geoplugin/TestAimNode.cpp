/*
 * Defines a locator's aim attributes and the manipulator that edits them. Once connected to a
 * node, the manipulator keeps that node and reads its plugs afresh in each conversion. Two
 * callbacks turn node values into the arrow's start and direction in world space, and a third
 * turns a dragged direction back into the node's space. All three hand their result over as a
 * triple of doubles.
 */
#include "TestAimNode.h"

#include <maya/MFnArrayData.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDirectionManip.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MTransformationMatrix.h>

// Not const, unlike the other ids, because the manipulator connect table functions take a
// non-const reference.
MTypeId TestAimNode::id(0x7F230);
const MTypeId TestAimManip::id(0x7F231);
MObject TestAimNode::initPositions;
MObject TestAimNode::inputMatrix;
MObject TestAimNode::aimDirection;

namespace {

// A vector no longer than 1e-10 (squared length 1e-20) comes back unchanged, which avoids dividing
// by a length near zero. A zero direction therefore stays zero.
MVector unit(const MVector& v) {
    return v * v > 1e-20 ? v / v.length() : v;
}

MManipData triple(const MVector& v) {
    MFnNumericData fn;
    const MObject data = fn.create(MFnNumericData::k3Double);
    fn.setData3Double(v.x, v.y, v.z);
    return MManipData(data);
}

} // namespace

MStatus TestAimNode::initialize() {
    MFnTypedAttribute typed;
    initPositions = typed.create("initPositions", "ip", MFnData::kVectorArray);
    MFnMatrixAttribute matrix;
    inputMatrix = matrix.create("inputMatrix", "inm");
    MFnNumericAttribute numeric;
    aimDirection = numeric.create("aimDirection", "ad", MFnNumericData::k3Double, 0.0);
    for (const MObject* attribute : {&initPositions, &inputMatrix, &aimDirection}) {
        const MStatus status = addAttribute(*attribute);
        if (!status) {
            return status;
        }
    }
    // Enters the node type in the table that lets Maya show a manipulator for it;
    // uninitializePlugin takes it out again.
    return MPxManipContainer::addToManipConnectTable(id);
}

MStatus TestAimManip::createChildren() {
    directionManipPath_ = addDirectionManip("directionManip", "direction");
    return MS::kSuccess;
}

// The node is stored first because the conversion callbacks look their plugs up on it. If
// aimDirection is not found, no callback is added, but the container is still finished and the
// failure is returned.
MStatus TestAimManip::connectToDependNode(const MObject& node) {
    node_ = node;
    MFnDirectionManip manip(directionManipPath_);
    MStatus status;
    MPlug aim = MFnDependencyNode(node).findPlug("aimDirection", true, &status);
    if (status) {
        addPlugToManipConversionCallback(manip.startPointIndex(), static_cast<plugToManipConversionCallback>(
                                                                      &TestAimManip::startPointCallback));
        addPlugToManipConversionCallback(manip.directionIndex(), static_cast<plugToManipConversionCallback>(
                                                                     &TestAimManip::directionCallback));
        addManipToPlugConversionCallback(
            aim, static_cast<manipToPlugConversionCallback>(&TestAimManip::aimCallback));
    }
    // Has to follow the callback registrations and come before the base class call, which is the
    // order Maya asks of a manipulator container.
    finishAddingManips();
    MPxManipContainer::connectToDependNode(node);
    return status;
}

MPoint TestAimManip::firstPosition() const {
    const MVectorArray positions =
        MFnVectorArrayData(MFnDependencyNode(node_).findPlug("initPositions").asMObject()).array();
    // With no held positions the arrow starts at the node's origin.
    return positions.length() > 0 ? MPoint(positions[0]) : MPoint();
}

MMatrix TestAimManip::inputMatrix() const {
    const MObject data = MFnDependencyNode(node_).findPlug("inputMatrix").asMObject();
    return MTransformationMatrix(MFnMatrixData(data).matrix()).asMatrix();
}

MManipData TestAimManip::startPointCallback(unsigned) {
    // Points are row vectors in Maya, so the matrix stands on the right.
    return triple(MVector(firstPosition() * inputMatrix()));
}

MManipData TestAimManip::directionCallback(unsigned) {
    double x = 0;
    double y = 0;
    double z = 0;
    MFnNumericData(MFnDependencyNode(node_).findPlug("aimDirection").asMObject()).getData3Double(x, y, z);
    const MMatrix matrix = inputMatrix();
    const MPoint first = firstPosition();
    MPoint start = first * matrix;
    // Transforms both ends of a unit arrow and subtracts them, so translation cancels out. With a
    // matrix that doubles the size and moves by (10, 0, 0), a first position at the origin and the
    // aim (1, 0, 0), start is (10, 0, 0), end is (12, 0, 0) and the result is (1, 0, 0).
    MPoint end = (first + unit(MVector(x, y, z))) * matrix;
    return triple(unit(end.cartesianize() - start.cartesianize()));
}

MManipData TestAimManip::aimCallback(unsigned) {
    MVector dragged;
    getConverterManipValue(MFnDirectionManip(directionManipPath_).directionIndex(), dragged);
    MTransformationMatrix transform(inputMatrix());
    // MPoint(dragged) has w = 1, so a translation left in the matrix would be added to the
    // direction. The final unit() then removes any scale the inverse brings in.
    transform.setTranslation(MVector(), MSpace::kObject);
    return triple(unit(MVector(MPoint(dragged) * transform.asMatrixInverse())));
}

void TestAimManip::draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
                        M3dView::DisplayStatus status) {
    // The base class draws the child manipulator; the label is added after it, in its own
    // beginGL/endGL pair.
    MPxManipContainer::draw(view, path, style, status);
    view.beginGL();
    view.drawText("Aim Direction", firstPosition() * inputMatrix(), M3dView::kLeft);
    view.endGL();
}
