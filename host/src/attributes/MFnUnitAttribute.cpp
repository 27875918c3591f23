/*
 * Builds attributes that hold an angle, a distance or a time, and edits their defaults and limits.
 * A default is kept as one double in a fixed unit: radians for angles, centimetres for distances
 * and ticks for times. The typed overloads of create and setDefault convert to that unit first,
 * and the unit stored at creation decides which setDefault overload is accepted later.
 */
#include <maya/MFnUnitAttribute.h>

#include "attributes/NewAttribute.h"
#include "values/StatusOut.h"

using wfhost::AttributeKind;
using wfhost::setStatus;
using wfhost::UnitKind;

namespace {

// A type outside the three known ones maps to None, which create takes as the sign to refuse.
UnitKind unitKind(MFnUnitAttribute::Type type) {
    switch (type) {
    case MFnUnitAttribute::kAngle:
        return UnitKind::Angle;
    case MFnUnitAttribute::kDistance:
        return UnitKind::Distance;
    case MFnUnitAttribute::kTime:
        return UnitKind::Time;
    default:
        return UnitKind::None;
    }
}

} // namespace

// A time default is read in the current UI time unit and turned into ticks, so the same number can
// give different ticks after the UI unit changes. An angle or distance default is stored unchanged
// and so must already be in radians or centimetres.
MObject MFnUnitAttribute::create(const MString& longName, const MString& shortName, Type unitType,
                                 double defaultValue, MStatus* status) {
    auto attribute = wfhost::newAttribute(longName, shortName, AttributeKind::Unit);
    const UnitKind unit = unitKind(unitType);
    if (!attribute || unit == UnitKind::None) {
        return refuse(status);
    }
    attribute->unit = unit;
    attribute->numericType = MFnNumericData::kDouble;
    attribute->defaultValue.number = unit == UnitKind::Time
                                         ? static_cast<double>(MTime(defaultValue, MTime::uiUnit()).ticks())
                                         : defaultValue;
    setStatus(status, MS::kSuccess);
    return adopt(attribute);
}

// Creates with zero and then stores the ticks of the MTime directly, so the value does not pass
// through the UI time unit.
MObject MFnUnitAttribute::create(const MString& longName, const MString& shortName, const MTime& defaultValue,
                                 MStatus* status) {
    MObject created = create(longName, shortName, kTime, 0.0, status);
    setDefault(defaultValue);
    return created;
}

// The conversion happens here because the double overload stores distances as given: a default of
// 1 inch arrives there as 2.54.
MObject MFnUnitAttribute::create(const MString& longName, const MString& shortName,
                                 const MDistance& defaultValue, MStatus* status) {
    return create(longName, shortName, kDistance, defaultValue.asCentimeters(), status);
}

MObject MFnUnitAttribute::create(const MString& longName, const MString& shortName,
                                 const MAngle& defaultValue, MStatus* status) {
    return create(longName, shortName, kAngle, defaultValue.asRadians(), status);
}

// The status tells only whether an attribute is held. One without a unit gives kInvalid together
// with success.
MFnUnitAttribute::Type MFnUnitAttribute::unitType(MStatus* status) const {
    setStatus(status, attribute() ? MS::kSuccess : MS::kFailure);
    if (attribute() == nullptr) {
        return kInvalid;
    }
    switch (attribute()->unit) {
    case UnitKind::Angle:
        return kAngle;
    case UnitKind::Distance:
        return kDistance;
    case UnitKind::Time:
        return kTime;
    case UnitKind::None:
        break;
    }
    return kInvalid;
}

// The unit check keeps ticks out of an attribute whose default is in centimetres or radians; the
// other two overloads guard their own units likewise.
MStatus MFnUnitAttribute::setDefault(const MTime& value) {
    if (attribute() == nullptr || attribute()->unit != UnitKind::Time) {
        return MS::kFailure;
    }
    attribute()->defaultValue.number = static_cast<double>(value.ticks());
    return MS::kSuccess;
}

MStatus MFnUnitAttribute::setDefault(const MDistance& value) {
    if (attribute() == nullptr || attribute()->unit != UnitKind::Distance) {
        return MS::kFailure;
    }
    attribute()->defaultValue.number = value.asCentimeters();
    return MS::kSuccess;
}

MStatus MFnUnitAttribute::setDefault(const MAngle& value) {
    if (attribute() == nullptr || attribute()->unit != UnitKind::Angle) {
        return MS::kFailure;
    }
    attribute()->defaultValue.number = value.asRadians();
    return MS::kSuccess;
}

// The limit is stored as passed, with no unit conversion and no comparison with the maximum or the
// default. The other three limit setters work the same way.
MStatus MFnUnitAttribute::setMin(double value) {
    if (attribute() == nullptr) {
        return MS::kFailure;
    }
    attribute()->limits.hardMin = value;
    return MS::kSuccess;
}

MStatus MFnUnitAttribute::setMax(double value) {
    if (attribute() == nullptr) {
        return MS::kFailure;
    }
    attribute()->limits.hardMax = value;
    return MS::kSuccess;
}

MStatus MFnUnitAttribute::setSoftMin(double value) {
    if (attribute() == nullptr) {
        return MS::kFailure;
    }
    attribute()->limits.softMin = value;
    return MS::kSuccess;
}

MStatus MFnUnitAttribute::setSoftMax(double value) {
    if (attribute() == nullptr) {
        return MS::kFailure;
    }
    attribute()->limits.softMax = value;
    return MS::kSuccess;
}
