/*
 * Keeps an angle as a number with its unit and converts it through radians, the internal unit. The
 * unit shown to users is one process-wide setting, degrees at first, which uiToInternal and
 * internalToUI read on each call.
 */
#include <maya/MAngle.h>

#include "values/UnitSetting.h"

#include <numbers>

namespace {

MAngle::Unit& uiUnitSetting() {
    static MAngle::Unit unit = MAngle::kDegrees;
    return unit;
}

} // namespace

MStatus MAngle::setValue(double value) {
    value_ = value;
    return MS::kSuccess;
}

MStatus MAngle::setUnit(Unit unit) {
    return wfhost::setKnownUnit(unit_, unit, radiansPerUnit(unit) != 0.0);
}

double MAngle::as(Unit unit) const {
    return wfhost::rescaled(value_, radiansPerUnit(unit_), radiansPerUnit(unit));
}

MAngle::Unit MAngle::uiUnit() {
    return uiUnitSetting();
}

MStatus MAngle::setUIUnit(Unit unit) {
    return wfhost::setKnownUnit(uiUnitSetting(), unit, radiansPerUnit(unit) != 0.0);
}

double MAngle::uiToInternal(double value) {
    return value * radiansPerUnit(uiUnit());
}
double MAngle::internalToUI(double value) {
    return value / radiansPerUnit(uiUnit());
}

// Zero marks an unknown unit, which both unit setters test for. An angular minute is a sixtieth of
// a degree, or pi / 10800 radians.
double MAngle::radiansPerUnit(Unit unit) {
    constexpr double degree = std::numbers::pi / 180.0;
    switch (unit) {
    case kRadians:
        return 1.0;
    case kDegrees:
        return degree;
    case kAngMinutes:
        return degree / 60.0;
    case kAngSeconds:
        return degree / 3600.0;
    default:
        return 0.0;
    }
}
