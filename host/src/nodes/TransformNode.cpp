/*
 * Builds a local matrix from translate, rotate and scale. initialize() creates the three compounds
 * and links them to the matrix attribute, and compute() pulls their values through the data block
 * and composes them. The attribute handles are static, so initialize() must have run before a
 * compute().
 */
#include "nodes/TransformNode.h"

#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MTransformationMatrix.h>

#include "graph/BaseAttributes.h"

namespace wfhost {

MObject TransformNode::translate;
MObject TransformNode::rotate;
MObject TransformNode::scale;

namespace {

// Creates a compound of three keyable children that share one default. kInvalid as the unit
// selects plain doubles, which is how scale is made; another unit gives children of that unit.
MObject triple(const char* longName, const char* shortName, const char* axisNames[3],
               const char* axisShort[3], MFnUnitAttribute::Type unit, double value) {
    MObject children[3];
    for (int axis = 0; axis < 3; ++axis) {
        if (unit == MFnUnitAttribute::kInvalid) {
            MFnNumericAttribute numeric;
            children[axis] = numeric.create(axisNames[axis], axisShort[axis], MFnNumericData::kDouble, value);
            numeric.setKeyable(true);
        } else {
            MFnUnitAttribute fn;
            children[axis] = fn.create(axisNames[axis], axisShort[axis], unit, value);
            fn.setKeyable(true);
        }
    }
    MFnNumericAttribute parent;
    return parent.create(longName, shortName, children[0], children[1], children[2]);
}

} // namespace

MStatus TransformNode::initialize() {
    const char* translateNames[] = {"translateX", "translateY", "translateZ"};
    const char* translateShort[] = {"tx", "ty", "tz"};
    const char* rotateNames[] = {"rotateX", "rotateY", "rotateZ"};
    const char* rotateShort[] = {"rx", "ry", "rz"};
    const char* scaleNames[] = {"scaleX", "scaleY", "scaleZ"};
    const char* scaleShort[] = {"sx", "sy", "sz"};
    translate = triple("translate", "t", translateNames, translateShort, MFnUnitAttribute::kDistance, 0.0);
    rotate = triple("rotate", "r", rotateNames, rotateShort, MFnUnitAttribute::kAngle, 0.0);
    scale = triple("scale", "s", scaleNames, scaleShort, MFnUnitAttribute::kInvalid, 1.0);
    // The matrix belongs to the shared base attributes, so it is linked to the inputs here but not
    // added again.
    const MObject matrix = handleOf(*BaseAttributes::get().matrix);
    for (const MObject* attribute : {&translate, &rotate, &scale}) {
        MStatus status = addAttribute(*attribute);
        if (!status) {
            return status;
        }
        // Without this link a changed input would not dirty the matrix, and compute() would not be
        // asked for a new one.
        attributeAffects(*attribute, matrix);
    }
    return MS::kSuccess;
}

MStatus TransformNode::compute(const MPlug& plug, MDataBlock& block) {
    const MObject matrix = handleOf(*BaseAttributes::get().matrix);
    if (plug != matrix) {
        return MS::kUnknownParameter;
    }
    const MVector t = block.inputValue(translate).asVector();
    const MVector r = block.inputValue(rotate).asVector();
    const MVector s = block.inputValue(scale).asVector();
    const double angles[3] = {r.x, r.y, r.z};
    const double factors[3] = {s.x, s.y, s.z};
    // The setters fill separate components, so their order does not decide the result; asMatrix()
    // does. With scale 2, a rotation of 90 degrees about z and a translation of (5, 0, 0), the
    // point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
    MTransformationMatrix transformation;
    transformation.setScale(factors, MSpace::kObject);
    transformation.setRotation(angles, MTransformationMatrix::kXYZ);
    transformation.setTranslation(t, MSpace::kObject);
    MDataHandle handle = block.outputValue(matrix);
    handle.setMMatrix(transformation.asMatrix());
    handle.setClean();
    return MS::kSuccess;
}

} // namespace wfhost
