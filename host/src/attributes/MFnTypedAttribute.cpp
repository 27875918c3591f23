/*
 * Builds typed attributes and reads or replaces their default data. The create overloads funnel
 * into the one that takes a data type and default data, which gets a bare attribute from
 * wfhost::newAttribute, fills it in and hands it to adopt. The remaining methods work on what
 * attribute() returns and report failure when it is null.
 */
#include <maya/MFnTypedAttribute.h>

#include "attributes/NewAttribute.h"
#include "values/StatusOut.h"

using wfhost::AttributeKind;
using wfhost::setStatus;

MObject MFnTypedAttribute::create(const MString& longName, const MString& shortName, MFnData::Type type,
                                  MStatus* status) {
    return create(longName, shortName, type, MObject::kNullObj, status);
}

// Both kInvalid and the end marker kLast are refused, so an adopted attribute never carries either
// as its data type.
MObject MFnTypedAttribute::create(const MString& longName, const MString& shortName, MFnData::Type type,
                                  const MObject& defaultData, MStatus* status) {
    auto attribute = wfhost::newAttribute(longName, shortName, AttributeKind::Typed);
    if (!attribute || type == MFnData::kInvalid || type >= MFnData::kLast) {
        return refuse(status);
    }
    attribute->dataType = type;
    attribute->defaultValue.data = defaultData;
    setStatus(status, MS::kSuccess);
    return adopt(attribute);
}

// The type id is written through attribute() once the inner create has adopted the new attribute.
// Testing created as well keeps a refused create from stamping the id on an attribute held from
// before.
MObject MFnTypedAttribute::create(const MString& longName, const MString& shortName,
                                  const MTypeId& pluginDataId, const MObject& defaultData, MStatus* status) {
    MObject created = create(longName, shortName, MFnData::kPlugin, defaultData, status);
    if (attribute() != nullptr && !created.isNull()) {
        attribute()->pluginTypeId = pluginDataId;
    }
    return created;
}

MFnData::Type MFnTypedAttribute::attrType(MStatus* status) const {
    setStatus(status, attribute() ? MS::kSuccess : MS::kFailure);
    return attribute() ? attribute()->dataType : MFnData::kInvalid;
}

MStatus MFnTypedAttribute::setDefault(const MObject& defaultData) {
    if (attribute() == nullptr) {
        return MS::kFailure;
    }
    attribute()->defaultValue.data = defaultData;
    return MS::kSuccess;
}

MStatus MFnTypedAttribute::getDefault(MObject& defaultData) const {
    if (attribute() == nullptr) {
        return MS::kFailure;
    }
    defaultData = attribute()->defaultValue.data;
    return MS::kSuccess;
}
