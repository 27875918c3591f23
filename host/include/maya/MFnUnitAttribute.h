#pragma once

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MFnAttribute.h>
#include <maya/MTime.h>

// Makes attributes that hold a time, a distance or an angle. They store internal units (ticks,
// centimetres, radians); users and plain-number connections see UI units.
class MFnUnitAttribute : public MFnAttribute {
public:
    enum Type { kInvalid, kAngle, kDistance, kTime, kLast };

    MFnUnitAttribute() = default;
    explicit MFnUnitAttribute(const MObject& attribute, MStatus* status = nullptr)
        : MFnAttribute(attribute, status) {}

    MFn::Type type() const override { return MFn::kUnitAttribute; }

    // The default is in the unit's internal unit (a time in UI units).
    MObject create(const MString& longName, const MString& shortName, Type unitType,
                   double defaultValue = 0.0, MStatus* status = nullptr);
    MObject create(const MString& longName, const MString& shortName, const MTime& defaultValue,
                   MStatus* status = nullptr);
    MObject create(const MString& longName, const MString& shortName, const MDistance& defaultValue,
                   MStatus* status = nullptr);
    MObject create(const MString& longName, const MString& shortName, const MAngle& defaultValue,
                   MStatus* status = nullptr);
    Type unitType(MStatus* status = nullptr) const;
    MStatus setDefault(const MTime& value);
    MStatus setDefault(const MDistance& value);
    MStatus setDefault(const MAngle& value);
    MStatus setMin(double value);
    MStatus setMax(double value);
    MStatus setSoftMin(double value);
    MStatus setSoftMax(double value);
};
