// The collision relation node: two connection ends and a keyable switch.
#include "nodes/constraints/wfCollisionRelation.h"

#include "nodes/constraints/AttributeSteps.h"

#include <maya/MFnNumericAttribute.h>

const MTypeId wfCollisionRelation::id(0xF0028);
MObject wfCollisionRelation::object1;
MObject wfCollisionRelation::object2;
MObject wfCollisionRelation::collision;

void* wfCollisionRelation::creator() {
    return new wfCollisionRelation();
}

namespace {

// A bool that only receives a connection; its value is never read.
MObject createConnectionEnd(const char* longName, const char* shortName) {
    MFnNumericAttribute fn;
    MObject attribute = fn.create(longName, shortName, MFnNumericData::kBoolean, 0.0);
    fn.setReadable(false);
    fn.setHidden(true);
    return attribute;
}

} // namespace

MStatus wfCollisionRelation::initialize() {
    object1 = createConnectionEnd("object1", "obj1");
    MStatus status = weftrix::addAttributeReporting(object1, "addAttribute object1");
    if (!status) {
        return status;
    }
    object2 = createConnectionEnd("object2", "obj2");
    status = weftrix::addAttributeReporting(object2, "addAttribute object2");
    if (!status) {
        return status;
    }
    MFnNumericAttribute fn;
    collision = fn.create("collision", "col", MFnNumericData::kBoolean, 1.0);
    fn.setStorable(true);
    fn.setKeyable(true);
    return weftrix::addAttributeReporting(collision, "addAttribute collision");
}

// Nothing here is computed; every request is answered as done.
MStatus wfCollisionRelation::compute(const MPlug&, MDataBlock&) {
    return MS::kSuccess;
}
