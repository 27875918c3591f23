#pragma once

#include <maya/MStatus.h>

// An angle. The internal unit is the radian; the UI unit is settable and degrees by default.
class MAngle {
public:
    enum Unit { kInvalid, kRadians, kDegrees, kAngMinutes, kAngSeconds, kLast };

    MAngle() = default;
    MAngle(double value, Unit unit = kRadians) : value_(value), unit_(unit) {}

    double value() const { return value_; }
    Unit unit() const { return unit_; }
    MStatus setValue(double value);
    MStatus setUnit(Unit unit);
    double as(Unit unit) const;
    double asRadians() const { return as(kRadians); }
    double asDegrees() const { return as(kDegrees); }

    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);
    static Unit internalUnit() { return kRadians; }
    static double uiToInternal(double value);
    static double internalToUI(double value);
    // Radians in one unit; 0 for kInvalid and kLast.
    static double radiansPerUnit(Unit unit);

private:
    double value_ = 0.0;
    Unit unit_ = kRadians;
};
