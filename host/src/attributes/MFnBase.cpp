/*
 * Holds the handle a function set works on; asking for an empty one reports failure.
 */
#include <maya/MFnBase.h>

#include "values/StatusOut.h"

MObject MFnBase::object(MStatus* status) const {
    wfhost::setStatus(status, object_.isNull() ? MS::kFailure : MS::kSuccess);
    return object_;
}

MStatus MFnBase::setObject(const MObject& object) {
    object_ = object;
    return MS::kSuccess;
}
