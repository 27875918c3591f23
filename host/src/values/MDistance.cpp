#include <maya/MDistance.h>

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
    if (centimetersPerUnit(unit) == 0.0) {
        return MS::kInvalidParameter;
    }
    unit_ = unit;
    return MS::kSuccess;
}

double MDistance::as(Unit unit) const {
    const double target = centimetersPerUnit(unit);
    return target == 0.0 ? 0.0 : value_ * centimetersPerUnit(unit_) / target;
}

MDistance::Unit MDistance::uiUnit() {
    return uiUnitSetting();
}

MStatus MDistance::setUIUnit(Unit unit) {
    if (centimetersPerUnit(unit) == 0.0) {
        return MS::kInvalidParameter;
    }
    uiUnitSetting() = unit;
    return MS::kSuccess;
}

double MDistance::uiToInternal(double value) {
    return value * centimetersPerUnit(uiUnit());
}
double MDistance::internalToUI(double value) {
    return value / centimetersPerUnit(uiUnit());
}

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
