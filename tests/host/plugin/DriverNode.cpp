// A test node that computes every element of its output array in one compute, as a solver serves its cloths.
#include "DriverNode.h"

#include "ComputeCount.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

MObject DriverNode::time;
MObject DriverNode::state;

MStatus DriverNode::initialize() {
    MFnUnitAttribute unit;
    time = unit.create("time", "tm", MFnUnitAttribute::kTime, 0.0);
    MFnNumericAttribute numeric;
    state = numeric.create("state", "st", MFnNumericData::kDouble, 0.0);
    // All three flags belong to state, the last attribute created; time keeps its defaults and can
    // be set or connected.
    numeric.setArray(true);
    numeric.setWritable(false);
    numeric.setStorable(false);
    MStatus status = addAttribute(time);
    if (status) {
        status = addAttribute(state);
    }
    if (status) {
        status = attributeAffects(time, state);
    }
    return status;
}

MStatus DriverNode::compute(const MPlug& plug, MDataBlock& block) {
    // An element's plug carries the array's attribute, so a request for any single element passes
    // this test and serves the whole array.
    if (plug != state) {
        return MS::kUnknownParameter;
    }
    ++computeCalls;
    const double frame = block.inputValue(time).asTime().value();
    MGlobal::displayInfo(MFnDependencyNode(thisMObject()).name() + ": frame " + frame);
    MArrayDataHandle elements = block.outputArrayValue(state);
    // Goes by position, not logical index: with elements 0 and 3 present it runs twice. next() has
    // to move along with i, since outputValue() refers to the handle's current element.
    for (unsigned i = 0; i < elements.elementCount(); ++i, elements.next()) {
        elements.outputValue().setDouble(frame);
    }
    // Marks every element clean, so a request for another element at the same time needs no second
    // compute.
    elements.setAllClean();
    return MS::kSuccess;
}
