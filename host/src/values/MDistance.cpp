/*
 * Keeps a length as a number with its unit and converts it through centimeters, the internal unit.
 * The unit shown to users is shared by the whole process and starts as centimeters, so changing it
 * affects later UI conversions but no stored length.
 */
#include <maya/MDistance.h>

#include "values/UnitSetting.h"

namespace {

MDistance::Unit& uiUnitSetting() {
    static MDistance::Unit unit = MDistance::kCentimeters;
    return unit;
}

} // namespace

MStatus MDistance::setValue(double value) {
    value_ = value;
    return MS::kSuccess;
}

MStatus MDistance::setUnit(Unit unit) {
    return wfhost::setKnownUnit(unit_, unit, centimetersPerUnit(unit) != 0.0);
}

double MDistance::as(Unit unit) const {
    return wfhost::rescaled(value_, centimetersPerUnit(unit_), centimetersPerUnit(unit));
}

MDistance::Unit MDistance::uiUnit() {
    return uiUnitSetting();
}

MStatus MDistance::setUIUnit(Unit unit) {
    return wfhost::setKnownUnit(uiUnitSetting(), unit, centimetersPerUnit(unit) != 0.0);
}

// With inches as the UI unit, 2 becomes 5.08, and internalToUI takes 5.08 back to 2.
double MDistance::uiToInternal(double value) {
    return value * centimetersPerUnit(uiUnit());
}
double MDistance::internalToUI(double value) {
    return value / centimetersPerUnit(uiUnit());
}

// Zero marks an unknown unit; both unit setters compare against it, so no real unit may return
// zero.
double MDistance::centimetersPerUnit(Unit unit) {
    switch (unit) {
    case kInches:
        return 2.54;
    case kFeet:
        return 30.48;
    case kYards:
        return 91.44;
    case kMiles:
        return 160934.4;
    case kMillimeters:
        return 0.1;
    case kCentimeters:
        return 1.0;
    case kKilometers:
        return 100000.0;
    case kMeters:
        return 100.0;
    default:
        return 0.0;
    }
}
