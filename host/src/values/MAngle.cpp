#include <maya/MAngle.h>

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
    if (radiansPerUnit(unit) == 0.0) {
        return MS::kInvalidParameter;
    }
    unit_ = unit;
    return MS::kSuccess;
}

double MAngle::as(Unit unit) const {
    const double target = radiansPerUnit(unit);
    return target == 0.0 ? 0.0 : value_ * radiansPerUnit(unit_) / target;
}

MAngle::Unit MAngle::uiUnit() {
    return uiUnitSetting();
}

MStatus MAngle::setUIUnit(Unit unit) {
    if (radiansPerUnit(unit) == 0.0) {
        return MS::kInvalidParameter;
    }
    uiUnitSetting() = unit;
    return MS::kSuccess;
}

double MAngle::uiToInternal(double value) {
    return value * radiansPerUnit(uiUnit());
}
double MAngle::internalToUI(double value) {
    return value / radiansPerUnit(uiUnit());
}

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
