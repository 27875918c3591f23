/*
 * Attaches a function set to an object of its type; a rejected object also detaches the previous
 * one.
 */
#include <maya/MFnData.h>

#include "values/StatusOut.h"

MFnData::MFnData(const MObject& data, MStatus* status) {
    wfhost::setStatus(status, setObject(data));
}

MStatus MFnData::setObject(const MObject& object) {
    if (!object.hasFn(type())) {
        object_ = MObject();
        return MS::kInvalidParameter;
    }
    object_ = object;
    return MS::kSuccess;
}
