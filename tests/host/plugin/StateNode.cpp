// A test node whose compound output is built child first and written through plugs inside compute.
#include "StateNode.h"

#include "ComputeCount.h"

#include <maya/MDataBlock.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPlug.h>

#include <tuple>

MObject StateNode::time;
MObject StateNode::frame;
MObject StateNode::half;
MObject StateNode::negated;
MObject StateNode::state;

MStatus StateNode::initialize() {
    MFnUnitAttribute unit;
    time = unit.create("time", "tm", MFnUnitAttribute::kTime, 0.0);
    MStatus status = addAttribute(time);
    MFnNumericAttribute numeric;
    MFnCompoundAttribute compound;
    // The compound is created first so that the loop can attach children to it, but it joins the
    // node type only after they all have.
    state = compound.create("state", "st");
    compound.setWritable(false);
    compound.setStorable(false);
    for (auto [child, longName, shortName] :
         {std::tuple{&frame, "frame", "fr"}, std::tuple{&half, "half", "hf"},
          std::tuple{&negated, "negated", "ng"}}) {
        *child = numeric.create(longName, shortName, MFnNumericData::kDouble, 0.0);
        // Set on each child as well as on the compound, since every attribute has flags of its
        // own.
        numeric.setWritable(false);
        numeric.setStorable(false);
        if (status) {
            status = addAttribute(*child);
        }
        if (status) {
            status = compound.addChild(*child);
        }
    }
    if (status) {
        status = addAttribute(state);
    }
    if (status) {
        // The dependency is declared on the compound alone, matching compute, which answers for
        // that plug and no child's.
        status = attributeAffects(time, state);
    }
    return status;
}

// A request for a child's own plug returns kUnknownParameter without being counted; only the whole
// compound is computed.
MStatus StateNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != state) {
        return MS::kUnknownParameter;
    }
    ++computeCalls;
    const double now = block.inputValue(time).asTime().value();
    // The three children are written together from a single reading of time: at frame 24 they
    // become 24, 12 and -24.
    MPlug(thisMObject(), frame).setValue(now);
    MPlug(thisMObject(), half).setValue(now / 2.0);
    MPlug(thisMObject(), negated).setValue(-now);
    block.setClean(plug);
    return MS::kSuccess;
}
