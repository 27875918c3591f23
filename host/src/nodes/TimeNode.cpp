/*
 * Makes the scene's time available as a node output that is read from the data block's context on
 * request, never set from outside or saved.
 */
#include "nodes/TimeNode.h"

#include <maya/MDataBlock.h>
#include <maya/MFnUnitAttribute.h>

#include "HostState.h"

namespace wfhost {

MObject TimeNode::outTime;

MStatus TimeNode::initialize() {
    MFnUnitAttribute unit;
    outTime = unit.create("outTime", "o", MFnUnitAttribute::kTime, 0.0);
    unit.setWritable(false);
    unit.setStorable(false);
    const MStatus status = addAttribute(outTime);
    if (status) {
        // The registry exposes the class now being initialized, so this works only while
        // initialize() runs inside a registration.
        HostState::get().types.initializing()->markTimeDriven(*objectAs<Attribute>(outTime));
    }
    return status;
}

MStatus TimeNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != outTime) {
        return MS::kUnknownParameter;
    }
    MDataHandle handle = block.outputValue(outTime);
    handle.setMTime(block.context().getTime());
    handle.setClean();
    return MS::kSuccess;
}

} // namespace wfhost
