/*
 * Creates matrix attributes and sets their default matrix. The requested matrix type is accepted
 * but not used, and setting a default fails while no attribute is attached.
 */
#include <maya/MFnMatrixAttribute.h>

#include "attributes/NewAttribute.h"
#include "values/StatusOut.h"

MObject MFnMatrixAttribute::create(const MString& longName, const MString& shortName, Type, MStatus* status) {
    auto attribute = wfhost::newAttribute(longName, shortName, wfhost::AttributeKind::Matrix);
    if (!attribute) {
        return refuse(status);
    }
    wfhost::setStatus(status, MS::kSuccess);
    return adopt(attribute);
}

MStatus MFnMatrixAttribute::setDefault(const MMatrix& value) {
    if (attribute() == nullptr) {
        return MS::kFailure;
    }
    attribute()->defaultValue.setMatrix(value);
    return MS::kSuccess;
}
