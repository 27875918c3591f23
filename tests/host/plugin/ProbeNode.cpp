// A test node that reads three inputs at the previous frame within one compute.
#include "ProbeNode.h"

#include "ComputeCount.h"

#include <maya/MDGContext.h>
#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPlug.h>

#include <utility>

MObject ProbeNode::a;
MObject ProbeNode::b;
MObject ProbeNode::c;
MObject ProbeNode::sum;

MStatus ProbeNode::initialize() {
    MFnNumericAttribute numeric;
    // Created and flagged before the inputs because the flags apply to the latest attribute, and
    // added first because each input is declared to affect it inside the loop.
    sum = numeric.create("sum", "sm", MFnNumericData::kDouble, 0.0);
    numeric.setWritable(false);
    numeric.setStorable(false);
    MStatus status = addAttribute(sum);
    for (auto [input, longName] : {std::pair{&a, "a"}, std::pair{&b, "b"}, std::pair{&c, "c"}}) {
        *input = numeric.create(longName, longName, MFnNumericData::kDouble, 0.0);
        if (status) {
            status = addAttribute(*input);
        }
        if (status) {
            status = attributeAffects(*input, sum);
        }
    }
    return status;
}

MStatus ProbeNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != sum) {
        return MS::kUnknownParameter;
    }
    ++computeCalls;
    // One frame in the current UI time unit: a compute at frame 5 reads its inputs at frame 4.
    const MDGContext before(block.context().getTime() - MTime(1.0, MTime::uiUnit()));
    double total = 0.0;
    for (const MObject* input : {&a, &b, &c}) {
        // Read through plugs because the block holds values for the compute's own time. Each read
        // evaluates whatever feeds that input at the earlier time.
        total += MPlug(thisMObject(), *input).asDouble(before);
    }
    block.outputValue(sum).setDouble(total);
    block.setClean(plug);
    return MS::kSuccess;
}
