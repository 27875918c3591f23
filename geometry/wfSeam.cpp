// The seam locator's attributes; its output carries the crease angle.
#include "geometry/wfSeam.h"

#include "geometry/NodeSetup.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

// Registers the seam's attributes and passes the crease angle through to the output. The curves
// and the invert flag shape no value here, but each is declared to affect the output, so a change
// to any of them marks it dirty and reaches whatever is connected downstream.
const MTypeId wfSeam::id(0xF0016);
MObject wfSeam::inputCurve1;
MObject wfSeam::inputCurve2;
MObject wfSeam::creaseAngle;
MObject wfSeam::invertSeamDirection;
MObject wfSeam::output;

void* wfSeam::creator() {
    return new wfSeam();
}

MStatus wfSeam::initialize() {
    MFnTypedAttribute typed;
    inputCurve1 = typed.create("inputCurve1", "in1", MFnData::kNurbsCurve);
    inputCurve2 = typed.create("inputCurve2", "in2", MFnData::kNurbsCurve);
    MFnNumericAttribute numeric;
    creaseAngle = numeric.create("creaseAngle", "ca", MFnNumericData::kDouble, 0.0);
    invertSeamDirection = numeric.create("invertSeamDirection", "isd", MFnNumericData::kBoolean, 0.0);
    output = numeric.create("output", "out", MFnNumericData::kDouble, 0.0);
    // Applies to the attribute created last, so it must follow the creation of output.
    numeric.setWritable(false);
    numeric.setStorable(false);
    const MStatus added =
        addAttributesInOrder({&inputCurve1, &inputCurve2, &creaseAngle, &invertSeamDirection, &output});
    if (!added)
        return added;
    return declareAffects({&inputCurve1, &inputCurve2, &creaseAngle, &invertSeamDirection}, output);
}

MStatus wfSeam::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output)
        return MS::kUnknownParameter;
    double angle = 0.0;
    // The curves are read only for their status: asking for them evaluates their connections, and
    // a failure there fails the seam instead of yielding an angle.
    for (const MObject& input : {inputCurve1, inputCurve2, creaseAngle}) {
        MStatus status;
        MDataHandle handle = block.inputValue(input, &status);
        if (!status) {
            MGlobal::displayError("Node wfSeam cannot get value\n");
            return status;
        }
        // The handle is read as a double for this input alone, as the other two hold curves.
        if (input == creaseAngle)
            angle = handle.asDouble();
    }
    block.outputValue(output).set(angle);
    block.setClean(plug);
    return MS::kSuccess;
}
