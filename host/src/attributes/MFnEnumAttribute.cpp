/*
 * Creates enum attributes and keeps their fields as pairs of name and value on the attribute
 * itself. Fields are kept in the order they were added and searched one by one in both directions.
 */
#include <maya/MFnEnumAttribute.h>

#include "attributes/NewAttribute.h"
#include "values/StatusOut.h"

#include <algorithm>

using wfhost::AttributeKind;
using wfhost::setStatus;

MObject MFnEnumAttribute::create(const MString& longName, const MString& shortName, short defaultValue,
                                 MStatus* status) {
    auto attribute = wfhost::newAttribute(longName, shortName, AttributeKind::Enum);
    if (!attribute) {
        return refuse(status);
    }
    // Enum values are stored as a number of short type, the same default slot that numeric
    // attributes use.
    attribute->numericType = MFnNumericData::kShort;
    attribute->defaultValue.number = defaultValue;
    setStatus(status, MS::kSuccess);
    return adopt(attribute);
}

MStatus MFnEnumAttribute::addField(const MString& name, short value) {
    auto* self = attribute();
    if (self == nullptr || name.length() == 0) {
        return MS::kFailure;
    }
    // Names and values must both be unique, so that each lookup has one answer. After ("red", 0),
    // both ("red", 1) and ("blue", 0) are refused.
    const bool taken = std::any_of(self->enumFields.begin(), self->enumFields.end(), [&](const auto& field) {
        return field.first == name.str() || field.second == value;
    });
    if (taken) {
        return MS::kFailure;
    }
    self->enumFields.emplace_back(name.str(), value);
    return MS::kSuccess;
}

MString MFnEnumAttribute::fieldName(short value, MStatus* status) const {
    if (const auto* self = attribute()) {
        for (const auto& field : self->enumFields) {
            if (field.second == value) {
                setStatus(status, MS::kSuccess);
                return MString(field.first.c_str());
            }
        }
    }
    setStatus(status, MS::kFailure);
    return MString();
}

short MFnEnumAttribute::fieldIndex(const MString& name, MStatus* status) const {
    if (const auto* self = attribute()) {
        for (const auto& field : self->enumFields) {
            if (field.first == name.str()) {
                setStatus(status, MS::kSuccess);
                return field.second;
            }
        }
    }
    setStatus(status, MS::kFailure);
    // 0 can also be the value of a real field, so only the status tells an unknown name apart.
    return 0;
}

MStatus MFnEnumAttribute::setDefault(short value) {
    if (attribute() == nullptr) {
        return MS::kFailure;
    }
    // The value is not compared with the fields, so a default may be set before its field is
    // added.
    attribute()->defaultValue.number = value;
    return MS::kSuccess;
}
